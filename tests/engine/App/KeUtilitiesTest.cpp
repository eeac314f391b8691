/*
 * Checks the helper functions for splitting and parsing text, escaped printing, rounding, time and
 * user folders. Most of the text and number tests walk a table of inputs and expected results. The
 * folder tests work on real files under the temporary data home that the test program sets up, and
 * those for DeleteDirectoryTree look at what is left on disk afterwards.
 */
#include "App/KeUtilities.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(SplitString, Cases)
{
    struct Case {
        std::string text, delimiter;
        std::vector<std::string> parts;
    };
    // A text with n delimiters gives n + 1 parts, empty ones included: "a;;" gives "a", "" and "".
    // A delimiter of two characters matches only as a whole, so the single colon in "b:c" stays.
    const Case cases[] = {
        {"", ";", {""}},        {"abc", ";", {"abc"}},          {"a;;", ";", {"a", "", ""}},
        {";a", ";", {"", "a"}}, {"a::b:c", "::", {"a", "b:c"}}, {"x.y.z", ".", {"x", "y", "z"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitString(c.text, c.delimiter), c.parts) << "text: " << c.text;
    }
}

TEST(LeadingInteger, Cases)
{
    struct Case {
        std::string text;
        bool digits;
        int64_t value;
    };
    // Leading spaces are skipped but a tab is not, and a sign must touch its digits. Numbers
    // beyond 64 bits stop at the nearest limit.
    const Case cases[] = {
        {"950.000000", true, 950},
        {"  -12abc", true, -12},
        {"+7", true, 7},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"x5", false, 0},
        {"\t5", false, 0},
        {"- 5", false, 0},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"-99999999999999999999999", true, INT64_MIN},
    };
    for (const Case& c : cases) {
        // Starting from 1 shows that value is set to 0 even when there are no digits.
        int64_t value = 1;
        EXPECT_EQ(LeadingInteger(c.text, value), c.digits) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(PrintEscaped, Cases)
{
    struct Case {
        std::string bytes;
        bool questionMarks;
        std::string printed;
    };
    // The explicit length 3 keeps the zero byte, which would otherwise end the literal after "A".
    const Case cases[] = {
        {std::string("A\0\n", 3), true, "A\\0\\n"},
        {"\x7f", true, "?"},
        {"\x7f", false, "\\x7f"},
        {"\xff~ ", false, "\\xff~ "},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        PrintEscaped(static_cast<int32_t>(c.bytes.size()), c.questionMarks, c.bytes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST(PrintEscaped, PrintsOnlyTheFirstCountBytes)
{
    testing::internal::CaptureStdout();
    PrintEscaped(2, true, "abcd");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab");
}

TEST(RoundToInt, HalfRoundsUpAndTruncatesTowardZero)
{
    // The results match adding 0.5 and cutting off the fraction: 2.5 gives 3.0 and so 3, -0.7
    // gives -0.2 and so 0, -1.6 gives -1.1 and so -1.
    const std::pair<float, int32_t> cases[] = {
        {1.49f, 1}, {1.5f, 2}, {2.5f, 3}, {-0.5f, 0}, {-0.7f, 0}, {-1.6f, -1}, {0.0f, 0},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(RoundToInt(x), expected) << x;
    }
}

TEST(GetMilliseconds, FollowsTheManualClockAndNeverDecreasesOtherwise)
{
    {
        testenv::ManualClock clock(5000);
        EXPECT_EQ(GetMilliseconds(), 5000u);
        clock.Advance(250);
        EXPECT_EQ(GetMilliseconds(), 5250u);
    }
    // The manual clock ended with the block above. Equal readings are fine, since many calls fit
    // into one millisecond.
    uint64_t last = GetMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = GetMilliseconds();
        EXPECT_GE(now, last);
        last = now;
    }
}

TEST(UserFolders, UserDataPathLivesInTheTestsDataHome)
{
    // The variable must be set, because a string cannot be built from a null pointer; the
    // program's main does so before the tests run.
    const std::string home = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(GetAppDataPath(), home);
    EXPECT_EQ(GetUserDataPath(), home + "/Blinkvale/");
}

TEST(UserFolders, DirectoryExistsIsFalseForFilesAndMissingPaths)
{
    testenv::ScopedFolder folder("dirs");
    testenv::WriteTextFile(folder.Path() / "file.txt", "x");
    EXPECT_TRUE(DirectoryExists(folder.Path().string()));
    EXPECT_FALSE(DirectoryExists((folder.Path() / "file.txt").string()));
    EXPECT_FALSE(DirectoryExists((folder.Path() / "missing").string()));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST(DeleteDirectoryTree, DeletesAFolderInsideTheUserDataFolder)
{
    const fs::path cache = testenv::UserDataFolder() / "Cache";
    testenv::WriteTextFile(cache / "sub" / "level.map", "data");
    DeleteDirectoryTree(cache.string());
    EXPECT_FALSE(fs::exists(cache));
    DeleteDirectoryTree(cache.string()); // missing: nothing happens
}

TEST(DeleteDirectoryTree, RefusesPathsOutsideTheUserDataFolder)
{
    testenv::ScopedFolder outside("outside");
    testenv::WriteTextFile(outside.Path() / "keep.txt", "keep");
    const fs::path user = testenv::UserDataFolder();
    fs::create_directories(user);
    testenv::WriteTextFile(user / "options.dat", "keep");

    // The last path with ".." begins inside the user folder but leads to its parent, so a
    // comparison of the leading text alone would let it through. The user folder itself is refused
    // too.
    const std::string refused[] = {
        "",  outside.Path().string(), user.string(), (user / "..").string(), (user / "Cache" / ".." / "..").string(),
        "/",
    };
    for (const std::string& path : refused) {
        DeleteDirectoryTree(path);
    }
    EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
    EXPECT_TRUE(fs::exists(user / "options.dat"));
}

TEST(DeleteDirectoryTree, RefusesASymbolicLinkThatLeadsOutside)
{
    testenv::ScopedFolder outside("linked");
    testenv::WriteTextFile(outside.Path() / "keep.txt", "keep");
    const fs::path user = testenv::UserDataFolder();
    fs::create_directories(user);
    const fs::path link = user / "Link";
    // A link left by an interrupted run would make the creation below throw; removing a missing
    // one does nothing.
    fs::remove(link);
    fs::create_directory_symlink(outside.Path(), link);
    DeleteDirectoryTree(link.string());
    EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
    // Removes the link itself and leaves its target alone.
    fs::remove(link);
}
