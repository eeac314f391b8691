/*
 * Runs the falling-block background frame by frame and checks how blocks spawn, fall, settle and
 * collapse. A block starts in the falling list, moves at 200 pixels a second and passes into a
 * cell of the 20 x 20 pile when it lands; settled blocks are also painted into a layer of their
 * own. A full pile or F12 starts a collapse that runs until the pile is empty. Tests set up piles
 * with PlaceSettled and advance through Frames, which checks the invariant after each step.
 */
#include "Menus/BvMenuBackground.h"

#include "App/KeRandom.h"
#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "MenuScreenFixture.h"
#include "Menus/BvFallingBlock.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BvMenuBackgroundTest : public MenuScreenFixture {
protected:
    // The seed makes the random columns and block types repeat between runs.
    BvMenuBackgroundTest()
    {
        KeSeedRandom(7);
        // Only the background: a screen id that names nothing.
        Menus().SetCurrentScreen(BvScreenNone);
    }

    BvMenuBackground& Background() { return Menus().Background(); }

    // Frames of the given length, each followed by the invariant.
    void Frames(int count, float seconds = kFrame)
    {
        // The frame time stays set after this call, so each call sets its own.
        App().SetFrameTime(seconds);
        for (int i = 0; i < count; ++i) {
            MenuFrame();
            // A failed ASSERT in there leaves only that helper; the loop and the test go on and
            // may report more failures.
            ExpectInvariant();
        }
    }

    // A block is in the falling list or in one cell, never both; a settled
    // block sits exactly on its cell; outside a collapse the blocks pile from
    // the bottom up.
    void ExpectInvariant()
    {
        const auto& falling = Background().Falling();
        for (int32_t c = 0; c < BvMenuBackground::kCells; ++c) {
            bool below = true;
            // Walks each column from the floor upwards. The first empty cell clears the flag, so a
            // block met after it hangs over a gap.
            for (int32_t r = BvMenuBackground::kCells - 1; r >= 0; --r) {
                const BvFallingBlock* block = Background().Cell(c, r);
                if (block == nullptr) {
                    below = false;
                    continue;
                }
                ASSERT_EQ(
                    std::count_if(falling.begin(), falling.end(), [block](const auto& f) { return f.get() == block; }),
                    0);
                // Exact comparison of floats is intended: multiples of 32 are held exactly, and a
                // settled block must be snapped to its cell instead of left near it.
                ASSERT_EQ(block->X(), 32.0f * static_cast<float>(c));
                ASSERT_EQ(block->Y(), 32.0f * static_cast<float>(r));
                if (!Background().Collapsing()) {
                    ASSERT_TRUE(below) << "a gap under cell " << c << ", " << r;
                }
            }
        }
    }

    // Fills from the given row down to the floor, in the first columns only; Fill(0, 19) leaves
    // just the last column open.
    void Fill(int32_t fromRow, int32_t columns = BvMenuBackground::kCells)
    {
        for (int32_t c = 0; c < columns; ++c) {
            for (int32_t r = fromRow; r < BvMenuBackground::kCells; ++r) {
                // The remainder keeps the type in 0 to 4, the range that spawned blocks have too.
                Background().PlaceSettled(c, r, (c + r) % 5);
            }
        }
    }

    int32_t Settled()
    {
        int32_t count = 0;
        for (int32_t c = 0; c < BvMenuBackground::kCells; ++c) {
            for (int32_t r = 0; r < BvMenuBackground::kCells; ++r) {
                count += Background().Cell(c, r) != nullptr ? 1 : 0;
            }
        }
        return count;
    }
};

} // namespace

TEST_F(BvMenuBackgroundTest, OneBlockStartsEveryThirteenFramesOfASixtyFourthInAFreeColumn)
{
    std::vector<int> spawnFrames;
    size_t before = 0;
    // The first block takes at most 47 steps of 3.125 pixels in these 60 frames, about 147 pixels,
    // so nothing lands and the list only grows.
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        const auto& falling = Background().Falling();
        if (falling.size() > before) {
            ASSERT_EQ(falling.size(), before + 1);
            // A block starts just above the screen at -32 and already moves in the frame that
            // makes it, so it is first seen at -28.875.
            EXPECT_EQ(falling.back()->Y(), -32.0f + 200.0f * kFrame);
            EXPECT_EQ(falling.back()->Size(), 32);
            EXPECT_LT(falling.back()->Type(), 5);
            spawnFrames.push_back(frame);
        }
        before = falling.size();
    }
    // Thirteen frames of 1/64 second are about 0.203 seconds, the steady distance between two
    // spawns.
    EXPECT_EQ(spawnFrames, (std::vector<int>{14, 27, 40, 53}));
}

TEST_F(BvMenuBackgroundTest, ABlockSettlesOnTheFloorOrOnThePileNeverInsideIt)
{
    // Only column 19 is free, its lower half already piled.
    Fill(0, 19);
    for (int32_t r = 10; r < BvMenuBackground::kCells; ++r) {
        Background().PlaceSettled(19, r, 0);
    }
    // At half a second a frame the block moves 100 pixels, more than three cells, and so could
    // step right into the pile. It still has to end on row 9.
    for (const float seconds : {kFrame, 0.5f}) {
        SCOPED_TRACE(seconds);
        const BvFallingBlock* lowestFree = Background().Cell(19, 9);
        ASSERT_EQ(lowestFree, nullptr);
        // The fall from -32 to 288 takes about 103 frames at the normal step, so 400 leave room
        // for the spawn and still end the loop if nothing lands.
        for (int i = 0; i < 400 && Background().Cell(19, 9) == nullptr; ++i) {
            Frames(1, seconds);
        }
        ASSERT_NE(Background().Cell(19, 9), nullptr);
        // Row 9 times 32 pixels is 288, the cell directly above the pile that starts at row 10.
        EXPECT_EQ(Background().Cell(19, 9)->Y(), 288.0f);
        // Drawn into the settled layer once, where it lies.
        EXPECT_NE(Background().SettledLayer().Pixels()[300 * 640 + 620] & 0xFFFFFFu, 0xFF00FFu);
        // Rebuilds the same pile, so the second frame time starts from the same position as the
        // first.
        Background().Clear();
        Fill(0, 19);
        for (int32_t r = 10; r < BvMenuBackground::kCells; ++r) {
            Background().PlaceSettled(19, r, 0);
        }
    }
    // An empty column: row 19, once the block passed y 608.
    Background().Clear();
    Fill(0, 19);
    for (int i = 0; i < 400 && Background().Cell(19, 19) == nullptr; ++i) {
        Frames(1);
        for (const auto& block : Background().Falling()) {
            // A falling block may pass the floor cell by at most one step, 3.125 pixels, before it
            // is settled at exactly 608.
            ASSERT_LE(block->Y(), 608.0f + 200.0f * kFrame);
        }
    }
    ASSERT_NE(Background().Cell(19, 19), nullptr);
    EXPECT_EQ(Background().Cell(19, 19)->Y(), 608.0f);
}

TEST_F(BvMenuBackgroundTest, AFullPileCollapsesAtAPaceThatFollowsTheFrameTime)
{
    struct Case {
        float seconds;
        int32_t minLeft;
        int32_t maxLeft;
    };
    // After ten frames of a full pile: at 10 frames a second every column
    // loses a block each frame; at 60 one block in ten leaves per column and frame.
    const Case cases[] = {{0.1f, 200, 200}, {1.0f / 60.0f, 400 - 40, 400 - 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Background().Clear();
        Fill(0);
        // The frame that notices the full pile already removes blocks, so it counts as the first
        // of the ten.
        Frames(1, c.seconds);
        EXPECT_TRUE(Background().Collapsing());
        Frames(9, c.seconds);
        EXPECT_GE(Settled(), c.minLeft);
        EXPECT_LE(Settled(), c.maxLeft);
        // Nothing spawns while collapsing, and it ends with everything gone.
        for (int i = 0; i < 2000 && Background().Collapsing(); ++i) {
            Frames(1, c.seconds);
        }
        EXPECT_FALSE(Background().Collapsing());
        EXPECT_EQ(Settled(), 0);
        EXPECT_TRUE(Background().Falling().empty());
    }
}

TEST_F(BvMenuBackgroundTest, F12CollapsesAHalfPileAndClearsWhatIsLeft)
{
    // Ten columns of five rows, 50 blocks, are far from full, so the collapse can only come from
    // the key.
    Fill(15, 10);
    PressAndRun({SDL_SCANCODE_F12});
    for (int i = 0; i < 200 && Background().Collapsing(); ++i) {
        Frames(1);
    }
    EXPECT_FALSE(Background().Collapsing());
    EXPECT_EQ(Settled(), 0);
    const KeSurface& layer = Background().SettledLayer();
    // The layer must be back to the key colour throughout; the mask leaves the top byte out of the
    // comparison.
    EXPECT_TRUE(std::all_of(layer.Pixels(), layer.Pixels() + layer.PixelCount(),
                            [](uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0xFF00FFu; }));
}

TEST_F(BvMenuBackgroundTest, FreezesWhileTheOptionIsOffAndGoesOnWhereItStopped)
{
    Frames(40);
    const size_t falling = Background().Falling().size();
    ASSERT_GT(falling, 0u);
    const float y = Background().Falling().front()->Y();
    // The spawn timer is noted as well, since a timer running on while frozen would bring a block
    // too early afterwards.
    const float timer = Background().SpawnTimer();
    Options().SetOn(BvOptions::Flag::AnimatedBackground, false);
    Frames(30);
    EXPECT_EQ(Background().Falling().size(), falling);
    EXPECT_EQ(Background().Falling().front()->Y(), y);
    EXPECT_EQ(Background().SpawnTimer(), timer);
    Options().SetOn(BvOptions::Flag::AnimatedBackground, true);
    Frames(1);
    // Exactly one step further: the 30 frozen frames are not caught up.
    EXPECT_EQ(Background().Falling().front()->Y(), y + 200.0f * kFrame);
}

TEST_F(BvMenuBackgroundTest, MovesUnderTheResultsAsOnTheMenus)
{
    App().SetAppState(BvAppStateResults);
    Frames(40);
    EXPECT_FALSE(Background().Falling().empty());
}

TEST_F(BvMenuBackgroundTest, APileToLookAt)
{
    // Fifty seconds of frames bring about 246 spawns, so well over 150 blocks can have landed
    // while the pile is still short of 400.
    Frames(64 * 50);
    EXPECT_GT(Settled(), 150);
    WriteFrame("Pile");
}
