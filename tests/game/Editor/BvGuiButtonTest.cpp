/*
 * Checks a toolbar button's hit area: at x 104 and y 2 with a side of 32, it takes 105 to 135
 * across and 3 to 33 down, leaving out the edges.
 */
#include "Editor/BvGuiButton.h"

#include "Core/BvLine.h"
#include "Screen/Surface/KeImage.h"

#include <gtest/gtest.h>

TEST(BvGuiButton, IsOverOnlyStrictlyInside)
{
    // Without images, the size cannot come from a picture.
    const BvGuiButton button(nullptr, nullptr, 104, BvLine::Save);
    EXPECT_EQ(button.y, 2);
    EXPECT_EQ(button.width, 32);
    struct Case {
        int32_t x, y;
        bool over;
    };
    const Case cases[] = {{105, 3, true},   {135, 33, true}, {104, 10, false},
                          {136, 10, false}, {120, 2, false}, {120, 34, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(button.IsOver(c.x, c.y), c.over) << c.x << ", " << c.y;
    }
}
