/*
 * Checks the fire's timing rule with explicit times, then the painted flames pixel by pixel at
 * three picture sizes.
 */
#include "Environment/BvFireAnimation.h"

#include "App/KeRandom.h"
#include "Screen/Surface/KeSurface.h"

#include <gtest/gtest.h>

TEST(BvFireAnimation, StepsAtMostEvery7MsAndStandsStillWhileFrozen)
{
    BvFireAnimation fire;
    fire.Stepped(1000, false);
    EXPECT_EQ(fire.Frame(), 1);
    struct Case {
        int64_t now;
        bool force, frozen, due;
    };
    // The last step was at 1000, so 1006 is too early and 1007 is due. A clock that went back to
    // 999 is not due, and force overrides both the wait and the freeze.
    const Case cases[] = {
        {1000, false, false, false}, {1006, false, false, false}, {1007, false, false, true},
        {1007, false, true, false},  {999, false, false, false},  {999, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fire.IsDue(c.now, c.force, c.frozen), c.due) << c.now << " force " << c.force;
    }
    // Five more steps from frame 1 pass the last of the six frames and wrap to 0.
    for (int step = 0; step < 5; ++step) {
        fire.Stepped(2000 + step * 7, false);
    }
    EXPECT_EQ(fire.Frame(), 0);
    // A frozen step keeps the frame but still records the time.
    fire.Stepped(3000, true);
    EXPECT_EQ(fire.Frame(), 0);
    EXPECT_EQ(fire.LastUpdate(), 3000);
}

TEST(BvFireAnimation, FlamesRiseFromTheBottomInRedAndOrange)
{
    KeSeedRandom(7);
    for (const int32_t size : {16, 32, 64}) {
        KeSurface picture(size, size);
        BvFireAnimation::PaintFlames(picture, size);
        bool painted = false;
        for (int32_t x = 0; x < size; ++x) {
            // Reset for each column, which is read from the top down; a column without any flame
            // is allowed, as long as one in the picture burns.
            bool flame = false;
            for (int32_t y = 0; y < size; ++y) {
                const uint32_t pixel = picture.Pixels()[y * picture.Pitch() + x];
                ASSERT_TRUE(pixel == KeSurface::KeyColor || pixel == 0xFF0000 || pixel == 0xFFAA00)
                    << std::hex << pixel;
                // Once a column burns, it burns down to the bottom.
                ASSERT_FALSE(flame && pixel == KeSurface::KeyColor) << size << ": " << x << ", " << y;
                flame = flame || pixel != KeSurface::KeyColor;
            }
            painted = painted || flame;
        }
        EXPECT_TRUE(painted) << size;
    }
}
