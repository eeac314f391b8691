/*
 * Checks scaling, adding and subtracting of packed colours: a channel stops at 0 or 0xFF instead
 * of carrying into its neighbour, and the top byte stays that of the first colour.
 */
#include "Environment/BvColourArithmetic.h"

#include <gtest/gtest.h>

TEST(BvColourArithmetic, ChannelsAreClampedOneByOneAndAlphaIsKept)
{
    struct Case {
        uint32_t colour;
        float factor;
        uint32_t scaled;
    };
    const Case scaleCases[] = {
        {0x00FF8000, 1.1f, 0x00FF8C00}, // 128 x 1.1 = 140.8 truncated; 255 capped
        {0x12010101, 250.0f / 60.0f, 0x12040404},
        {0x00000001, 300.0f, 0x000000FF},
        {0x00808080, -1.0f, 0x00000000},
    };
    for (const Case& c : scaleCases) {
        uint32_t colour = c.colour;
        ScaleRgb(colour, c.factor);
        EXPECT_EQ(colour, c.scaled) << std::hex << c.colour << " x " << c.factor;
    }
    EXPECT_EQ(AddRgb(0xAAF0F010, 0x00201020), 0xAAFFFF30u);
    // Red 0x10 - 0x20 stops at 0, while green gives 0x10 - 0x05 = 0x0B.
    EXPECT_EQ(SubtractRgb(0xAA101010, 0x00200510), 0xAA000B00u);
    // The addend's alpha byte never reaches the result.
    EXPECT_EQ(AddRgb(0x00000000, 0xFF000001), 0x00000001u);
}
