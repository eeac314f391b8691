#include "Text/KeTextBlock.h"

#include <gtest/gtest.h>

TEST(KeTextBlock, DrawsItsLinesBelowEachOther)
{
    KeTextStyle big;
    big.Size(3);
    big.MixedCase(false);
    big.Colour(0x00FFFFFF);
    KeTextStyle small;
    small.Size(1);
    small.Colour(0x000000FF);

    KeSurface target(200, 200);
    target.Fill(0);
    KeTextBlock block(&target, &small, 5);
    block.AddLine("I", &big);    // 13 high
    block.AddLine("I", nullptr); // the default style: 5 high
    ASSERT_EQ(block.LineCount(), 2u);
    EXPECT_EQ(block.Line(0).Height(), 13);
    block.Draw();
    const auto at = [&](int32_t x, int32_t y) { return target.Pixels()[target.Pitch() * y + x]; };
    // The I's top bar starts at the line's top left: (30, 30), then (30, 30 + 5 + 13).
    EXPECT_EQ(at(30, 30), 0x00FFFFFFu);
    EXPECT_EQ(at(30, 48), 0x000000FFu);
    EXPECT_EQ(at(30, 47), 0u);
    EXPECT_EQ(at(29, 48), 0u);
}
