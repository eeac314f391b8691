/*
 * Runs the real application for tests, one frame at a time and with keys chosen by the test. The
 * constructor brings the application up, Frame drives input, screen, coordinator and web client in
 * a fixed order, and Press and FramesUntil are built on Frame. The destructor shuts the
 * application down before deleting it.
 */
#include "game/Online/GameWindow.h"

#include "Core/BvCoordinator.h"
#include "Core/GameEntry.h"
#include "Core/KaApp.h"
#include "Input/KeInput.h"
#include "Online/BvNetworkManager.h"
#include "Screen/KeScreen.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Environment/RendererTestSupport.h"
#include "game/Online/TestWebServer.h"

#include <cstdint>
#include <vector>

namespace testgame {

GameWindow::GameWindow() : m_app(new KaApp)
{
    // ConfigureApplication takes no argument, so the application is installed as the instance just
    // for that call.
    KeApp::SetInstance(m_app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    m_app->Init();
    m_app->Create();
    Press(KeKey::Return);
}

GameWindow::~GameWindow()
{
    m_app->Shutdown();
    delete m_app;
}

void GameWindow::Frame(std::initializer_list<KeKey> down)
{
    std::vector<uint8_t> keys(KeInput::KeyCount, 0);
    for (const KeKey key : down) {
        keys[static_cast<size_t>(key)] = 1;
    }
    m_app->SetFrameTime(1.0f / 60.0f);
    m_app->Input()->UpdateKeys(keys.data());
    m_app->Screen()->PrepareFrame();
    m_app->Coordinator()->Frame();
    m_app->Input()->EndFrame();
    m_app->Screen()->Present(m_app->FrameTime());
    m_app->WebClient()->Poll();
}

void GameWindow::Press(KeKey key)
{
    // The frame with no key down comes first so that the key goes from up to down even if it was
    // held before.
    Frame();
    Frame({key});
    Frame();
}

bool GameWindow::FramesUntil(const std::function<bool()>& condition)
{
    return boundedwait::BecomesTrue(testweb::kArrives, [&] {
        Frame();
        return condition();
    });
}

void GameWindow::WriteFrame(const std::string& name) const
{
    rendertest::WritePng(*m_app->Screen(), std::string(BLINKVALE_DATA_DIR) + "/../OnlineFrames/" + name + ".png");
}

} // namespace testgame
