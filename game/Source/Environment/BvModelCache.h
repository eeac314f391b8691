#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

// The model matrix of each cell's cube, computed once and kept until the cell
// changes. 22 x 22 entries cover the 20 x 20 grid with a ring of one cell
// around it (the border cubes): grid cell (x, y) is entry [x + 1][y + 1].
// Positions outside the entries (an entity off the level) are never cached.
class BvModelCache {
public:
    static constexpr int32_t Side = 22;

    // The entry of a position in cells (not necessarily whole): [trunc(x + 1)][trunc(y + 1)].
    static int32_t EntryOf(float position);
    static bool Inside(int32_t entryX, int32_t entryY);

    void ClearAll();
    // Forgets grid cell (x, y); a cell outside the entries is ignored.
    void ClearCell(int32_t x, int32_t y);

    // None when the entry is not cached or lies outside.
    const glm::mat4* Find(int32_t entryX, int32_t entryY) const;
    // An entry outside is ignored.
    void Store(int32_t entryX, int32_t entryY, const glm::mat4& model);

private:
    std::array<glm::mat4, Side * Side> m_models{};
    std::array<uint8_t, Side * Side> m_cached{};
};
