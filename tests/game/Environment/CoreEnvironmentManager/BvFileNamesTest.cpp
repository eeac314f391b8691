/*
 * Pins down how a typed name becomes a file name and which names found in files are accepted.
 * Names are rewritten by the first two rules, while the checks for folders, level files and
 * relative paths only answer yes or no and change nothing. The tables hold the awkward input:
 * separators, dots, control characters, zero bytes and bytes outside ASCII.
 */
#include "Environment/CoreEnvironmentManager/BvFileNames.h"

#include <gtest/gtest.h>

// Only spaces separate words, so "x-ray" keeps its small r. The rest of a word is made lower case,
// as in ICE, which becomes Ice. Bytes outside ASCII pass through unchanged, and the t behind one
// is not a word's first character, so it stays small.
TEST(BvFileNames, TheNameRuleCapitalisesAndJoinsWords)
{
    const std::pair<std::string, std::string> cases[] = {
        {"my first level", "MyFirstLevel"},
        {"ICE CAVE", "IceCave"},
        {"x-ray  run", "X-rayRun"},
        {" lead and trail ", "LeadAndTrail"},
        {"v1.5", "V1.5"},
        {"\xe9t\xc9 ok", "\xe9t\xc9Ok"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(ApplyNameRule(name), expected) << name;
    }
}

// Unusable characters go before the words are capitalised: with \xe9 removed, the t after it
// starts the word and becomes T. Dots are dropped at the start but kept inside, and a name with
// nothing usable left gives an empty stem.
TEST(BvFileNames, StemsNeverLeaveTheirFolderAndNeverStartLikeAKey)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Cave", "Cave"},
        {"ice cave", "IceCave"},
        {"v1.5", "V1.5"},
        {"../../etc/passwd", "Etcpasswd"},
        {"..\\..\\Windows", "Windows"},
        {"/absolute", "Absolute"},
        {"C:drive,list", "Cdrivelist"},
        {"a\x01"
         "b\tc\x7f",
         "Abc"},
        {"...", ""},
        {" . .hidden file", "HiddenFile"},
        {"./.", ""},
        {"a . b", "A.B"},
        {std::string(100, 'a'), "A" + std::string(BvFileStemLength - 1, 'a')},
        // Bytes that are not text of a file name: a name line of a damaged
        // or foreign file, or an accented letter of a pasted name.
        {"\xff\xfe"
         "Cave\x80 \xe9t\xc9",
         "CaveT"},
        {"\x80\x81\xfe\xff", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(FileStemOf(name), expected) << name;
    }
}

TEST(BvFileNames, FolderNamesAndPathsFromFilesAreChecked)
{
    using namespace std::string_literals;
    for (const char* good : {"Downloads", "IceCave", "a..b", "..x"}) {
        EXPECT_TRUE(IsSafeFolderName(good)) << good;
    }
    // The s suffix keeps the zero byte as part of the string; as a plain literal, "T\0x" would end
    // after the T and pass as a good name.
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../x", "a/b", "a\\b", "/", "\0"s, "T\0x"s}) {
        EXPECT_FALSE(IsSafeFolderName(bad)) << bad;
    }
    for (const char* good : {"A.map", "Wait....map", "Dr.Who.map", "..x.map"}) {
        EXPECT_TRUE(IsPlainLevelFileName(good)) << good;
    }
    const std::vector<std::string> notLevels = {".map",      "A.dat",     "tour.dat", "A.map.tmp",
                                                "../A.map",  "Sub/A.map", "a\\A.map", "A\0.map"s,
                                                "A\x01.map", "A\x7F.map", "A.MAP",    ""};
    for (const std::string& bad : notLevels) {
        EXPECT_FALSE(IsPlainLevelFileName(bad)) << bad;
    }
    EXPECT_TRUE(IsPlainRelativePath("Cache/12/Cave.map"));
    const std::vector<std::string> notPlain = {"",          "/Cache/x", "Cache/../x", "Cache//x",
                                               "Cache/./x", "Cache\\x", "Cache/x\0y"s};
    for (const std::string& bad : notPlain) {
        EXPECT_FALSE(IsPlainRelativePath(bad)) << bad;
    }
    // Only the last extension is exchanged, so the dot inside v1.5 survives.
    EXPECT_EQ(ScoreFileOf("Cave.map"), "Cave.dat");
    EXPECT_EQ(ScoreFileOf("v1.5.map"), "v1.5.dat");
}
