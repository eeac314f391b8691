#include "Input/KeInput.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

namespace {

constexpr int kKeyA = SDL_SCANCODE_A;

// Runs frames of a fixed length with the clock stepped by hand; the keyboard
// is whatever the test puts into keys.
class KeyFrames {
public:
    explicit KeyFrames(KeInput& input) : m_input(input) {}

    bool Frame(uint64_t frameMs)
    {
        m_input.UpdateKeys(keys);
        const bool pressed = m_input.WasPressed(kKeyA);
        m_input.EndFrame();
        m_clock.Advance(frameMs);
        return pressed;
    }

    // Frame numbers in which A was pressed, over count frames.
    std::vector<int> PressFrames(int count, uint64_t frameMs)
    {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            if (Frame(frameMs)) {
                frames.push_back(i);
            }
        }
        return frames;
    }

    uint8_t keys[KeInput::KeyCount] = {};

private:
    KeInput& m_input;
    testenv::ManualClock m_clock;
};

} // namespace

TEST(KeInput, HeldKeyRepeatsAfter300MsThenEvery75MsRoundedUpToWholeFrames)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    frames.keys[kKeyA] = 1;
    // One second at 16 ms a frame: the repeat waits for the first frame past
    // each limit, and the press time restarts at each repeat.
    EXPECT_EQ(frames.PressFrames(63, 16), (std::vector<int>{0, 19, 24, 29, 34, 39, 44, 49, 54, 59}));
    EXPECT_TRUE(input.IsHeld(kKeyA));
    EXPECT_TRUE(input.AnyKey());
}

TEST(KeInput, RepeatNeedsStrictlyMoreThanTheDelayAndThenTheInterval)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    frames.keys[kKeyA] = 1;
    EXPECT_TRUE(frames.Frame(300));
    EXPECT_FALSE(frames.Frame(1));
    EXPECT_TRUE(frames.Frame(75));
    EXPECT_FALSE(frames.Frame(1));
    EXPECT_TRUE(frames.Frame(0));
}

TEST(KeInput, ReleasedKeyPressesAfreshAndANewDelayApplies)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    frames.keys[kKeyA] = 1;
    frames.PressFrames(40, 16);
    frames.keys[kKeyA] = 0;
    EXPECT_FALSE(frames.Frame(16));
    EXPECT_FALSE(input.IsHeld(kKeyA));
    EXPECT_FALSE(input.AnyKey());
    frames.keys[kKeyA] = 1;
    EXPECT_EQ(frames.PressFrames(20, 16), (std::vector<int>{0, 19}));
}

TEST(KeInput, BlockedKeyStopsRepeatingUntilReleasedAndPressedAgain)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    frames.keys[kKeyA] = 1;
    EXPECT_TRUE(frames.Frame(16));
    input.BlockHeldKeys();
    EXPECT_TRUE(frames.PressFrames(120, 16).empty());
    EXPECT_TRUE(input.IsHeld(kKeyA));
    frames.keys[kKeyA] = 0;
    frames.Frame(16);
    frames.keys[kKeyA] = 1;
    EXPECT_EQ(frames.PressFrames(20, 16), (std::vector<int>{0, 19}));
}

TEST(KeInput, ResetForgetsHeldKeysSoAKeyStillDownPressesAgainWithAFreshDelay)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    frames.keys[kKeyA] = 1;
    frames.Frame(16);
    input.Reset();
    EXPECT_FALSE(input.IsHeld(kKeyA));
    EXPECT_TRUE(frames.Frame(16));
    EXPECT_EQ(frames.PressFrames(20, 16), (std::vector<int>{18}));
}

TEST(KeInput, AnInjectedPressIsReportedByTheNextUpdateOnceWithoutHoldingTheKey)
{
    KeInput input(nullptr);
    KeyFrames frames(input);
    input.InjectPress(kKeyA);
    EXPECT_FALSE(input.WasPressed(kKeyA));
    EXPECT_TRUE(frames.Frame(16));
    EXPECT_FALSE(input.IsHeld(kKeyA));
    EXPECT_EQ(frames.PressFrames(30, 16), std::vector<int>{});

    // Over a held key it is one press more, and the key's own repeat goes on.
    frames.keys[kKeyA] = 1;
    frames.Frame(16);
    input.InjectPress(KeKey::A);
    EXPECT_TRUE(frames.Frame(16));
    EXPECT_FALSE(frames.Frame(16));
    EXPECT_TRUE(input.IsHeld(kKeyA));

    // Reset forgets one still waiting.
    frames.keys[kKeyA] = 0;
    frames.Frame(16);
    input.InjectPress(kKeyA);
    input.Reset();
    EXPECT_FALSE(frames.Frame(16));
}

TEST(KeInput, ModifierAndDeleteHelpersReadEitherKeyOfThePair)
{
    const struct {
        SDL_Scancode key;
        bool shift, ctrl, del;
    } cases[] = {
        {SDL_SCANCODE_LSHIFT, true, false, false}, {SDL_SCANCODE_RSHIFT, true, false, false},
        {SDL_SCANCODE_LCTRL, false, true, false},  {SDL_SCANCODE_RCTRL, false, true, false},
        {SDL_SCANCODE_DELETE, false, false, true}, {SDL_SCANCODE_KP_PERIOD, false, false, true},
        {SDL_SCANCODE_A, false, false, false},
    };
    testenv::ManualClock clock;
    for (const auto& c : cases) {
        KeInput input(nullptr);
        uint8_t keys[KeInput::KeyCount] = {};
        keys[c.key] = 1;
        input.UpdateKeys(keys);
        EXPECT_EQ(input.IsShiftHeld(), c.shift) << c.key;
        EXPECT_EQ(input.IsCtrlHeld(), c.ctrl) << c.key;
        EXPECT_EQ(input.IsDeletePressed(), c.del) << c.key;
    }
}

TEST(KeInput, MousePositionIsMappedThroughTheLetterboxIntoPlayAreaPixels)
{
    // A 640 x 640 play area full screen on 1280 x 1024: scale 1.6, bars of
    // 80 play-area pixels left and right.
    const struct {
        int32_t windowX, windowY, x, y;
    } cases[] = {
        {640, 512, 320, 320},
        {128, 100, 0, 62},
        {1151, 1023, 639, 639},
        {64, 512, -40, 320},
    };
    for (const auto& c : cases) {
        KeInput input(nullptr);
        input.SetViewport(80, 0, 1.6f, 1.6f);
        input.SetMousePosition(c.windowX, c.windowY);
        uint8_t keys[KeInput::KeyCount] = {};
        input.UpdateKeys(keys);
        // The first position under a new letterbox is where the pointer rests.
        EXPECT_TRUE(input.PointerRebased());
        EXPECT_EQ(input.MouseX(), c.x) << c.windowX;
        EXPECT_EQ(input.MouseY(), c.y) << c.windowY;
    }
}

// The window changes size under a resting pointer (full screen): the
// positions are rebases, no movement, until the pointer's place in the window
// has followed the change, that one included; then movements count again.
TEST(KeInput, ANewLetterboxRebasesThePositionsUntilThePointersPlaceInTheWindowFollows)
{
    KeInput input(nullptr);
    uint8_t keys[KeInput::KeyCount] = {};
    const auto frame = [&](int32_t windowX, int32_t windowY) {
        input.EndFrame();
        input.SetMousePosition(windowX, windowY);
        input.UpdateKeys(keys);
    };
    frame(600, 600);
    frame(600, 600);
    ASSERT_FALSE(input.PointerRebased());
    // An unchanged letterbox rebases nothing.
    input.SetViewport(0, 0, 1.0f, 1.0f);
    frame(601, 792);
    EXPECT_TRUE(input.HasMouseMoved());
    EXPECT_FALSE(input.PointerRebased());

    input.SetViewport(80, 0, 1.6f, 1.6f);
    struct Step {
        int32_t windowX;
        bool rebased;
    };
    // The system reports the old place for two frames, then the new one.
    const Step steps[] = {{601, true}, {601, true}, {921, true}, {921, false}, {925, false}};
    for (const Step& step : steps) {
        frame(step.windowX, 792);
        EXPECT_EQ(input.PointerRebased(), step.rebased) << step.windowX;
        EXPECT_FALSE(input.PointerRebased() && input.HasMouseMoved()) << step.windowX;
        EXPECT_EQ(input.MouseX(), static_cast<int32_t>(static_cast<float>(step.windowX) / 1.6f - 80.0f));
    }
    EXPECT_TRUE(input.HasMouseMoved());
}

TEST(KeInput, PointerInTheLeftColumnOrTopRowLeavesThePositionAndMovesNothing)
{
    KeInput input(nullptr);
    uint8_t keys[KeInput::KeyCount] = {};
    EXPECT_EQ(input.MouseX(), -1);
    EXPECT_EQ(input.MouseY(), -1);
    input.SetMousePosition(100, 200);
    input.UpdateKeys(keys);
    input.EndFrame();
    input.SetMousePosition(0, 250);
    input.SetMousePosition(250, 0);
    input.UpdateKeys(keys);
    EXPECT_FALSE(input.HasMouseMoved());
    EXPECT_EQ(input.MouseX(), 100);
    EXPECT_EQ(input.MouseY(), 200);
}
