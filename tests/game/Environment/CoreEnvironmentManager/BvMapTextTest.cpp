/*
 * Checks the text layer of the data files: ReadDataLines splits contents into lines, and
 * FormatDataLines writes lines back behind the marker. The first test scrambles its lines by hand,
 * so it checks reading without the writer; the later ones feed the writer's output back to the
 * reader.
 */
#include "Environment/CoreEnvironmentManager/BvMapText.h"

#include "App/KeScrambler.h"

#include <gtest/gtest.h>

namespace {
std::string Scrambled(const std::string& text)
{
    // Each line is scrambled on its own, with the count starting at zero again.
    int32_t count = 0;
    return ScrambleText(kDataFileScrambleLevel, count, text);
}
} // namespace

TEST(BvMapText, LinesBeforeTheMarkerArePlainAndLinesAfterItAreDescrambled)
{
    const std::string contents = "plain one\r\n" + std::string(BvMapMarker) + "\n" + Scrambled("n Secret") + "\r\n" +
                                 "\r\n" + Scrambled("last, no line end");
    const std::vector<std::string> expected = {"plain one", "n Secret", "", "last, no line end"};
    EXPECT_EQ(ReadDataLines(contents), expected);
    // A file without the marker is plain throughout, with either line end.
    const std::vector<std::string> plain = {"i32", "nCave", "1,2,"};
    EXPECT_EQ(ReadDataLines("i32\nnCave\r\n1,2,\n"), plain);
    EXPECT_TRUE(ReadDataLines("").empty());
}

TEST(BvMapText, BytesBelow0x20AreDroppedSoThatALineReadsTheSameAfterItIsWritten)
{
    // The length 20 is given because the text holds a zero byte, which would otherwise end it
    // after the first line. The literal is split because \x1b2 would be read as one hex escape.
    const std::vector<std::string> read = ReadDataLines(std::string("nIce\x01 Ca\tve\r\n\0u1\x1b"
                                                                    "2\r\n",
                                                                    20));
    const std::vector<std::string> expected = {"nIce Cave", "u12"};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(ReadDataLines(FormatDataLines(read, true)), expected);
}

TEST(BvMapText, WrittenFilesStartWithTheMarkerAndReadBackLineForLine)
{
    const std::vector<std::string> lines = {"nMy Tour", "", "a.map,b.map"};
    const std::string ended = FormatDataLines(lines, true);
    const std::string open = FormatDataLines(lines, false);
    EXPECT_EQ(ended.rfind(std::string(BvMapMarker) + "\r\n", 0), 0u);
    EXPECT_EQ(ended.substr(ended.size() - 2), "\r\n");
    EXPECT_NE(open.substr(open.size() - 2), "\r\n");
    EXPECT_EQ(ended.find("My Tour"), std::string::npos);
    EXPECT_EQ(ReadDataLines(ended), lines);
    EXPECT_EQ(ReadDataLines(open), lines);
    // Even with no lines and no final line end asked for, the marker's own line is ended.
    EXPECT_EQ(FormatDataLines({}, false), std::string(BvMapMarker) + "\r\n");
}
