#pragma once
// Colours of the picture generator: 8-bit RGB values, mixing, and the
// transparent key that every keyed picture uses.

#include <cstdint>

namespace pictures {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb Hex(uint32_t value)
{
    return Rgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

// The game skips exactly this colour when it draws; nothing else may come near it.
inline constexpr Rgb kKey{255, 0, 255};

// t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Lighter(Rgb c, float t);
Rgb Darker(Rgb c, float t);

} // namespace pictures
