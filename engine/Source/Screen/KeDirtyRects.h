#pragma once

#include "Screen/KePixelRect.h"

#include <cstdint>
#include <vector>

// The parts of a target that are to be drawn again: a few rectangles, or
// the whole target. Each rectangle costs one more run through the scene's
// draws, so rectangles that overlap or touch become one, as do the two whose
// union adds the least once there are more than the most allowed; a set that
// covers most of the target becomes the whole of it.
class KeDirtyRects {
public:
    KeDirtyRects(int32_t width, int32_t height, int32_t maxRects = kDefaultMaxRects);

    // Clipped to the target; nothing when that leaves no pixel.
    void Add(const KePixelRect& rect);
    void AddWhole();
    void Clear() { m_rects.clear(); }

    bool Empty() const { return m_rects.empty(); }
    bool Whole() const;
    const std::vector<KePixelRect>& Rects() const { return m_rects; }
    int64_t Area() const;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    static constexpr int32_t kDefaultMaxRects = 4;

private:
    void MergeTouching();
    void MergeCheapest();

    int32_t m_width;
    int32_t m_height;
    int32_t m_maxRects;
    std::vector<KePixelRect> m_rects;
};
