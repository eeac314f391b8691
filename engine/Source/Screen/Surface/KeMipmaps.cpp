/*
 * Builds one mipmap level from the level above it, halving each side and averaging blocks of four
 * pixels.
 */
#include "Screen/Surface/KeMipmaps.h"

#include <algorithm>
#include <cstddef>

namespace {

uint32_t AverageOfFour(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum =
            ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu) + ((c >> shift) & 0xFFu) + ((d >> shift) & 0xFFu);
        // Adding 2 before dividing rounds to nearest: 1, 2, 2 and 2 sum to 7 and give 2, where
        // plain division gives 1.
        result |= ((sum + 2) / 4) << shift;
    }
    return result;
}

} // namespace

KeMipLevel HalveMipLevel(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)
{
    KeMipLevel level;
    // A side never drops below 1, so an 8 x 1 level becomes 4 x 1.
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.pixels.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height));
    for (int32_t y = 0; y < level.height; ++y) {
        // Pitch counts pixels, not bytes. With a height of 1 the clamp makes top and bottom the
        // same row, so the average stays inside the source.
        const uint32_t* top = pixels + static_cast<ptrdiff_t>(pitch) * std::min(2 * y, height - 1);
        const uint32_t* bottom = pixels + static_cast<ptrdiff_t>(pitch) * std::min(2 * y + 1, height - 1);
        for (int32_t x = 0; x < level.width; ++x) {
            const int32_t left = std::min(2 * x, width - 1);
            const int32_t right = std::min(2 * x + 1, width - 1);
            level.pixels[static_cast<size_t>(y) * static_cast<size_t>(level.width) + static_cast<size_t>(x)] =
                AverageOfFour(top[left], top[right], bottom[left], bottom[right]);
        }
    }
    return level;
}
