#pragma once
// The front end on a bare coordinator for the menu benchmarks: options with
// "UI" on, the English texts, the shipped tours or a fixture's own in a user
// data folder of its own under the temporary folder, and a UI container
// drawing on a plain 640 x 640 surface.
#include "BenchCoordinator.h"
#include "Core/BvAppState.h"
#include "Core/BvInputActions.h"
#include "Core/BvLanguageList.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineScreens.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/BvCoordinator.h"

#include <memory>

namespace benchmenus {

inline constexpr int32_t kSide = 640;

// The front end on a bare coordinator, drawing on a plain surface: a fixture
// makes its data ready, then opens the map store and the UI container.
class FrontEnd : public BareCoordinator {
public:
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    BvMenuManager& Manager() { return *m_container->MenuManager(); }
    BvHighscoresManager& Highscores() { return *m_container->Highscores(); }
    KeSurface& Surface() { return m_screen; }

protected:
    FrontEnd()
    {
        m_coordinator.SetInputActionsForTests(&m_actions);
        m_options.SetOn(BvOptions::Flag::ShowUi, true);
        m_app.SetAppState(BvAppStateMenus);
        m_app.SetFrameTime(0.0f);
    }

    ~FrontEnd() { Close(); }

    void Open()
    {
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(m_coordinator, target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_container = std::make_unique<BvUiContainer>(
            m_coordinator, BvMenuDevices{&m_screen, &m_input, nullptr, nullptr}, OnlineScreenMakers());
        m_coordinator.SetUiContainerForTests(m_container.get());
    }

    // Before anything the fixture handed to the coordinator goes.
    void Close()
    {
        if (m_container != nullptr) {
            m_container.reset();
        }
        m_environment.reset();
    }

    KeInput m_input{nullptr};
    BvInputActions m_actions{&m_input};
    KeSurface m_screen{kSide, kSide};

private:
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvUiContainer> m_container;
};

// The menus with the language list and the menu background full of settled blocks.
class Menus : public FrontEnd {
public:
    Menus()
    {
        m_options.SetOn(BvOptions::Flag::AnimatedBackground, true);
        m_languages = std::make_unique<BvLanguageList>("English");
        m_coordinator.SetLanguagesForTests(m_languages.get());
        Open();
        // Rows 1 to 19 full, and one block in flight over each column.
        BvMenuBackground& background = Manager().Background();
        for (int32_t column = 0; column < BvMenuBackground::kCells; ++column) {
            for (int32_t row = 1; row < BvMenuBackground::kCells; ++row) {
                background.PlaceSettled(column, row, (column + row) % 5);
            }
            background.Drop(column, 0.0f, column % 5);
        }
    }

    ~Menus() { Close(); }

    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    KeSurface& Screen() { return m_screen; }
    BvMenuDevices Devices() { return {&m_screen, &m_input, nullptr, nullptr}; }

private:
    std::unique_ptr<BvLanguageList> m_languages;
};

} // namespace benchmenus
