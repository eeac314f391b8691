/*
 * Scales packed colours channel by channel through a float-to-int conversion that is defined for
 * every input.
 */
#include "Screen/Surface/KeColor.h"

#include <algorithm>

int32_t TruncateToInt(float value)
{
    if (!(value == value)) {
        return 0;
    }
    // This is the largest float below 2^31; the next one up would overflow the cast.
    if (value >= 2147483520.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint32_t ScaleColor(uint32_t colour, float factor)
{
    uint32_t result = colour & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float scaled = static_cast<float>((colour >> shift) & 0xFFu) * factor;
        // A channel of 128 gives 192 at factor 1.5, and at 2.5 its 320 is clamped to 255.
        const int32_t channel = TruncateToInt(std::clamp(scaled, 0.0f, 255.0f));
        result |= static_cast<uint32_t>(channel) << shift;
    }
    return result;
}
