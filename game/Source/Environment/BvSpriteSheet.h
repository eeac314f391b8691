#pragma once

#include "Screen/Surface/KeImage.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture cut into square tiles of 16, 32 or 64 pixels. Each tile is a
// KeImage over the sheet's own pixels, so tiles must not outlive the sheet.
// Pixels beyond the last whole tile are not used.
class BvSpriteSheet : public KeImage {
public:
    // Loads the picture (a missing or unreadable file halts) and cuts it.
    BvSpriteSheet(std::string path, int32_t tileSize);
    BvSpriteSheet(const BvSpriteSheet&) = delete;
    BvSpriteSheet& operator=(const BvSpriteSheet&) = delete;
    ~BvSpriteSheet() override;

    // Deletes every tile the sheet still holds, unless its tiles were released.
    void FreeTiles();

    // Ends the program with a message naming the file when the sheet holds
    // fewer than rows × columns whole tiles, so that a bad data file is
    // reported where it is loaded instead of being read out of range.
    void RequireTiles(int32_t rows, int32_t columns) const;

    // The tile at row (from the top) and column (from the left); both must exist.
    KeImage* Tile(int32_t row, int32_t column) const;
    // Hands the tile over to the caller, who deletes it (before the sheet goes).
    KeImage* TakeTile(int32_t row, int32_t column);

    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t Columns() const { return m_columns; }
    int32_t TileSize() const { return m_tileSize; }

    // Set by an owner that has freed or taken over every tile itself.
    void SetTilesReleased(bool released) { m_tilesReleased = released; }

private:
    void Slice();
    KeImage*& Slot(int32_t row, int32_t column);

    // Owned and freed by hand (FreeTiles): an owner that deleted tiles through
    // their pointers, or took them, tells the sheet so by the released flag.
    std::vector<std::vector<KeImage*>> m_rows;
    int32_t m_tileSize;
    int32_t m_columns = 0;
    bool m_tilesReleased = false;
};
