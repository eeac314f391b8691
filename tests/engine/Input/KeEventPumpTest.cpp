/*
 * Feeds events to the input's event pump and checks what KeInput then reports for keys, wheel,
 * mouse buttons, focus and quit. One fixture pushes events onto SDL's real queue and supplies the
 * key state as an array; the other tests swap in a scripted source, and the last one lets the
 * button state trail behind the events. Much of it is about presses that show in the events but
 * not in the state, which must still count exactly once. EndFrame separates the frames, so that a
 * press already reported is not reported again.
 */
#include "Input/KeEventPump.h"

#include "Input/KeInput.h"
#include "Platform/EventSource.h"
#include "Screen/KeCursorKind.h"
#include "Support/TestEnvironment.h"
#include "engine/Input/ScriptedEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

namespace {

// SDL's event queue without a video subsystem: events are pushed by hand and
// the keyboard is whatever the test puts into keys.
class KeEventPumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left on the queue by an earlier test would otherwise be polled in this one's
        // first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void PushWheel(int32_t y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        Push(event);
    }
    static void PushKey(Uint32 type, SDL_Scancode key, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.repeat = repeat;
        Push(event);
    }
    static void PushButton(Uint32 type, Uint8 button, int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void PushWindowEvent(SDL_WindowEventID id)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        Push(event);
    }

    // Polling comes first so that the update sees the frame's events along with the key state.
    // EndFrame is left to the tests, as they read the results before it.
    void Frame()
    {
        m_input.Pump()->Poll();
        m_input.UpdateKeys(keys);
    }

    testenv::ManualClock m_clock;
    KeInput m_input{nullptr};
    uint8_t keys[KeInput::KeyCount] = {};
};

} // namespace

TEST_F(KeEventPumpTest, OneWheelNotchHoldsAndClicksItsSlotForExactlyOneFrame)
{
    // Only the sign of y picks the slot, not its size: 2 gives a single click just as -1 does, and
    // the 0 pushed at the end gives none.
    const struct {
        int32_t y;
        int slot, other;
    } cases[] = {{-1, KeInput::WheelTowardsUser, KeInput::WheelAwayFromUser},
                 {2, KeInput::WheelAwayFromUser, KeInput::WheelTowardsUser}};
    for (const auto& c : cases) {
        PushWheel(c.y);
        Frame();
        EXPECT_TRUE(m_input.IsMouseHeld(c.slot));
        EXPECT_TRUE(m_input.WasClicked(c.slot));
        EXPECT_FALSE(m_input.WasClicked(c.other));
        m_input.EndFrame();
        Frame();
        EXPECT_FALSE(m_input.IsMouseHeld(c.slot));
        EXPECT_FALSE(m_input.WasClicked(c.slot));
        m_input.EndFrame();
    }
    PushWheel(0);
    Frame();
    EXPECT_FALSE(m_input.WasClicked(KeInput::WheelTowardsUser));
    EXPECT_FALSE(m_input.WasClicked(KeInput::WheelAwayFromUser));
}

TEST_F(KeEventPumpTest, QuitEventRaisesTheQuitRequestForGood)
{
    EXPECT_FALSE(m_input.Pump()->IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(m_input.Pump()->IsQuitRequested());
    // No quit event comes in this frame, so the request must have been kept.
    Frame();
    EXPECT_TRUE(m_input.Pump()->IsQuitRequested());
}

TEST_F(KeEventPumpTest, FocusGainedClearsHeldKeysSoAKeyStillDownPressesAgain)
{
    keys[SDL_SCANCODE_SPACE] = 1;
    Frame();
    m_input.EndFrame();
    Frame();
    ASSERT_TRUE(m_input.IsHeld(SDL_SCANCODE_SPACE));
    ASSERT_FALSE(m_input.WasPressed(SDL_SCANCODE_SPACE));
    m_input.EndFrame();

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Polling and updating are split here to see the state in between: the focus event has dropped
    // the held key, and the update then finds it down in keys and takes it for a new press.
    m_input.Pump()->Poll();
    EXPECT_FALSE(m_input.IsHeld(SDL_SCANCODE_SPACE));
    m_input.UpdateKeys(keys);
    EXPECT_TRUE(m_input.WasPressed(SDL_SCANCODE_SPACE));
}

TEST_F(KeEventPumpTest, PointerLeavingAndEnteringTheWindowIsKeptForTheCursor)
{
    PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    Frame();
    EXPECT_TRUE(KeMouseOutsideWindow);
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    Frame();
    EXPECT_FALSE(KeMouseOutsideWindow);
}

TEST_F(KeEventPumpTest, KeyTappedBetweenTwoFramesPressesOnceThoughTheStateSaysUp)
{
    // The keys array stays all zero, so the events alone must produce the press.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(m_input.WasPressed(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(m_input.AnyKey());
    EXPECT_FALSE(m_input.IsHeld(SDL_SCANCODE_ESCAPE));
    m_input.EndFrame();
    Frame();
    EXPECT_FALSE(m_input.WasPressed(SDL_SCANCODE_ESCAPE));
}

TEST_F(KeEventPumpTest, HeldKeyReleasedAndPressedBetweenFramesPressesAfreshButItsRepeatsDoNot)
{
    // The state says down in every frame from here on, so the release in the third one shows only
    // in the events. Without them the key would look held throughout and the new press would be
    // lost.
    keys[SDL_SCANCODE_SPACE] = 1;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    ASSERT_TRUE(m_input.WasPressed(SDL_SCANCODE_SPACE));
    m_input.EndFrame();
    // The system's own key repeat is not a press: the input times its repeats itself.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1);
    Frame();
    EXPECT_FALSE(m_input.WasPressed(SDL_SCANCODE_SPACE));
    m_input.EndFrame();
    PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    EXPECT_TRUE(m_input.WasPressed(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(m_input.IsHeld(SDL_SCANCODE_SPACE));
    m_input.EndFrame();
    Frame();
    EXPECT_FALSE(m_input.WasPressed(SDL_SCANCODE_SPACE));
}

TEST_F(KeEventPumpTest, AClickBetweenTwoFramesCountsOnceWhereItWasMadeThoughTheStateSaysUp)
{
    for (const Uint8 button : {Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_RIGHT}}) {
        SCOPED_TRACE(button);
        // No motion event is pushed, so the position has to come from the button events.
        PushButton(SDL_MOUSEBUTTONDOWN, button, 120, 80);
        PushButton(SDL_MOUSEBUTTONUP, button, 120, 80);
        Frame();
        EXPECT_TRUE(m_input.WasClicked(button));
        EXPECT_EQ(m_input.MouseX(), 120);
        EXPECT_EQ(m_input.MouseY(), 80);
        m_input.EndFrame();
        Frame();
        EXPECT_FALSE(m_input.WasClicked(button));
        EXPECT_FALSE(m_input.IsMouseHeld(button));
        m_input.EndFrame();
    }
}

namespace {

// The pump on a scripted window, whose mouse state follows the events.
class KeEventPumpScriptedTest : public testing::Test {
protected:
    KeEventPumpScriptedTest() { m_input.Pump()->SetSource(&m_events); }

    // EndFrame runs first here, so the results of the update stay readable after Frame returns.
    void Frame()
    {
        m_input.EndFrame();
        m_input.Update();
    }

    // The input's pump points at m_events, so the events are declared before the input and outlive
    // it.
    testenv::ManualClock m_clock;
    testinput::ScriptedEvents m_events;
    KeInput m_input{nullptr};
};

} // namespace

TEST_F(KeEventPumpScriptedTest, KeysGoDownInOrderEachWithTheShiftHeldThen)
{
    m_events.KeyDown(SDL_SCANCODE_LSHIFT);
    m_events.Tap(SDL_SCANCODE_B);
    m_events.KeyUp(SDL_SCANCODE_LSHIFT);
    m_events.KeyDown(SDL_SCANCODE_O);
    Frame();
    const std::vector<KeKeyStroke>& strokes = m_input.Strokes();
    // Shift is a stroke too, at index 0, which puts B at 1 and O at 2.
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[1].scancode, SDL_SCANCODE_B);
    EXPECT_TRUE(strokes[1].shift);
    EXPECT_EQ(strokes[2].scancode, SDL_SCANCODE_O);
    EXPECT_FALSE(strokes[2].shift);
    EXPECT_TRUE(m_input.WasPressed(SDL_SCANCODE_B)) << "a tap between frames";
    EXPECT_TRUE(m_input.IsHeld(SDL_SCANCODE_O));
    Frame();
    EXPECT_TRUE(m_input.Strokes().empty()) << "a held key sends no new key down";
}

// A quick click leaves the button up; a press in the very next frame is a click of its own.
TEST_F(KeEventPumpScriptedTest, APressInTheFrameAfterAQuickClickClicksAgainWhereItIs)
{
    m_events.MoveMouse(120, 18);
    m_events.Click();
    Frame();
    EXPECT_TRUE(m_input.WasClicked(KeInput::MouseLeft));
    // The button was already up at the end of the last frame, so this press is a second click and
    // not the first one still held.
    m_events.MoveMouse(170, 18);
    m_events.ButtonDown(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(m_input.WasClicked(KeInput::MouseLeft));
    EXPECT_TRUE(m_input.IsMouseHeld(KeInput::MouseLeft));
    EXPECT_EQ(m_input.MouseX(), 170);
    m_events.ButtonUp(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_FALSE(m_input.WasClicked(KeInput::MouseLeft));
    EXPECT_FALSE(m_input.IsMouseHeld(KeInput::MouseLeft));
}

namespace {

// SDL's order: the state read at a frame's start may not have the events
// that the drain then fetches. Events come from the script, the buttons'
// state is the test's.
class LaggingState final : public platform::EventSource {
public:
    void PumpEvents() override {}
    bool HasQuitEvent() override { return events.HasQuitEvent(); }
    void DropInputEvents() override { events.DropInputEvents(); }
    bool PollEvent(SDL_Event& event) override { return events.PollEvent(event); }
    const uint8_t* KeyboardState() override { return events.KeyboardState(); }
    // The position follows the script, but the button mask is the separate field, so a test can
    // keep it behind the events.
    uint32_t MouseState(int32_t& x, int32_t& y) override
    {
        events.MouseState(x, y);
        return buttons;
    }

    testinput::ScriptedEvents events;
    uint32_t buttons = 0;
};

} // namespace

// One press and its release, spread over four frames. The press clicks in the first frame from the
// event alone; when the mask turns on in the second it must not click again. In the third the
// release event wins over the mask that still says down, and once the mask clears nothing is left
// to report.
TEST(KeEventPumpLaggingStateTest, APressSeenFirstAsAnEventClicksOnceWhileTheStateCatchesUp)
{
    const testenv::ManualClock clock;
    // Declared before the input, whose pump is given a pointer to it.
    LaggingState source;
    KeInput input(nullptr);
    input.Pump()->SetSource(&source);
    const auto frame = [&input] {
        input.EndFrame();
        input.Update();
        return std::make_pair(input.WasClicked(KeInput::MouseLeft), input.IsMouseHeld(KeInput::MouseLeft));
    };
    source.events.MoveMouse(320, 320);
    source.events.ButtonDown(SDL_BUTTON_LEFT);
    EXPECT_EQ(frame(), std::make_pair(true, true)) << "the event, the state still up";
    source.buttons = SDL_BUTTON_LMASK;
    EXPECT_EQ(frame(), std::make_pair(false, true)) << "the state caught up: the same press";
    source.events.ButtonUp(SDL_BUTTON_LEFT);
    EXPECT_EQ(frame(), std::make_pair(false, false)) << "let go among the events, the state still down";
    source.buttons = 0;
    EXPECT_EQ(frame(), std::make_pair(false, false));
}
