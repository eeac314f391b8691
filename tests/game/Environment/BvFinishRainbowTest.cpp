/*
 * Steps the rainbow colour with fixed frame times and checks the order of its corners, that a step
 * ends on a corner instead of passing it, and that the key colour 0xFF00FF is never produced.
 */
#include "Environment/BvFinishRainbow.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BvFinishRainbow, WalksTheSixCornersInOrderAndNeverTurnsIntoTheKey)
{
    BvFinishRainbow rainbow;
    std::vector<uint32_t> corners;
    uint32_t held = rainbow.Colour();
    // Eight seconds of frames: at about 4 per frame a channel crosses its range in some 64 frames,
    // so all six corners fit.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const int32_t phase = rainbow.Phase();
        const BvFinishRainbow::Step step = rainbow.Advance(1.0f / 60.0f);
        // The pictures hold exactly the colour the last step gave them.
        ASSERT_EQ(step.from, held);
        held = step.to;
        ASSERT_NE(step.to, 0x00FF00FFu);
        // Red stops at 0xFE, which keeps the magenta corner 0xFE00FF apart from the key.
        ASSERT_LE(step.to >> 16, 0xFEu);
        if (rainbow.Phase() != phase) {
            corners.push_back(step.to);
        }
    }
    const std::vector<uint32_t> wheel = {0xFEFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFE00FF, 0xFE0000};
    ASSERT_GE(corners.size(), wheel.size());
    for (size_t i = 0; i < wheel.size(); ++i) {
        EXPECT_EQ(corners[i], wheel[i]) << i;
    }
}

TEST(BvFinishRainbow, AFrameThatReachesACornerStopsThere)
{
    BvFinishRainbow rainbow;
    rainbow.Reset(0xFEFF00, 1);
    const BvFinishRainbow::Step turn = rainbow.Advance(1.0f / 60.0f);
    EXPECT_EQ(turn.to, 0xFEFF00u);
    EXPECT_EQ(rainbow.Phase(), 2);
    // The next frame starts the new phase: red falls by 4, from 0xFE to 0xFA.
    EXPECT_EQ(rainbow.Advance(1.0f / 60.0f).to, 0xFAFF00u);
}

TEST(BvFinishRainbow, AVeryLongFrameJumpsToTheClampedChannel)
{
    BvFinishRainbow rainbow;
    EXPECT_EQ(rainbow.Advance(1.02f).to, 0xFEFF00u);
    rainbow.Reset(0x0000FF, 5);
    // Red would reach 0xFF: the key colour is never taken.
    EXPECT_EQ(rainbow.Advance(2.0f).to, 0xFE00FFu);
}
