#include "Environment/CoreEnvironmentManager/BvFileNames.h"

#include <gtest/gtest.h>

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
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(FileStemOf(name), expected) << name;
    }
}

TEST(BvFileNames, FolderNamesAndPathsFromFilesAreChecked)
{
    for (const char* good : {"Downloads", "IceCave", "a..b", "..x"}) {
        EXPECT_TRUE(IsSafeFolderName(good)) << good;
    }
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/"}) {
        EXPECT_FALSE(IsSafeFolderName(bad)) << bad;
    }
    EXPECT_TRUE(IsPlainRelativePath("Cache/12/Cave.map"));
    for (const char* bad : {"", "/Cache/x", "Cache/../x", "Cache//x", "Cache/./x", "Cache\\x"}) {
        EXPECT_FALSE(IsPlainRelativePath(bad)) << bad;
    }
    EXPECT_EQ(ScoreFileOf("Cave.map"), "Cave.dat");
    EXPECT_EQ(ScoreFileOf("v1.5.map"), "v1.5.dat");
}
