/*
 * Runs the real application for tests that need it past its first screen, with time moving 17 ms a
 * frame. The constructor goes through the start-up steps in order and ends with a key press; after
 * that each frame goes through gametest::RunFrame, which shares its key source with the other test
 * games.
 */
#include "game/Core/GameWindow.h"

#include "Platform/MonotonicClock.h"
#include "Screen/KeScreen.h"
#include "Top/BvCoordinator.h"
#include "Top/GameEntry.h"
#include "Top/KaApp.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"
#include "game/Web/TestWebServer.h"

namespace testgame {
namespace {
constexpr float kFrameSeconds = 0.017f;
} // namespace

GameWindow::GameWindow() : m_app(new KaApp)
{
    // Before the game starts, so that its first frame is one step of the clock.
    if (!platform::ManualClockOn()) {
        m_clock.emplace();
    }
    KeApp::SetInstance(m_app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    m_app->Init();
    gametest::ScriptEvents(*m_app);
    m_app->Create();
    Press(KeKey::Return);
}

GameWindow::~GameWindow()
{
    // m_clock is destroyed after this body, so a clock switched on here stays manual throughout
    // the shutdown.
    m_app->Shutdown();
    delete m_app;
}

void GameWindow::Frame(std::initializer_list<KeKey> down)
{
    gametest::RunFrame(*m_app, down, kFrameSeconds);
}

void GameWindow::Press(KeKey key)
{
    testinput::PressInFrames([this](std::initializer_list<KeKey> down) { Frame(down); }, key, {.upBefore = true});
}

bool GameWindow::FramesUntil(const std::function<bool()>& condition)
{
    // Each attempt runs a frame before it asks, so even a condition that already holds costs one
    // frame.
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
