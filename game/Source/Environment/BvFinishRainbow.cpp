/*
 * Walks the Finish colour round a closed loop of six legs: Advance returns the colour to replace
 * and its replacement, while m_colour and m_phase carry the walk to the next call.
 */
#include "Environment/BvFinishRainbow.h"

#include "App/KeAssert.h"
#include "Environment/BvColourArithmetic.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"

namespace {
struct Leg {
    bool rising;      // walk while the colour is below the corner (else above)
    uint32_t channel; // the channel that moves, at 1
    uint32_t corner;
};

// Phase 0 to 5; each leg ends on its corner.
constexpr Leg kLegs[6] = {
    {false, 0x000001, 0xFE0000}, {true, 0x000100, 0xFEFF00}, {false, 0x010000, kGreen},
    {true, 0x000001, kCyan},     {false, 0x000100, kBlue},   {true, 0x010000, 0xFE00FF},
};
constexpr float kStepsPerSecond = 250.0f;
} // namespace

void BvFinishRainbow::Reset(uint32_t colour, int32_t phase)
{
    KE_ASSERT(phase >= 0 && phase < 6);
    m_colour = colour;
    m_phase = phase;
}

BvFinishRainbow::Step BvFinishRainbow::Advance(float dt)
{
    const uint32_t held = m_colour;
    const Leg& leg = kLegs[m_phase];
    // A leg starts from the previous corner, which differs from its own in one channel, so
    // comparing the whole packed colours compares just the moving channel.
    const bool walking = leg.rising ? m_colour < leg.corner : m_colour > leg.corner;
    if (!walking) {
        m_colour = leg.corner;
        m_phase = (m_phase + 1) % 6;
        return {held, m_colour};
    }
    uint32_t step = leg.channel;
    ScaleRgb(step, kStepsPerSecond * dt);
    uint32_t next = leg.rising ? AddRgb(m_colour, step) : SubtractRgb(m_colour, step);
    // Pixels in the key colour would turn transparent, so the corner of phase 5 is taken instead.
    if (next == KeSurface::KeyColor) {
        next = 0xFE00FF;
    }
    m_colour = next;
    return {held, next};
}
