#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle of a target's pixels: columns x0 to x1 - 1 and rows y0 to
// y1 - 1, the rows counted as the target counts them (OpenGL's from the
// bottom). Empty when either side has no pixel.
struct KePixelRect {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    static KePixelRect Whole(int32_t width, int32_t height) { return {0, 0, width, height}; }

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int32_t Width() const { return Empty() ? 0 : x1 - x0; }
    int32_t Height() const { return Empty() ? 0 : y1 - y0; }
    int64_t Area() const { return static_cast<int64_t>(Width()) * Height(); }
    bool Intersects(const KePixelRect& other) const
    {
        return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    // Overlapping, or side by side along an edge.
    bool Touches(const KePixelRect& other) const
    {
        return !Empty() && !other.Empty() && x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
    KePixelRect Union(const KePixelRect& other) const
    {
        if (Empty()) {
            return other;
        }
        if (other.Empty()) {
            return *this;
        }
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
    }
    // Empty when they do not intersect.
    KePixelRect Intersection(const KePixelRect& other) const
    {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
    KePixelRect ClippedTo(int32_t width, int32_t height) const
    {
        return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    }
    bool operator==(const KePixelRect&) const = default;
};
