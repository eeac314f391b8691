#pragma once

#include "App/KeAssert.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The 20 x 20 cells of a level, indexed [x][y] with x to the right and y
// downwards. A level uses the top-left N x N of it; the rest is kept as it is
// and still stored in the level file.
class BvTileGrid {
public:
    static constexpr int32_t Size = 20;

    BvTileCode Get(int32_t x, int32_t y) const
    {
        KE_ASSERT(Inside(x, y));
        return m_cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    void Set(int32_t x, int32_t y, BvTileCode code)
    {
        KE_ASSERT(Inside(x, y));
        m_cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = code;
    }

    void Fill(BvTileCode code)
    {
        for (auto& column : m_cells) {
            column.fill(code);
        }
    }

    static constexpr bool Inside(int32_t x, int32_t y) { return x >= 0 && x < Size && y >= 0 && y < Size; }

private:
    std::array<std::array<BvTileCode, Size>, Size> m_cells{};
};
