/*
 * Checks the text form of a level: lines that start with a key letter carry the settings, and the
 * other lines are columns of the tile grid, counted in the order they appear. Parse has to cope
 * with missing, damaged and oversized input by falling back to defaults or blank cells. What
 * Lines() writes must come back through Parse, apart from a name that is too long.
 */
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"

#include "App/KeUtilities.h"

#include <gtest/gtest.h>

namespace {
// The text must end in a newline: the last piece, which is what follows that newline, is thrown
// away. Without it a real line would be lost.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines = SplitString(text, "\n");
    lines.pop_back();
    return lines;
}

// One grid line for an empty column: twenty cells, each followed by a comma, the last one
// included.
std::string BlankColumn()
{
    std::string column;
    for (int i = 0; i < 20; ++i) {
        column += "0,";
    }
    return column;
}
} // namespace

// Keyed lines do not count as columns. The blank column is therefore x = 0 and "3,0,5," is x = 1,
// with 3 at y = 0 and 5 at y = 2. The name is cut to its first 15 characters.
TEST(BvLevelFile, ReadsKeyedLinesInAnyOrderAroundTheGrid)
{
    const BvLevelFile level = BvLevelFile::Parse(
        Lines("o1\nnA Name Of Twenty Chr\ni32\n" + BlankColumn() + "\n3,0,5,\nu4711\nl1\ne0\ntT9\n"));
    EXPECT_EQ(level.blockSize, 32);
    EXPECT_EQ(level.name, "A Name Of Twent");
    EXPECT_EQ(level.levelId, "4711");
    EXPECT_TRUE(level.locked);
    EXPECT_FALSE(level.editable);
    EXPECT_TRUE(level.hasTourId);
    EXPECT_EQ(level.tourId, "T9");
    EXPECT_EQ(level.grid.Get(1, 0), 3);
    EXPECT_EQ(level.grid.Get(1, 2), 5);
    EXPECT_EQ(level.grid.Get(0, 0), 0);

    // Values that are not understood fall back: block size 16 gives 64, and "lyes" does not lock
    // the level.
    const BvLevelFile bare = BvLevelFile::Parse(Lines("i16\nlyes\n"));
    EXPECT_EQ(bare.blockSize, 64);
    EXPECT_FALSE(bare.hasName);
    EXPECT_FALSE(bare.locked);
    EXPECT_TRUE(bare.editable);
}

TEST(BvLevelFile, PiecesThatAreNotTileCodesLeaveTheirCellsBlank)
{
    const std::vector<std::pair<std::string, int32_t>> pieces = {
        {"7", 7},          {"007", 7}, {"255", 255}, {"0", 0}, {"256", 0}, {"-1", 0},
        {"abc", 0},        {"3x", 0},  {" 5", 0},    {"", 0},  {"+5", 0},  {"99999999999999999999", 0},
        {"2147483648", 0},
    };
    std::string line;
    for (const auto& [piece, code] : pieces) {
        line += piece + ",";
    }
    // All pieces go into one line, so the place of a piece is its row. A bad piece must still use
    // up its row, otherwise every later code would move up by one.
    const BvLevelFile level = BvLevelFile::Parse({line});
    for (size_t y = 0; y < pieces.size(); ++y) {
        EXPECT_EQ(level.grid.Get(0, static_cast<int32_t>(y)), pieces[y].second) << "piece '" << pieces[y].first << "'";
    }
}

TEST(BvLevelFile, AnOversizedGridIsCutToTwentyByTwenty)
{
    std::vector<std::string> lines = {"nHuge"};
    for (int x = 0; x < 40; ++x) {
        std::string column;
        for (int y = 0; y < 40; ++y) {
            // Cells outside the twenty by twenty corner hold 200, so a surplus cell that wrapped
            // into the grid would show at once.
            column += std::to_string(x < 20 && y < 20 ? x + 1 : 200) + ",";
        }
        lines.push_back(column + "trailing text");
    }
    // Twenty surplus columns come before this line. It must still be read as a key, and it
    // replaces the earlier name.
    lines.push_back("nStill Read");
    const BvLevelFile level = BvLevelFile::Parse(lines);
    for (int32_t x = 0; x < 20; ++x) {
        for (int32_t y = 0; y < 20; ++y) {
            ASSERT_EQ(level.grid.Get(x, y), x + 1) << x << "," << y;
        }
    }
    EXPECT_EQ(level.name, "Still Read");
}

TEST(BvLevelFile, ShortGridLinesAndTheLastStartCount)
{
    // An empty line and one without a comma take a column and set nothing;
    // text after the last comma is not a piece.
    const BvLevelFile level = BvLevelFile::Parse({"", "9", "1,255,4", "0,0,0,255,", "255,"});
    // The five lines are columns 0 to 4, so "1,255,4" is column 2 and its 4 is dropped. Starts
    // stand at 2,1 then 3,3 then 4,0, and the last one read wins.
    EXPECT_EQ(level.grid.Get(1, 0), 0);
    EXPECT_EQ(level.grid.Get(2, 0), 1);
    EXPECT_EQ(level.grid.Get(2, 2), 0);
    EXPECT_TRUE(level.hasStart);
    EXPECT_EQ(level.startX, 4);
    EXPECT_EQ(level.startY, 0);
    // Within one column the later row wins as well: 2, not 0.
    const BvLevelFile sameColumn = BvLevelFile::Parse({"255,0,255,"});
    EXPECT_EQ(sameColumn.startY, 2);
}

TEST(BvLevelFile, WrittenLinesReadBackTheSame)
{
    BvLevelFile level;
    level.blockSize = 32;
    level.name = "Twenty Characters!!";
    level.levelId = "123456";
    level.locked = true;
    level.tourId = "42";
    level.grid.Set(19, 19, 251);
    level.grid.Set(0, 5, 149);
    const std::vector<std::string> lines = level.Lines();
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "i32");
    EXPECT_EQ(lines[7], BlankColumn());
    EXPECT_EQ(lines[25].substr(lines[25].size() - 5), ",251,");

    const BvLevelFile read = BvLevelFile::Parse(lines);
    EXPECT_EQ(read.blockSize, 32);
    EXPECT_EQ(read.name, "Twenty Characte");
    EXPECT_EQ(read.levelId, "123456");
    EXPECT_TRUE(read.locked);
    EXPECT_TRUE(read.editable);
    EXPECT_EQ(read.tourId, "42");
    EXPECT_EQ(read.grid.Get(19, 19), 251);
    EXPECT_EQ(read.grid.Get(0, 5), 149);
}
