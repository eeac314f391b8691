#pragma once

#include "Environment/BvDrawnBlock.h"
#include "Environment/BvPassState.h"

#include <vector>

class KeDirtyRects;

// What of a pass's target changed since the pass last drew on it: all of it
// when anything every pixel depends on changed (or nothing is kept yet),
// else the blocks that look different from the block drawn in their place
// (their place in the order of the pass) last time, where each was and is.
class BvPassChanges {
public:
    // The blocks of this pass: the squares drawn at once, then the queued
    // cubes. withShadows: a changed block's shadow changed too.
    void Find(const BvPassState& state, const std::vector<BvDrawnBlock>& squares,
              const std::vector<BvDrawnBlock>& cubes, bool withShadows, KeDirtyRects& changed) const;
    // What the target shows from now on.
    void Keep(const BvPassState& state, const std::vector<BvDrawnBlock>& squares,
              const std::vector<BvDrawnBlock>& cubes);
    // The target holds nothing to build on (made again, drawn on by others).
    void Forget() { m_kept = false; }
    bool Kept() const { return m_kept; }

private:
    bool m_kept = false;
    BvPassState m_state;
    std::vector<BvDrawnBlock> m_squares;
    std::vector<BvDrawnBlock> m_cubes;
};
