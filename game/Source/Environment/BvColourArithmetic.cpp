/*
 * Each operation takes a colour apart one channel at a time, computes in a wider type, clamps, and
 * puts the byte back. Alpha survives because kShifts leaves out shift 24.
 */
#include "Environment/BvColourArithmetic.h"

namespace {
constexpr int kShifts[3] = {16, 8, 0};

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFFu;
}

uint32_t Clamp(float value)
{
    if (value < 0.0f) {
        return 0;
    }
    if (value > 255.0f) {
        return 255;
    }
    return static_cast<uint32_t>(value);
}

uint32_t ClampInt(int32_t value)
{
    return value < 0 ? 0u : value > 255 ? 255u : static_cast<uint32_t>(value);
}

// The value must be at most 255, or its upper bits would spill into the neighbouring channel;
// callers clamp first.
uint32_t WithChannel(uint32_t colour, int shift, uint32_t value)
{
    return (colour & ~(0xFFu << shift)) | (value << shift);
}
} // namespace

void ScaleRgb(uint32_t& colour, float factor)
{
    for (const int shift : kShifts) {
        colour = WithChannel(colour, shift, Clamp(static_cast<float>(Channel(colour, shift)) * factor));
    }
}

uint32_t AddRgb(uint32_t colour, uint32_t addend)
{
    for (const int shift : kShifts) {
        const auto sum = static_cast<int32_t>(Channel(colour, shift) + Channel(addend, shift));
        colour = WithChannel(colour, shift, ClampInt(sum));
    }
    return colour;
}

uint32_t SubtractRgb(uint32_t colour, uint32_t subtrahend)
{
    for (const int shift : kShifts) {
        // Signed, so that 0x10 minus 0x20 is -16, which ClampInt turns into 0.
        const int32_t difference =
            static_cast<int32_t>(Channel(colour, shift)) - static_cast<int32_t>(Channel(subtrahend, shift));
        colour = WithChannel(colour, shift, ClampInt(difference));
    }
    return colour;
}
