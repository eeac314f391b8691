/*
 * Maps a palette cell to its entry, and an entry to its tile code and name. The codes and the
 * names both follow from the sprite counts, so callers must pass the same counts to keep them in
 * step.
 */
#include "Editor/BvEditorPalette.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr int32_t kLastSpecialEntry = 10;
constexpr const char* kFixedNames[BvEditorPalette::FirstBlockEntry] = {
    "Blank",        "Start",    "Finish",          "Fire",  "Enemy", "Jump Impulse x2", "Speed Up x2", "Flip Vision",
    "Red Gate Key", "Red Gate", "Disco Confusion", "Blank", "Blank", "Blank",           "Blank",       "Blank",
    "Blank",        "Blank",    "Blank",           "Blank"};
} // namespace

int32_t BvEditorPalette::EntryAt(int32_t column, int32_t row)
{
    // The 2 skips entries 18 and 19: column 1, row 0 gives 18 + 0 + 2 = 20. Column 4, row 17 gives
    // 91, past the last entry, so it becomes 0.
    const int32_t entry = Rows * column + row + (column != 0 ? 2 : 0);
    return entry > LastEntry ? 0 : entry;
}

BvTileCode BvEditorPalette::TileCode(int32_t entry, int32_t blockSprites)
{
    if (entry <= 0 || entry > LastEntry) {
        return BvTile::Blank;
    }
    if (entry <= kLastSpecialEntry) {
        // Special codes count down from Start: entry 1 is Start itself, entry 10 is Start - 9.
        return BvTile::Start - (entry - StartEntry);
    }
    if (entry < FirstBlockEntry) {
        return BvTile::Blank;
    }
    // Block k (1 .. blockSprites - 1) sits at entry 19 + k, the decorations follow.
    const int32_t block = entry - (FirstBlockEntry - 1);
    // With 30 block sprites, entry 48 is block 29 and entry 49 the first decoration.
    if (block < blockSprites) {
        return block;
    }
    return BvTile::FirstDecoration + (block - blockSprites);
}

std::vector<std::string> BvEditorPalette::Names(int32_t blockSprites, int32_t decorationSprites)
{
    std::vector<std::string> names(std::begin(kFixedNames), std::end(kFixedNames));
    // One fewer than the sprites, as the first is the empty cell; this keeps each name's index
    // equal to its entry.
    names.insert(names.end(), static_cast<size_t>(std::max(blockSprites - 1, 0)), "Default Block");
    names.insert(names.end(), static_cast<size_t>(std::max(decorationSprites, 0)), "Decoration");
    return names;
}

std::string BvEditorPalette::Name(const std::vector<std::string>& names, int32_t entry)
{
    // A negative entry wraps to a large unsigned value, so one comparison catches both ends. The
    // list must not be empty.
    const auto index = static_cast<uint32_t>(entry);
    return index < names.size() ? names[index] : names.front();
}
