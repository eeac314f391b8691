/*
 * Builds a front end for one test. The languages, the environment and the UI container are owned
 * here and lent to the coordinator as plain pointers; they are made in that order, and the
 * container is deleted first, while the other two are still published. The screen size is global
 * and outlives the test, so the old one is saved and put back.
 */
#include "MenuScreenFixture.h"

#include "Core/BvOptions.h"
#include "Core/BvScreenSize.h"
#include "Gameplay/OvGameplayManager.h"
#include "Online/BvOnlineScreens.h"

MenuScreenFixture::MenuScreenFixture()
    : MenuDevicesFixture({"Select", "Disabled", "Hover", "Music", "MusicInGame"}), m_savedWidth(ScreenWidth),
      m_savedHeight(ScreenHeight)
{
    ScreenWidth = m_screen.Width();
    ScreenHeight = m_screen.Height();
    App().SetFrameTime(kFrame);
    Options().SetOn(BvOptions::Flag::ShowUi, true);
    Options().SetOn(BvOptions::Flag::AnimatedBackground, true);
    Coordinator().SetInputActionsForTests(&m_actions);
    m_languages = std::make_unique<BvLanguageList>("English");
    Coordinator().SetLanguagesForTests(m_languages.get());
    BvRenderTarget target;
    target.backBuffer = &m_screen;
    m_environment = std::make_unique<OvEnvironmentManager>(Coordinator(), target);
    Coordinator().SetEnvironmentForTests(m_environment.get());
    m_container = std::make_unique<BvUiContainer>(
        Coordinator(), BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr}, OnlineScreenMakers());
    Coordinator().SetUiContainerForTests(m_container.get());
}

MenuScreenFixture::~MenuScreenFixture()
{
    // Comes first because it needs the coordinator with the input actions still published.
    RearmPadLatch();
    // The gameplay manager the launchers made is the coordinator's own.
    Coordinator().SetGameplayForTests(nullptr);
    m_container.reset();
    Coordinator().SetUiContainerForTests(nullptr);
    Coordinator().SetEnvironmentForTests(nullptr);
    m_environment.reset();
    Coordinator().SetLanguagesForTests(nullptr);
    ScreenWidth = m_savedWidth;
    ScreenHeight = m_savedHeight;
}

void MenuScreenFixture::UseShippedTours()
{
    rendertest::RendererFixture::UseShippedMaps();
    BvRenderTarget target;
    target.backBuffer = &m_screen;
    // The environment alone is made again; the container from the constructor stays in use.
    m_environment = std::make_unique<OvEnvironmentManager>(Coordinator(), target);
    Coordinator().SetEnvironmentForTests(m_environment.get());
}

void MenuScreenFixture::MenuFrame()
{
    Frame([this] { Coordinator().RunMenus(App().AppState()); });
}

void MenuScreenFixture::PressAndRun(std::initializer_list<int> scancodes)
{
    // The full menu step runs in each frame of the key press, not just in the one with the keys
    // down.
    m_frames.Press(scancodes, [this] { MenuFrame(); });
}

void MenuScreenFixture::WriteFrame(const std::string& name) const
{
    rendertest::WritePng(m_screen, std::string(BLINKVALE_DATA_DIR) + "/../MenuScreens/" + name + ".png");
}
