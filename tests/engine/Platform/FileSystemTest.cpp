#include "Platform/FileSystem.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(FileSystem, ListsEntriesSortedBytewise)
{
    testenv::ScopedFolder folder("list");
    for (const char* name : {"b.map", "B.map", "a", "_x", "10", "9"}) {
        testenv::WriteTextFile(folder.Path() / name, "");
    }
    fs::create_directory(folder.Path() / "Tour");
    std::vector<std::string> names;
    for (const auto& entry : platform::ListDirectory(folder.Path().string())) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.isDirectory, entry.name == "Tour");
    }
    const std::vector<std::string> expected = {"10", "9", "B.map", "Tour", "_x", "a", "b.map"};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(platform::ListDirectory((folder.Path() / "missing").string()).empty());
}

TEST(FileSystem, ReadingACappedFileRefusesOneByteMore)
{
    testenv::ScopedFolder folder("read");
    const fs::path file = folder.Path() / "big";
    testenv::WriteTextFile(file, std::string(70000, 'x'));
    std::string contents = "old";
    EXPECT_TRUE(platform::ReadWholeFile(file.string(), contents, 70000));
    EXPECT_EQ(contents.size(), 70000u);
    EXPECT_FALSE(platform::ReadWholeFile(file.string(), contents, 69999));
    EXPECT_TRUE(contents.empty());
    EXPECT_FALSE(platform::ReadWholeFile(folder.Path().string(), contents));
}

TEST(FileSystem, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    testenv::ScopedFolder folder("write");
    const fs::path file = folder.Path() / "options.dat";
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "first", 0600));
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "second", 0600));
    EXPECT_EQ(testenv::ReadTextFile(file), "second");
    EXPECT_TRUE(testenv::TemporariesIn(folder.Path()).empty());
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(platform::WriteFileAtomically((folder.Path() / "no" / "such").string(), "x"));
}

TEST(FileSystem, AtomicWriteFollowsNoPlantedLink)
{
    testenv::ScopedFolder folder("planted");
    testenv::ScopedFolder outside("outside");
    const fs::path canary = outside.Path() / "canary";
    testenv::WriteTextFile(canary, "untouched");
    const fs::path file = folder.Path() / "A.map";
    fs::create_symlink(canary, folder.Path() / "A.map.tmp");
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "level"));
    EXPECT_EQ(testenv::ReadTextFile(canary), "untouched");
    EXPECT_EQ(testenv::ReadTextFile(file), "level");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(testenv::TemporariesIn(folder.Path()), std::vector<std::string>{"A.map.tmp"}); // the planted one
}

TEST(FileSystem, MoveNeverReplacesAnExistingTarget)
{
    testenv::ScopedFolder folder("move");
    const fs::path a = folder.Path() / "a.map", b = folder.Path() / "b.map";
    testenv::WriteTextFile(a, "A");
    testenv::WriteTextFile(b, "B");
    EXPECT_FALSE(platform::MoveWithoutReplacing(a.string(), b.string()));
    EXPECT_EQ(testenv::ReadTextFile(b), "B");
    const fs::path c = folder.Path() / "c.map";
    EXPECT_TRUE(platform::MoveWithoutReplacing(a.string(), c.string()));
    EXPECT_EQ(testenv::ReadTextFile(c), "A");
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(platform::MoveWithoutReplacing(a.string(), (folder.Path() / "d").string()));
}
