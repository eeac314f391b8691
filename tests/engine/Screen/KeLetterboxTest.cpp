/*
 * Checks how a square play area of 640 is scaled and centred in windows of other shapes.
 */
#include "Screen/KeLetterbox.h"

#include <gtest/gtest.h>

TEST(KeLetterbox, FitsThePlayAreaCentredWithBarsOnTheLongSides)
{
    // Offsets are in play-area units, cut to whole numbers: 800 x 600 scales by 600 / 640 =
    // 0.9375, and the side bar of 100 pixels divided by that is 106.67, so 106.
    const struct {
        int32_t windowWidth, windowHeight;
        KeLetterbox expected;
    } cases[] = {
        {640, 640, {0, 0, 1.0f, 1.0f}},         {1280, 1280, {0, 0, 2.0f, 2.0f}}, {1280, 1024, {80, 0, 1.6f, 1.6f}},
        {800, 600, {106, 0, 0.9375f, 0.9375f}}, {640, 800, {0, 80, 1.0f, 1.0f}},  {0, 0, {0, 0, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeLetterbox(c.windowWidth, c.windowHeight, 640, 640), c.expected)
            << c.windowWidth << " x " << c.windowHeight;
    }
}
