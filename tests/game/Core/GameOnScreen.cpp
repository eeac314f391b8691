/*
 * Starts the whole game inside a test and drives it frame by frame with scripted keys. SetUp
 * prepares the level, the pad and, if asked, the manual clock before StartGame builds the
 * application; TearDown undoes these in reverse. StartGame points the event pump at the one shared
 * event source, and RunFrame compares the wanted keys with that source to send only the changes
 * before running a frame. Because the source is shared, just one game can be driven at a time.
 */
#include "game/Core/GameOnScreen.h"

#include "Input/KeEventPump.h"
#include "Input/KeInput.h"
#include "Platform/MonotonicClock.h"
#include "Screen/KeScreen.h"
#include "Top/GameEntry.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Screen/WindowCapture.h"
#include "game/Environment/RendererTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace gametest {

void GameOnScreen::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    if (m_shippedMaps) {
        rendertest::RendererFixture::UseShippedMaps();
    } else {
        rendertest::WriteFixtureTour(rendertest::FixtureCells());
    }
    // The pad is a member of the fixture, so it is handed over before the game starts and
    // withdrawn in TearDown after the game is deleted.
    platform::InjectGamePad(&m_pad);
    // RunFrame refuses a fixed time unless the manual clock is on. A test that already holds the
    // clock keeps its own, and m_clock then stays empty.
    if (m_fixedFrameTime && !platform::ManualClockOn()) {
        m_clock.emplace();
    }
    m_app = StartGame();
    m_coordinator = m_app->Coordinator();
}

void GameOnScreen::TearDown()
{
    // googletest calls TearDown after a skipped SetUp too; m_app is then still null and the delete
    // does nothing.
    delete m_app;
    m_app = nullptr;
    m_clock.reset();
    platform::InjectGamePad(nullptr);
}

void GameOnScreen::Frame(std::initializer_list<KeKey> down)
{
    RunFrame(*m_app, down, m_fixedFrameTime);
}

void GameOnScreen::Press(KeKey key)
{
    testinput::PressInFrames([this](std::initializer_list<KeKey> down) { Frame(down); }, key);
}

void DisplayTest::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
}

void Require(bool condition, const std::string& what)
{
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        // _Exit runs no destructors or exit handlers, so the child ends at once with the status
        // the parent expects.
        std::_Exit(2);
    }
}

KaApp* StartGame()
{
    auto* app = new KaApp;
    // ConfigureApplication takes no argument and finds the application through the instance, which
    // is published for this call alone.
    KeApp::SetInstance(app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    testing::internal::CaptureStdout();
    app->Init();
    // Placed between Init and Create, so that Create already runs with the scripted source.
    ScriptEvents(*app);
    app->Create();
    testing::internal::GetCapturedStdout();
    return app;
}

testinput::ScriptedEvents& GameEvents()
{
    static testinput::ScriptedEvents events;
    return events;
}

void ScriptEvents(KaApp& app)
{
    // The source outlives each game, so keys still held from an earlier one are dropped here.
    GameEvents().Clear();
    app.Input()->Pump()->SetSource(&GameEvents());
}

void RunFrame(KaApp& app, std::initializer_list<KeKey> down, std::optional<float> fixedFrameTime)
{
    testinput::ScriptedEvents& events = GameEvents();
    // Releases are sent before presses. Going from {A} to {B} sends A up, then B down; a key in
    // both sets sends nothing and simply stays held.
    for (int scancode = 0; scancode < KeInput::KeyCount; ++scancode) {
        const bool stays = std::find(down.begin(), down.end(), static_cast<KeKey>(scancode)) != down.end();
        if (events.IsDown(scancode) && !stays) {
            events.KeyUp(scancode);
        }
    }
    for (const KeKey key : down) {
        if (!events.IsDown(static_cast<int>(key))) {
            events.KeyDown(static_cast<int>(key));
        }
    }
    if (fixedFrameTime) {
        if (!platform::ManualClockOn()) {
            ADD_FAILURE() << "a fixed frame time needs the manual clock on before the game starts";
            return;
        }
        // 0.017 s becomes 17 ms; anything under half a millisecond rounds to no step.
        platform::AdvanceManualClock(static_cast<uint64_t>(std::lround(*fixedFrameTime * 1000.0f)));
    }
    app.Frame();
}

void GameOnScreen::WriteWindow(const std::string& path) const
{
    KeScreen& screen = *m_app->Screen();
    const std::vector<uint32_t> shown = testenv::CaptureWindow(screen.Window(), screen.Width(), screen.Height());
    KeSurface picture(screen.Width(), screen.Height());
    // A capture of any other size, an empty one included, cannot fill the picture, so the back
    // buffer is copied instead.
    if (shown.size() == static_cast<size_t>(picture.PixelCount())) {
        std::copy(shown.begin(), shown.end(), picture.Pixels());
    } else {
        picture.CopyFrom(screen);
    }
    rendertest::WritePng(picture, path);
}

} // namespace gametest
