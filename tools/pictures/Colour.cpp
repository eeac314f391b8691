/*
 * Blends colours channel by channel; lightening and darkening are blends towards white and black.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

uint8_t MixChannel(uint8_t a, uint8_t b, float t)
{
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Clamped before the cast, so a t outside 0 to 1 saturates instead of wrapping around.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Rgb Mix(Rgb a, Rgb b, float t)
{
    return Rgb{MixChannel(a.r, b.r, t), MixChannel(a.g, b.g, t), MixChannel(a.b, b.b, t)};
}

Rgb Lighter(Rgb c, float t)
{
    return Mix(c, Rgb{255, 255, 255}, t);
}

Rgb Darker(Rgb c, float t)
{
    return Mix(c, Rgb{0, 0, 0}, t);
}

} // namespace pictures
