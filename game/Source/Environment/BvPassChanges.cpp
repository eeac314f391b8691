/*
 * Find compares a pass with the picture Keep recorded and adds the areas to redraw to changed. It
 * records nothing itself, so Keep has to follow the drawing with the same state and blocks, or the
 * next Find compares against an outdated picture.
 */
#include "Environment/BvPassChanges.h"

#include "Screen/KeDirtyRects.h"

#include <algorithm>

namespace {
void AddDifferences(const std::vector<BvDrawnBlock>& kept, const std::vector<BvDrawnBlock>& drawn, bool withShadows,
                    KeDirtyRects& changed)
{
    const auto place = [withShadows](const BvDrawnBlock& block) {
        return withShadows && block.castsShadow ? block.shadowed : block.pixels;
    };
    // Blocks pair up by index, so one inserted at the front shifts the rest against different
    // partners and can mark them as well.
    const size_t both = std::min(kept.size(), drawn.size());
    for (size_t i = 0; i < both; ++i) {
        if (!drawn[i].LooksLike(kept[i])) {
            // The old place is redrawn to erase the block, the new one to show it.
            changed.Add(place(kept[i]));
            changed.Add(place(drawn[i]));
        }
    }
    // With 5 kept and 3 drawn, blocks 3 and 4 are gone and their old places need redrawing.
    for (size_t i = both; i < kept.size(); ++i) {
        changed.Add(place(kept[i]));
    }
    for (size_t i = both; i < drawn.size(); ++i) {
        changed.Add(place(drawn[i]));
    }
}
} // namespace

void BvPassChanges::Find(const BvPassState& state, const std::vector<BvDrawnBlock>& squares,
                         const std::vector<BvDrawnBlock>& cubes, bool withShadows, KeDirtyRects& changed) const
{
    if (!m_kept || !(state == m_state)) {
        changed.AddWhole();
        return;
    }
    AddDifferences(m_squares, squares, withShadows, changed);
    AddDifferences(m_cubes, cubes, withShadows, changed);
}

void BvPassChanges::Keep(const BvPassState& state, const std::vector<BvDrawnBlock>& squares,
                         const std::vector<BvDrawnBlock>& cubes)
{
    m_kept = true;
    m_state = state;
    m_squares = squares;
    m_cubes = cubes;
}
