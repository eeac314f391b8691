/*
 * Pins down how palette entries map to tile codes and names, and how palette cells map to entries.
 * Entries 0 to 19 are special tiles or blanks, blocks follow from 20, and decorations follow the
 * blocks.
 */
#include "Editor/BvEditorPalette.h"

#include <gtest/gtest.h>

namespace {
constexpr int32_t kBlocks = 6;
constexpr int32_t kDecorations = 4;
} // namespace

TEST(BvEditorPalette, EntriesGiveTheirTileCodesAndNames)
{
    const std::vector<std::string> names = BvEditorPalette::Names(kBlocks, kDecorations);
    // 20 fixed entries, 5 blocks (one fewer than kBlocks) and 4 decorations make 29.
    ASSERT_EQ(names.size(), 29u);
    struct Case {
        int32_t entry;
        BvTileCode code;
        const char* name;
    };
    // Entries 1 to 10 count down from 255, so 10 gives 246. Decorations start at 25 with code 150;
    // entry 90 still gives 150 + 65 = 215, though it has no name.
    const Case cases[] = {
        {0, 0, "Blank"},         {1, 255, "Start"},       {2, 254, "Finish"},       {10, 246, "Disco Confusion"},
        {11, 0, "Blank"},        {19, 0, "Blank"},        {20, 1, "Default Block"}, {24, 5, "Default Block"},
        {25, 150, "Decoration"}, {28, 153, "Decoration"}, {29, 154, "Blank"},       {90, 215, "Blank"},
        {-1, 0, "Blank"},        {91, 0, "Blank"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BvEditorPalette::TileCode(c.entry, kBlocks), c.code) << "entry " << c.entry;
        EXPECT_EQ(BvEditorPalette::Name(names, c.entry), c.name) << "entry " << c.entry;
    }
}

TEST(BvEditorPalette, CellsCountColumnsFromTheRightAndSkipEntries18And19)
{
    struct Case {
        int32_t column;
        int32_t row;
        int32_t entry;
    };
    // A column has 18 rows. From column 1 on, the entry is column * 18 + row + 2: cell (4, 16)
    // gives 90, and (4, 17) would give 91, which is past the end and becomes 0.
    const Case cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 17, 17}, {1, 0, 20}, {1, 1, 21}, {4, 16, 90}, {4, 17, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BvEditorPalette::EntryAt(c.column, c.row), c.entry) << c.column << ", " << c.row;
    }
}
