/*
 * Keeps the matrices in a flat array beside one flag byte per entry; the flag alone decides
 * whether Find returns a matrix, so clearing leaves the old matrix in place until Store overwrites
 * it.
 */
#include "Environment/BvModelCache.h"

#include <cmath>
#include <cstddef>

namespace {
// Needs entries that passed Inside: (0, 22) would give 22, the slot of (1, 0).
std::size_t Index(int32_t entryX, int32_t entryY)
{
    return static_cast<std::size_t>(entryX * BvModelCache::Side + entryY);
}
} // namespace

int32_t BvModelCache::EntryOf(float position)
{
    // Truncation goes toward zero, so -0.5 and -1.5 both give entry 0, while 21.0 gives 22, which
    // Inside rejects.
    const float entry = std::trunc(position + 1.0f);
    // Far-off positions stay far off instead of overflowing.
    if (!(entry > -1.0f) || entry > static_cast<float>(Side)) {
        // NaN ends here too, since the negated comparison is true for it.
        return -1;
    }
    return static_cast<int32_t>(entry);
}

bool BvModelCache::Inside(int32_t entryX, int32_t entryY)
{
    return entryX >= 0 && entryX < Side && entryY >= 0 && entryY < Side;
}

void BvModelCache::ClearAll()
{
    m_cached.fill(0);
}

void BvModelCache::ClearCell(int32_t x, int32_t y)
{
    if (Inside(x + 1, y + 1)) {
        m_cached[Index(x + 1, y + 1)] = 0;
    }
}

const glm::mat4* BvModelCache::Find(int32_t entryX, int32_t entryY) const
{
    if (!Inside(entryX, entryY) || m_cached[Index(entryX, entryY)] == 0) {
        return nullptr;
    }
    return &m_models[Index(entryX, entryY)];
}

void BvModelCache::Store(int32_t entryX, int32_t entryY, const glm::mat4& model)
{
    if (!Inside(entryX, entryY)) {
        return;
    }
    m_models[Index(entryX, entryY)] = model;
    m_cached[Index(entryX, entryY)] = 1;
}
