/*
 * Checks how BvTourFile turns the lines of a tour file into an entry with its level list, and back
 * into lines.
 */
#include "Environment/CoreEnvironmentManager/BvTourFile.h"

#include <gtest/gtest.h>

TEST(BvTourFile, LevelLinesAddUpAndKeepEmptyEntries)
{
    // Both level lines are split at their commas and joined in order: two names, then three with
    // the empty one in the middle, give five entries.
    const BvTourFile tour =
        BvTourFile::Parse({"o1", "nIce Cave", "l1", "e0", "a0", "u99", "A.map,B.map", "C.map,,D.map"});
    EXPECT_TRUE(tour.entry.fixed);
    EXPECT_EQ(tour.entry.name, "Ice Cave");
    EXPECT_TRUE(tour.entry.locked);
    EXPECT_FALSE(tour.entry.editable);
    EXPECT_FALSE(tour.entry.autoAdd);
    EXPECT_EQ(tour.entry.tourId, "99");
    const std::vector<std::string> levels = {"A.map", "B.map", "C.map", "", "D.map"};
    EXPECT_EQ(tour.levels, levels);

    const BvTourFile defaults = BvTourFile::Parse({"nOnly A Name"});
    EXPECT_FALSE(defaults.entry.fixed);
    EXPECT_TRUE(defaults.entry.editable);
    EXPECT_TRUE(defaults.entry.autoAdd);
    EXPECT_TRUE(defaults.levels.empty());
}

TEST(BvTourFile, WrittenLinesEndWithTheLevelLineAndReadBack)
{
    BvTourFile tour;
    tour.entry.name = "Downloads";
    tour.entry.fixed = true;
    tour.entry.tourId = "5";
    tour.levels = {"A.map", "B.map"};
    const std::vector<std::string> expected = {"o1", "nDownloads", "l0", "e1", "a1", "u5", "A.map,B.map"};
    EXPECT_EQ(tour.Lines(), expected);
    const BvTourFile read = BvTourFile::Parse(tour.Lines());
    EXPECT_EQ(read.levels, tour.levels);
    EXPECT_TRUE(read.entry.fixed);

    // Without levels the last line is still written, as an empty string, so the level line keeps
    // its place at the end.
    tour.levels.clear();
    EXPECT_EQ(tour.Lines().back(), "");
    EXPECT_TRUE(BvTourFile::Parse({"o0", "nX"}).levels.empty());
}
