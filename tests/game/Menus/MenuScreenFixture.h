#pragma once

#include "Core/BvLanguageList.h"
#include "Core/BvOptions.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeKey.h"
#include "MenuTestFixture.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/KaApp.h"
#include "game/Environment/RendererTestSupport.h"

#include <memory>
#include <string>

// The whole front end on a bare coordinator, without a window: an
// application whose frame time the test sets, the options, the language list
// and English texts, the fixture tour, an environment drawing on a 640 x 640 surface, and a UI
// container on that surface with the test's input and audio.
class MenuScreenFixture : public MenuDevicesFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    MenuScreenFixture();
    ~MenuScreenFixture() override;

    BvCoordinator& Coordinator() { return m_world.Coordinator(); }
    KaApp& App() { return m_world.App(); }
    BvOptions& Options() { return m_world.Options(); }
    BvMenuManager& Menus() { return *m_container->MenuManager(); }
    BvPopup& Popup() { return *m_container->Popup(); }
    OvEnvironmentManager& Environment() { return *m_environment; }

    // The environment made again on the shipped tours in place of the fixture's.
    void UseShippedTours();
    // One menu frame: the coordinator's own menu step (BvCoordinator::RunMenus)
    // in the application's state, between the input update and the pad history.
    void MenuFrame();
    // Frames with the keys given pressed in the last of them.
    void PressAndRun(std::initializer_list<int> scancodes);
    void Press(KeKey key) { PressAndRun({static_cast<int>(key)}); }
    uint32_t Pixel(int32_t x, int32_t y) const { return m_screen.Pixels()[y * m_screen.Pitch() + x] & 0xFFFFFFu; }
    // The screen as a picture in build/MenuScreens/.
    void WriteFrame(const std::string& name) const;

    rendertest::RendererFixture m_world{rendertest::FixtureCells()};
    std::unique_ptr<BvLanguageList> m_languages;
    KeSurface m_screen{640, 640};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvUiContainer> m_container;

private:
    int32_t m_savedWidth;
    int32_t m_savedHeight;
};
