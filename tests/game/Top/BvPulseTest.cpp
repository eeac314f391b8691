#include "Top/BvPulse.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(BvPulse, ColoursScaleByThePulseAndGreenThreeTimesAsMuch)
{
    BvPulse pulse;
    struct Case {
        float scale;
        uint32_t colour;
        uint32_t pulsed;
    };
    const Case cases[] = {
        {1.1f, 0xFF8000, 0xFF8C00}, // 128 x 1.1 = 140.8 truncated, red capped
        {1.1f, 0xFFFFFF, 0xFFFFFF}, // white never pulses
        {0.8f, 0x00FF00, 0x006600}, // green at (0.8 - 1) x 3 + 1 = 0.4
        {1.1f, 0x00FF00, 0x00FF00}, {0.8f, 0x0A1428, 0x081020}, {1.0f, 0xAB123456, 0x123456}, // the top byte is dropped
    };
    for (const Case& c : cases) {
        pulse.SetScale(c.scale);
        EXPECT_EQ(pulse.Colour(c.colour), c.pulsed) << std::hex << c.colour << " at " << c.scale;
    }
}

TEST(BvPulse, ScaleAndAlphaSwingBetweenTheirBounds)
{
    BvPulse pulse;
    pulse.Reset();
    const float dt = 0.01f;
    float lowestScale = 2.0f;
    float highestScale = 0.0f;
    int alphaTops = 0;
    float previousAlpha = 0.0f;
    bool alphaRising = true;
    for (int frame = 0; frame < 700; ++frame) {
        pulse.Update(dt);
        lowestScale = std::min(lowestScale, pulse.Scale());
        highestScale = std::max(highestScale, pulse.Scale());
        ASSERT_GE(pulse.Alpha(), 0.0f);
        ASSERT_LE(pulse.Alpha(), 1.0f);
        if (alphaRising && pulse.Alpha() < previousAlpha) {
            ++alphaTops;
        }
        alphaRising = pulse.Alpha() >= previousAlpha;
        previousAlpha = pulse.Alpha();
    }
    EXPECT_FLOAT_EQ(highestScale, 1.1f);
    EXPECT_FLOAT_EQ(lowestScale, 0.8f);
    // Seven seconds: the alpha turned at 1 s, 3 s and 5 s.
    EXPECT_EQ(alphaTops, 3);
    // 0.5 s up to 1.1, 1.5 s down to 0.8: after 2 s the scale rises again from 0.8.
    pulse.Reset();
    for (int frame = 0; frame < 201; ++frame) {
        pulse.Update(dt);
    }
    EXPECT_NEAR(pulse.Scale(), 0.801f, 2.5e-3f);
}
