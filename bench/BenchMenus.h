#pragma once
// The front end on a bare coordinator for the menu benchmarks: options with
// "UI" on, the language list, the English texts, the shipped tours in a user data folder of its
// own under the temporary folder, and a UI container drawing on a plain
// 640 x 640 surface, with the menu background full of settled blocks.
#include "BenchCoordinator.h"
#include "Core/BvAppState.h"
#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvLanguageList.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/Surface/KeSurface.h"

#include <memory>

namespace benchmenus {

inline constexpr int32_t kSide = 640;

// The front end on a bare coordinator, drawing on a plain surface.
class Menus : public BareCoordinator {
public:
    Menus()
    {
        m_coordinator.SetInputActionsForTests(&m_actions);
        m_options.Set("UI", "1");
        m_options.Set("AnimatedMenuBackground", "1");
        m_app.SetAppState(BvAppStateMenus);
        m_app.SetFrameTime(0.0f);
        m_languages = std::make_unique<BvLanguageList>("English");
        m_coordinator.SetLanguagesForTests(m_languages.get());
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_container = std::make_unique<BvUiContainer>(BvMenuDevices{&m_screen, &m_input, nullptr, nullptr});
        m_coordinator.SetUiContainerForTests(m_container.get());
        // Rows 1 to 19 full, and one block in flight over each column.
        BvMenuBackground& background = Manager().Background();
        for (int32_t column = 0; column < BvMenuBackground::kCells; ++column) {
            for (int32_t row = 1; row < BvMenuBackground::kCells; ++row) {
                background.PlaceSettled(column, row, (column + row) % 5);
            }
            background.Drop(column, 0.0f, column % 5);
        }
    }

    ~Menus()
    {
        m_container->DeleteMembers();
        m_container.reset();
        m_environment.reset();
    }

    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    BvMenuManager& Manager() { return *m_container->MenuManager(); }
    BvHighscoresManager& Highscores() { return *m_container->Highscores(); }
    KeSurface& Screen() { return m_screen; }
    BvMenuDevices Devices() { return {&m_screen, &m_input, nullptr, nullptr}; }

private:
    KeInput m_input{nullptr};
    BvInputActions m_actions{&m_input};
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<BvLanguageList> m_languages;
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvUiContainer> m_container;
};

} // namespace benchmenus
