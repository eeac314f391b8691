#pragma once

#include "Screen/KePixelRect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A width x height target cut into square tiles of one side, counted row by
// row from the target's first row; the last column and row are clipped to it.
struct KeTileCut {
    int32_t width = 0;
    int32_t height = 0;
    int32_t side = 1;

    int32_t Columns() const { return (width + side - 1) / side; }
    int32_t Rows() const { return (height + side - 1) / side; }
    size_t Count() const { return static_cast<size_t>(Columns()) * static_cast<size_t>(Rows()); }
    size_t Index(int32_t column, int32_t row) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(Columns()) + static_cast<size_t>(column);
    }
    // The corners the tiles share: columns 0 to Columns(), rows 0 to Rows().
    int32_t CornerX(int32_t column) const { return std::min(column * side, width); }
    int32_t CornerY(int32_t row) const { return std::min(row * side, height); }
    KePixelRect Tile(int32_t column, int32_t row) const
    {
        return {CornerX(column), CornerY(row), CornerX(column + 1), CornerY(row + 1)};
    }
};
