/*
 * Advances two independent swinging values by the frame time and applies the scale to packed
 * colours. Each value keeps its own direction flag, which flips when a bound is passed.
 */
#include "Top/BvPulse.h"

#include "Screen/KeColours.h"

namespace {
constexpr float kScaleLow = 0.8f;
constexpr float kScaleHigh = 1.1f;
constexpr float kScaleSpeed = 0.2f;

// One step of a value that swings between low and high.
void Swing(float& value, bool& rising, float step, float low, float high)
{
    if (rising) {
        value += step;
        // Overshoot is dropped, not reflected, so a long frame ends exactly on the bound.
        if (value > high) {
            value = high;
            rising = false;
        }
        return;
    }
    value -= step;
    if (value < low) {
        value = low;
        rising = true;
    }
}

uint32_t ScaledChannel(uint32_t colour, int shift, float factor)
{
    const auto value = static_cast<uint32_t>(static_cast<float>((colour >> shift) & 0xFFu) * factor);
    // Capping comes before the shift, or a channel would spill into its neighbour: 240 at 1.1
    // gives 264, stored as 255.
    return (value > 255u ? 255u : value) << shift;
}
} // namespace

void BvPulse::Reset()
{
    m_scale = 1.0f;
    m_scaleRising = true;
    m_alpha = 0.0f;
    m_alphaRising = true;
}

void BvPulse::Update(float dt)
{
    Swing(m_scale, m_scaleRising, kScaleSpeed * dt, kScaleLow, kScaleHigh);
    Swing(m_alpha, m_alphaRising, dt, 0.0f, 1.0f);
}

uint32_t BvPulse::Colour(uint32_t colour) const
{
    if (colour == kWhite) {
        return colour;
    }
    // Tripling the distance from 1 turns the scale range 0.8 to 1.1 into 0.4 to 1.3 for green.
    const float factor = colour == kGreen ? (m_scale - 1.0f) * 3.0f + 1.0f : m_scale;
    return ScaledChannel(colour, 16, factor) | ScaledChannel(colour, 8, factor) | ScaledChannel(colour, 0, factor);
}
