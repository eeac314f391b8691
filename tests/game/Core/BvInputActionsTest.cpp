/*
 * Runs the input actions against an injected pad, a key array and a clock that moves by hand.
 * FramesWhere plays whole frames and returns the indices at which a question held, which shows
 * whether an action fires once, repeats or lasts. FiringActions takes a single frame and lists the
 * actions that fire in it, which shows what one key or pad input sets off. A pad press counts as
 * new as long as the captured history does not hold it, so the moment of the capture decides the
 * results.
 */
#include "Core/BvInputActions.h"

#include "Input/KeInput.h"
#include "Platform/GamePad.h"
#include "Support/TestEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Action = bool (BvInputActions::*)() const;

// The coordinator's use of the actions, frame by frame: the keyboard update,
// the callers' questions, the end of the input frame and the history capture,
// with a pad the test sets and the clock stepped by hand.
class BvInputActionsTest : public testing::Test {
protected:
    // The pad is handed over by address. The destructor takes it back in its body, which runs
    // before the member pad is destroyed.
    BvInputActionsTest() { platform::InjectGamePad(&pad); }
    ~BvInputActionsTest() override { platform::InjectGamePad(nullptr); }

    // Whether ask held in each of count frames of frameMs.
    std::vector<int> FramesWhere(const std::function<bool()>& ask, int count, uint64_t frameMs = 16)
    {
        // Indices count from 0 in each call, while the clock, the keys and the pad history carry
        // on from the call before.
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            // The key state has to be current before the question is asked.
            input.UpdateKeys(keys);
            if (ask()) {
                frames.push_back(i);
            }
            input.EndFrame();
            // The capture comes after the question. Done earlier, it would already hold the button
            // that went down in this frame, and no press would ever look new.
            actions.CapturePadHistory();
            // Key repeat is measured on this clock, so the frame length decides in which frames a
            // held key fires again.
            clock.Advance(frameMs);
        }
        return frames;
    }

    std::vector<int> FramesWhere(Action action, int count)
    {
        return FramesWhere([this, action] { return (actions.*action)(); }, count);
    }

    // Every action that fires in one frame, by name.
    std::vector<std::string> FiringActions()
    {
        static const std::pair<const char*, Action> all[] = {
            {"Confirm", &BvInputActions::Confirm},
            {"Back", &BvInputActions::Back},
            {"Up", &BvInputActions::Up},
            {"Down", &BvInputActions::Down},
            {"Left", &BvInputActions::Left},
            {"Right", &BvInputActions::Right},
            {"Jump", &BvInputActions::Jump},
            {"LeftHeld", &BvInputActions::LeftHeld},
            {"RightHeld", &BvInputActions::RightHeld},
            {"AnyMovement", &BvInputActions::AnyMovement},
            {"PadA", &BvInputActions::PadANewlyPressed},
            {"PadStart", &BvInputActions::PadStartNewlyPressed},
            {"PadY", &BvInputActions::PadYNewlyPressed},
            {"PadX", &BvInputActions::PadXNewlyPressed},
            {"PadDown", &BvInputActions::PadDownNewlyPressed},
            {"PadUp", &BvInputActions::PadUpNewlyPressed},
            {"PadRight", &BvInputActions::PadRightNewlyPressed},
            {"PadLeft", &BvInputActions::PadLeftNewlyPressed},
        };
        // The frame is opened but not ended, and the pad history is not captured. A caller that
        // goes on to another key has to end the frame itself, while pad inputs count as new in
        // every call.
        input.UpdateKeys(keys);
        std::vector<std::string> names;
        for (const auto& [name, action] : all) {
            if ((actions.*action)()) {
                names.emplace_back(name);
            }
        }
        return names;
    }

    testenv::ManualClock clock;
    platform::InjectedGamePad pad;
    // Declared before the actions, which are built with its address.
    KeInput input{nullptr};
    BvInputActions actions{&input};
    // Indexed by SDL scancode; 1 means down.
    uint8_t keys[KeInput::KeyCount] = {};
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(BvInputActionsTest, APadButtonFiresInTheFrameItGoesDownAndAgainOnlyAfterARelease)
{
    pad.state.a = true;
    EXPECT_EQ(FramesWhere(&BvInputActions::Confirm, 5), (std::vector<int>{0}));
    pad.state.a = false;
    // These two frames also capture the pad with A up, which is what lets the next press count as
    // new.
    EXPECT_EQ(FramesWhere(&BvInputActions::Confirm, 2), (std::vector<int>{}));
    pad.state.a = true;
    EXPECT_EQ(FramesWhere(&BvInputActions::Confirm, 3), (std::vector<int>{0}));
}

TEST_F(BvInputActionsTest, EveryCallerInTheFrameSeesTheNewPressAndAnUncapturedInstanceSeesItEveryFrame)
{
    // Its history is never captured, so it compares the pad with the initial state and takes a
    // held button for a new press each time.
    BvInputActions neverCaptured(&input);
    pad.state.b = true;
    // Asking twice shows that a question does not use up the press; only the capture at the end of
    // the frame does.
    const auto bothAsk = [&] { return actions.Back() && actions.Back() && neverCaptured.Back(); };
    const auto onlyUncaptured = [&] { return neverCaptured.Back(); };
    EXPECT_EQ(FramesWhere(bothAsk, 3), (std::vector<int>{0}));
    EXPECT_EQ(FramesWhere(onlyUncaptured, 3), (std::vector<int>{0, 1, 2}));
}

TEST_F(BvInputActionsTest, AHeldKeyFiresAgainWithKeyRepeat)
{
    keys[SDL_SCANCODE_RETURN] = 1;
    // 16 ms frames: the first repeat after 300 ms, then every 75 ms.
    EXPECT_EQ(FramesWhere(&BvInputActions::Confirm, 35), (std::vector<int>{0, 19, 24, 29, 34}));
    // Frame 19 is the first at or past 300 ms, at 19 * 16 = 304. Each later repeat counts from the
    // frame that fired last: 304 + 75 = 379 gives frame 24 at 384, 459 gives frame 29 at 464, and
    // 539 gives frame 34 at 544. Counted from 300 ms on a fixed beat, the last would have been
    // frame 33 at 528.
    keys[SDL_SCANCODE_RETURN] = 0;
    keys[SDL_SCANCODE_LEFT] = 1;
    EXPECT_EQ(FramesWhere(&BvInputActions::Left, 20), (std::vector<int>{0, 19}));
    // The key is still down from the line above. Left is silent between repeats, but LeftHeld
    // holds in every frame.
    EXPECT_EQ(FramesWhere(&BvInputActions::LeftHeld, 3), (std::vector<int>{0, 1, 2}));
}

// The pad reads as not connected throughout: the keyboard alone drives these.
TEST_F(BvInputActionsTest, EachKeyFiresItsActions)
{
    // The names stand in the order of the table in FiringActions, because the lists are compared
    // element by element. The up arrow both moves up and jumps, while W and Space jump without
    // moving up.
    const std::pair<int, Names> cases[] = {
        {SDL_SCANCODE_RETURN, {"Confirm"}},
        {SDL_SCANCODE_KP_ENTER, {"Confirm"}},
        {SDL_SCANCODE_ESCAPE, {"Back"}},
        {SDL_SCANCODE_UP, {"Up", "Jump", "AnyMovement"}},
        {SDL_SCANCODE_DOWN, {"Down", "AnyMovement"}},
        {SDL_SCANCODE_LEFT, {"Left", "LeftHeld", "AnyMovement"}},
        {SDL_SCANCODE_RIGHT, {"Right", "RightHeld", "AnyMovement"}},
        {SDL_SCANCODE_SPACE, {"Jump", "AnyMovement"}},
        {SDL_SCANCODE_W, {"Jump", "AnyMovement"}},
        {SDL_SCANCODE_A, {"AnyMovement"}},
        {SDL_SCANCODE_D, {"AnyMovement"}},
        {SDL_SCANCODE_S, {"AnyMovement"}},
        {SDL_SCANCODE_Q, {}},
    };
    for (const auto& [key, expected] : cases) {
        keys[key] = 1;
        EXPECT_EQ(FiringActions(), expected) << SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
        // Ends the frame with the key down, then plays a whole frame with it up, so that the next
        // key is the only one down and nothing is left over from this one.
        input.EndFrame();
        keys[key] = 0;
        input.UpdateKeys(keys);
        input.EndFrame();
    }
}

TEST_F(BvInputActionsTest, EachPadInputFiresItsActionsWithTheStickCountingOnlyBeyondHalfWay)
{
    using State = platform::GamePadState;
    // Turns a single change into a full pad state that counts as connected. The lambdas passed in
    // capture nothing, so they convert to plain function pointers.
    const auto with = [](void (*set)(State&)) {
        State state;
        state.connected = true;
        set(state);
        return state;
    };
    // The limit itself does not count: 0.5 fires nothing and 0.51 does, in both directions of both
    // axes. Positive Y is up. Beyond the limit the stick fires the same actions as the matching
    // direction of the D-pad.
    const std::pair<State, Names> cases[] = {
        {with([](State&) {}), {}},
        {with([](State& s) { s.a = true; }), {"Confirm", "Jump", "AnyMovement", "PadA"}},
        {with([](State& s) { s.b = true; }), {"Back", "AnyMovement"}},
        {with([](State& s) { s.x = true; }), {"AnyMovement", "PadX"}},
        {with([](State& s) { s.y = true; }), {"AnyMovement", "PadY"}},
        {with([](State& s) { s.start = true; }), {"AnyMovement", "PadStart"}},
        {with([](State& s) { s.dpadUp = true; }), {"Up", "Jump", "AnyMovement", "PadUp"}},
        {with([](State& s) { s.dpadDown = true; }), {"Down", "AnyMovement", "PadDown"}},
        {with([](State& s) { s.dpadLeft = true; }), {"Left", "LeftHeld", "AnyMovement", "PadLeft"}},
        {with([](State& s) { s.dpadRight = true; }), {"Right", "RightHeld", "AnyMovement", "PadRight"}},
        {with([](State& s) { s.leftStickX = 0.5f; }), {}},
        {with([](State& s) { s.leftStickX = 0.51f; }), {"Right", "RightHeld", "AnyMovement", "PadRight"}},
        {with([](State& s) { s.leftStickX = -0.5f; }), {}},
        {with([](State& s) { s.leftStickX = -0.51f; }), {"Left", "LeftHeld", "AnyMovement", "PadLeft"}},
        {with([](State& s) { s.leftStickY = 0.5f; }), {}},
        {with([](State& s) { s.leftStickY = 0.51f; }), {"Up", "Jump", "AnyMovement", "PadUp"}},
        {with([](State& s) { s.leftStickY = -0.5f; }), {}},
        {with([](State& s) { s.leftStickY = -0.51f; }), {"Down", "AnyMovement", "PadDown"}},
    };
    int row = 0;
    for (const auto& [state, expected] : cases) {
        // No history is captured between rows, so an input that two neighbouring rows share still
        // counts as newly pressed.
        pad.state = state;
        EXPECT_EQ(FiringActions(), expected) << "row " << row++;
    }
}

TEST_F(BvInputActionsTest, HeldPadUpJumpsInEveryFrameButMovesUpOnce)
{
    pad.state.dpadUp = true;
    EXPECT_EQ(FramesWhere(&BvInputActions::Jump, 3), (std::vector<int>{0, 1, 2}));
    pad.state.dpadUp = false;
    // One frame with the direction up, played for its capture alone; without it the next press of
    // Up would not be new.
    FramesWhere(&BvInputActions::Up, 1);
    pad.state.dpadUp = true;
    EXPECT_EQ(FramesWhere(&BvInputActions::Up, 3), (std::vector<int>{0}));
    // Asks a free function, which needs no instance and holds as long as the direction is down.
    EXPECT_EQ(FramesWhere([] { return PadUpHeld(); }, 2), (std::vector<int>{0, 1}));
}

TEST_F(BvInputActionsTest, RumbleRunsBothMotorsAtFullStrengthUntilStopped)
{
    StartRumble();
    EXPECT_EQ(pad.lowFrequencyMotor, 1.0f);
    EXPECT_EQ(pad.highFrequencyMotor, 1.0f);
    StopRumble();
    EXPECT_EQ(pad.lowFrequencyMotor, 0.0f);
    EXPECT_EQ(pad.highFrequencyMotor, 0.0f);
}
