#pragma once

#include <cstdint>

// The values blinking and pulsing highlights follow: a scale that swings
// between 0.8 and 1.1 in 1.5 s each way, and an alpha between 0 and 1 in one
// second each way. Advanced once per frame.
class BvPulse {
public:
    void Reset();
    void Update(float dt);

    // The colour (0xRRGGBB) with each channel scaled, capped at 255; white
    // stays white, and pure green pulses three times as strongly.
    uint32_t Colour(uint32_t colour) const;

    float Scale() const { return m_scale; }
    float Alpha() const { return m_alpha; }
    void SetScale(float scale) { m_scale = scale; }

private:
    float m_scale = 1.0f;
    bool m_scaleRising = true;
    float m_alpha = 0.0f;
    bool m_alphaRising = true;
};
