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

TEST(FileSystem, AFileThatCouldNotBeReadIsKeptBesideByTheWriteThatReplacesIt)
{
    testenv::ScopedFolder folder("unreadable");
    const fs::path file = folder.Path() / "Tutorial.dat";
    const fs::path kept = folder.Path() / "Tutorial.dat.unreadable";
    testenv::WriteTextFile(file, "best times, too many");
    testenv::WriteTextFile(kept, "an older copy");
    std::string contents;
    testing::internal::CaptureStdout();
    EXPECT_EQ(platform::ReadUserFile(file.string(), contents, 10), platform::ReadOutcome::TooLarge);
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "new times"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not read: " + file.string() + " holds more than 10 bytes.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Kept " + file.string() + ", which could not be read, as " + kept.string()), std::string::npos)
        << log;
    EXPECT_EQ(testenv::ReadTextFile(file), "new times");
    EXPECT_EQ(testenv::ReadTextFile(kept), "best times, too many");

    // Once replaced, or once read, it is an ordinary file again.
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "later times"));
    EXPECT_EQ(testenv::ReadTextFile(kept), "best times, too many");
    platform::MarkUnreadable(file.string());
    EXPECT_EQ(platform::ReadUserFile(file.string(), contents, 100), platform::ReadOutcome::Read);
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "more times"));
    EXPECT_EQ(testenv::ReadTextFile(kept), "best times, too many");

    platform::MarkUnreadable(file.string());
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "damaged"));
    EXPECT_EQ(testenv::ReadTextFile(kept), "more times") << "the older copy is replaced";
    EXPECT_EQ(platform::ReadUserFile((folder.Path() / "none").string(), contents, 10), platform::ReadOutcome::Missing);
    EXPECT_EQ(platform::ReadUserFile(folder.Path().string(), contents, 10), platform::ReadOutcome::Failed);
}

TEST(FileSystem, TemporariesOfAtomicWritesAreToldByTheirName)
{
    for (const char* name : {"tours.dat.a1B2c3.tmp", "A.map.XXXXXX.tmp", "options.dat.000000.tmp"}) {
        EXPECT_TRUE(platform::IsAtomicWriteTemporary(name)) << name;
    }
    for (const char* name : {"notes.tmp", "A.map.a1B2c.tmp", "A.map_a1B2c3.tmp", "A.map.a1-2c3.tmp",
                             "A.map.a1B2c3.tmp.map", ".a1B2c3.tmp", "A.map.a1B2c3"}) {
        EXPECT_FALSE(platform::IsAtomicWriteTemporary(name)) << name;
    }
}
