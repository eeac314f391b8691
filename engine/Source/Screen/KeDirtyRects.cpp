/*
 * Keeps a short list of rectangles that covers everything added, accepting some extra pixels to
 * have fewer rectangles. Add clips the new one, joins pairs until none is worth joining, forces
 * the cheapest pairs together while the list is longer than m_maxRects, and last turns a large
 * cover into the whole target. Joining only grows the covered region, so no added pixel is lost
 * before Clear.
 */
#include "Screen/KeDirtyRects.h"

#include "App/KeAssert.h"

#include <cstddef>

namespace {
// A union that adds no more than this many pixels to its two parts is
// cheaper drawn once than twice.
constexpr int64_t kFreeUnionPixels = 64 * 64;
// Rectangles that cover this share of the target or more: the whole of it.
constexpr int64_t kWholeShareNumerator = 3;
constexpr int64_t kWholeShareDenominator = 4;

// Two 10 x 10 squares with a gap of 10 between them have a union of 300 pixels, so 100 are added.
// The result is negative when the overlap outweighs the gaps.
int64_t AddedByUnion(const KePixelRect& a, const KePixelRect& b)
{
    return a.Union(b).Area() - a.Area() - b.Area();
}
} // namespace

KeDirtyRects::KeDirtyRects(int32_t width, int32_t height, int32_t maxRects)
    : m_width(width), m_height(height), m_maxRects(maxRects)
{
    KE_ASSERT(width > 0 && height > 0 && maxRects > 0);
}

void KeDirtyRects::Add(const KePixelRect& rect)
{
    const KePixelRect clipped = rect.ClippedTo(m_width, m_height);
    if (clipped.Empty() || Whole()) {
        return;
    }
    m_rects.push_back(clipped);
    MergeTouching();
    while (static_cast<int32_t>(m_rects.size()) > m_maxRects) {
        MergeCheapest();
    }
    // Compares area / target >= 3 / 4 without dividing: a 100 x 100 target becomes whole from 7500
    // pixels.
    if (Area() * kWholeShareDenominator >= static_cast<int64_t>(m_width) * m_height * kWholeShareNumerator) {
        AddWhole();
    }
}

void KeDirtyRects::AddWhole()
{
    m_rects.assign(1, KePixelRect::Whole(m_width, m_height));
}

bool KeDirtyRects::Whole() const
{
    return m_rects.size() == 1 && m_rects.front() == KePixelRect::Whole(m_width, m_height);
}

int64_t KeDirtyRects::Area() const
{
    int64_t area = 0;
    for (const KePixelRect& rect : m_rects) {
        area += rect.Area();
    }
    return area;
}

// A union may reach others that its parts did not: merged until none does.
void KeDirtyRects::MergeTouching()
{
    // Each merge erases an entry and may reach earlier ones, so the scan starts over; it ends
    // because every merge shortens the list.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < m_rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < m_rects.size() && !merged; ++j) {
                if (m_rects[i].Touches(m_rects[j]) || AddedByUnion(m_rects[i], m_rects[j]) <= kFreeUnionPixels) {
                    m_rects[i] = m_rects[i].Union(m_rects[j]);
                    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
}

void KeDirtyRects::MergeCheapest()
{
    size_t bestI = 0;
    size_t bestJ = 1;
    // Minus one means no pair yet. MergeTouching has run before, so each remaining pair adds more
    // than kFreeUnionPixels and cannot be mistaken for it.
    int64_t bestAdded = -1;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        for (size_t j = i + 1; j < m_rects.size(); ++j) {
            const int64_t added = AddedByUnion(m_rects[i], m_rects[j]);
            if (bestAdded < 0 || added < bestAdded) {
                bestAdded = added;
                bestI = i;
                bestJ = j;
            }
        }
    }
    m_rects[bestI] = m_rects[bestI].Union(m_rects[bestJ]);
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    MergeTouching();
}
