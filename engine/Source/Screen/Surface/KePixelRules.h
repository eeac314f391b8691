#pragma once

#include "Screen/Surface/KeColor.h"
#include "Screen/Surface/KeSurface.h"

#include <cstdint>

// The per-pixel rules of KeSurface and the row loops that apply them, shared by
// the single-pixel calls and the whole-surface and rectangle operations.
namespace pixelrules {

inline uint32_t Channel(uint32_t word, int shift)
{
    return (word >> shift) & 0xFFu;
}

inline void BlendWord(uint32_t& pixel, uint32_t colour, float alpha)
{
    if (alpha == 1.0f) {
        pixel = colour;
        return;
    }
    if (!(alpha > 0.0f)) {
        return;
    }
    if (pixel == KeSurface::KeyColor) {
        const uint32_t coverage = static_cast<uint32_t>(TruncateToInt(alpha * 255.0f)) & 0xFFu;
        if (coverage != 0) {
            pixel = (colour & 0x00FFFFFFu) | (coverage << 24);
        }
        return;
    }
    uint32_t mixed = pixel & 0xFF000000u;
    const float keep = 1.0f - alpha;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float value =
            static_cast<float>(Channel(pixel, shift)) * keep + static_cast<float>(Channel(colour, shift)) * alpha;
        mixed |= (static_cast<uint32_t>(TruncateToInt(value)) & 0xFFu) << shift;
    }
    pixel = mixed;
}

// One multiplication by a factor, prepared once for a whole loop.
struct Multiplier {
    explicit Multiplier(float factor)
        : fixed(static_cast<uint32_t>(TruncateToInt(factor * 32.0f))),
          // A factor of exactly 1.0 leaves transparent pixels transparent.
          keyResult(factor == 1.0f ? KeSurface::KeyColor
                                   : (static_cast<uint32_t>(TruncateToInt((1.0f - factor) * 255.0f)) & 0xFFu) << 24)
    {
    }

    // Red, green and blue become (c * f) >> 5 with 32-bit signed products and
    // arithmetic shifts; the alpha byte becomes 0.
    uint32_t Apply(uint32_t pixel) const
    {
        const int32_t redBlue = static_cast<int32_t>((pixel & 0x00FF00FFu) * fixed) >> 5;
        const int32_t green = static_cast<int32_t>((pixel & 0x0000FF00u) * fixed) >> 5;
        const uint32_t product =
            (static_cast<uint32_t>(redBlue) & 0x00FF00FFu) + (static_cast<uint32_t>(green) & 0x0000FF00u);
        return pixel == KeSurface::KeyColor ? keyResult : product;
    }

    uint32_t fixed;
    uint32_t keyResult;
};

inline uint32_t KeyWord(uint32_t pixel, uint32_t key, uint32_t keyResult)
{
    const uint32_t opaque = (pixel >> 24) == 0 ? (pixel | 0xFF000000u) : pixel;
    return pixel == key ? keyResult : opaque;
}

inline uint32_t ScaleChannels(uint32_t pixel, float multiplier)
{
    uint32_t scaled = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float value = static_cast<float>(Channel(pixel, shift)) * multiplier;
        scaled |= (static_cast<uint32_t>(TruncateToInt(value)) & 0xFFu) << shift;
    }
    return scaled;
}

inline uint32_t Grey(uint32_t pixel)
{
    const uint32_t g = (Channel(pixel, 0) + Channel(pixel, 8) + Channel(pixel, 16)) / 3;
    return (pixel & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

// The per-frame loops run over rows in blocks of a fixed length, which the
// compiler turns into vector code; the tail goes one pixel at a time.
constexpr int32_t kBlock = 8;

template <typename Rule>
inline void TransformRow(uint32_t* row, int32_t count, const Rule& rule)
{
    int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        uint32_t* block = row + i;
        for (int32_t k = 0; k < kBlock; ++k) {
            block[k] = rule(block[k]);
        }
    }
    for (; i < count; ++i) {
        row[i] = rule(row[i]);
    }
}

inline void KeyedCopyRow(uint32_t* __restrict out, const uint32_t* __restrict in, int32_t count, uint32_t key)
{
    int32_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (int32_t k = 0; k < kBlock; ++k) {
            const uint32_t pixel = in[i + k];
            out[i + k] = pixel != key ? pixel : out[i + k];
        }
    }
    for (; i < count; ++i) {
        const uint32_t pixel = in[i];
        out[i] = pixel != key ? pixel : out[i];
    }
}

// The keyed copy of a source that shares memory with the target, in plain order.
inline void KeyedCopyRowInPlace(uint32_t* out, const uint32_t* in, int32_t count, uint32_t key)
{
    for (int32_t i = 0; i < count; ++i) {
        if (in[i] != key) {
            out[i] = in[i];
        }
    }
}

} // namespace pixelrules
