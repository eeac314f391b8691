#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"

#include <cstdint>
#include <string>
#include <vector>

// The editor's palette: 5 columns of 18 cells, column 0 at the right edge of
// the screen. Column 0 holds entries 0..17 (Blank, the ten special tiles,
// Blanks), the others entries from 20 on: the blocks of the block sprites
// (whose first sprite is the empty cell), then the decorations. Entries 18
// and 19 have no cell.
class BvEditorPalette {
public:
    static constexpr int32_t Columns = 5;
    static constexpr int32_t Rows = 18;
    static constexpr int32_t LastEntry = 90;
    static constexpr int32_t StartEntry = 1;
    static constexpr int32_t FinishEntry = 2;
    static constexpr int32_t EnemyEntry = 4;
    static constexpr int32_t FirstBlockEntry = 20;

    // A cell past the last entry stands for entry 0.
    static int32_t EntryAt(int32_t column, int32_t row);
    // Entries past the last decoration still give decoration codes: such a
    // cell has no sprite and shows as empty. Outside 0..90: empty.
    static BvTileCode TileCode(int32_t entry, int32_t blockSprites);
    static std::vector<std::string> Names(int32_t blockSprites, int32_t decorationSprites);
    // Past the end (or negative): the first name, "Blank".
    static std::string Name(const std::vector<std::string>& names, int32_t entry);
};
