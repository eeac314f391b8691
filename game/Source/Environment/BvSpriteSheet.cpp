/*
 * Cuts a picture into a fixed grid of tiles once, in the constructor, then lends, hands over or
 * frees them. A taken or freed tile leaves null in its slot while the grid keeps its size, so a
 * passed range check means that the cell exists, not that it still holds a tile.
 */
#include "Environment/BvSpriteSheet.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"

#include <utility>

BvSpriteSheet::BvSpriteSheet(std::string path, int32_t tileSize)
    : KeImage(nullptr, 0, 0, nullptr, std::move(path)), m_tileSize(tileSize)
{
    KE_ASSERT(tileSize == kThumbnailBlockSize || tileSize == kSmallBlockSize || tileSize == kBigBlockSize);
    Slice();
}

BvSpriteSheet::~BvSpriteSheet()
{
    // Runs before the base class is destroyed, so the tiles go while the sheet's image still
    // exists.
    FreeTiles();
}

void BvSpriteSheet::Slice()
{
    const int32_t rowCount = Height() / m_tileSize;
    m_columns = Width() / m_tileSize;
    m_rows.resize(static_cast<size_t>(rowCount));
    for (int32_t r = 0; r < rowCount; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            // The offset counts uint32_t pixels: with pitch 320, tile size 32, row 1 and column 2
            // it is (320 + 2) * 32 = 10304, pixel row 32, column 64.
            uint32_t* topLeft = Pixels() + static_cast<ptrdiff_t>(Pitch() * r + c) * m_tileSize;
            m_rows[static_cast<size_t>(r)].push_back(new KeImage(topLeft, m_tileSize, m_tileSize, this, ""));
        }
    }
}

void BvSpriteSheet::FreeTiles()
{
    // Slots may then hold pointers deleted elsewhere, so none is touched.
    if (m_tilesReleased) {
        return;
    }
    for (std::vector<KeImage*>& row : m_rows) {
        for (KeImage*& tile : row) {
            delete tile;
            // Null lets the destructor call this again without a second delete.
            tile = nullptr;
        }
    }
}

void BvSpriteSheet::RequireTiles(int32_t rows, int32_t columns) const
{
    if (RowCount() >= rows && m_columns >= columns) {
        return;
    }
    const std::string tile = std::to_string(m_tileSize);
    KeFatalHalt("Error: Bad picture file",
                "The picture '" + Path() + "' is " + std::to_string(Width()) + " x " + std::to_string(Height()) +
                    " pixels, but it must hold " + std::to_string(columns) + " x " + std::to_string(rows) +
                    " tiles of " + tile + " x " + tile + " pixels: at least " + std::to_string(columns * m_tileSize) +
                    " x " + std::to_string(rows * m_tileSize) + " pixels.");
}

KeImage* BvSpriteSheet::Tile(int32_t row, int32_t column) const
{
    KE_ASSERT(row >= 0 && row < RowCount() && column >= 0 && column < m_columns);
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

KeImage* BvSpriteSheet::TakeTile(int32_t row, int32_t column)
{
    // The null left behind keeps FreeTiles from deleting the caller's tile.
    return std::exchange(Slot(row, column), nullptr);
}

KeImage*& BvSpriteSheet::Slot(int32_t row, int32_t column)
{
    KE_ASSERT(row >= 0 && row < RowCount() && column >= 0 && column < m_columns);
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
