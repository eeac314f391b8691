/*
 * Checks the file layer on real files in scratch folders: listing, capped reads, atomic writes,
 * moves and copies. Reads and writes are linked by a mark kept for each path: a user file that
 * could not be read is marked, and the next atomic write to it first keeps the old entry under a
 * free ".unreadable" name. Several tests therefore depend on the order of their reads and writes,
 * and capture standard output to see what was reported.
 */
#include "Platform/FileSystem.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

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
    // Order follows byte values: digits, capitals, underscore, small letters. "10" precedes "9"
    // because '1' is less than '9', and the folder is sorted among the files.
    const std::vector<std::string> expected = {"10", "9", "B.map", "Tour", "_x", "a", "b.map"};
    EXPECT_EQ(names, expected);
    // A missing folder lists as empty, so callers cannot tell it from an empty one by the result.
    EXPECT_TRUE(platform::ListDirectory((folder.Path() / "missing").string()).empty());
}

TEST(FileSystem, ReadingACappedFileRefusesOneByteMore)
{
    testenv::ScopedFolder folder("read");
    const fs::path file = folder.Path() / "big";
    testenv::WriteTextFile(file, std::string(70000, 'x'));
    // Starts with text in it to show that a read replaces the string: the size must be 70000, not
    // 70003.
    std::string contents = "old";
    EXPECT_TRUE(platform::ReadWholeFile(file.string(), contents, 70000));
    EXPECT_EQ(contents.size(), 70000u);
    EXPECT_FALSE(platform::ReadWholeFile(file.string(), contents, 69999));
    // The refused read also clears what the successful one left, so no caller goes on with stale
    // contents.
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
    // The mask drops the file type bits of st_mode and leaves the permissions, which must be those
    // passed to the write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The folder "no" does not exist, and a write does not create it.
    EXPECT_FALSE(platform::WriteFileAtomically((folder.Path() / "no" / "such").string(), "x"));
}

TEST(FileSystem, AtomicWriteFollowsNoPlantedLink)
{
    testenv::ScopedFolder folder("planted");
    testenv::ScopedFolder outside("outside");
    const fs::path canary = outside.Path() / "canary";
    testenv::WriteTextFile(canary, "untouched");
    const fs::path file = folder.Path() / "A.map";
    // A writer using the fixed name "A.map.tmp" would open this link and overwrite the canary
    // outside the folder.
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
    // Moving a here also shows that the refused move left it in place.
    EXPECT_TRUE(platform::MoveWithoutReplacing(a.string(), c.string()));
    EXPECT_EQ(testenv::ReadTextFile(c), "A");
    EXPECT_FALSE(fs::exists(a));
    // By now a.map is gone, so this move fails for want of a source, although its target is free.
    EXPECT_FALSE(platform::MoveWithoutReplacing(a.string(), (folder.Path() / "d").string()));
}

TEST(FileSystem, AFileThatCouldNotBeReadIsKeptBesideByTheWriteThatReplacesIt)
{
    testenv::ScopedFolder folder("unreadable");
    const fs::path file = folder.Path() / "Tutorial.dat";
    const fs::path kept = folder.Path() / "Tutorial.dat.unreadable";
    testenv::WriteTextFile(file, "best times, too many");
    std::string contents;
    // Capturing starts before the read because two steps report: the read says why it refused, the
    // write where it kept the old file.
    testing::internal::CaptureStdout();
    // The file holds 20 bytes against a cap of 10. This outcome also marks the path, which makes
    // the next write keep the file.
    EXPECT_EQ(platform::ReadUserFile(file.string(), contents, 10), platform::ReadOutcome::TooLarge);
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "new times"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not read: " + file.string() + " holds more than 10 bytes.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Kept " + file.string() + ", which could not be read, as " + kept.string() + ".\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(testenv::ReadTextFile(file), "new times");
    EXPECT_EQ(testenv::ReadTextFile(kept), "best times, too many");

    // Once replaced, or once read, it is an ordinary file again.
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "later times"));
    // Sets the mark by hand. The read after it succeeds, 11 bytes under a cap of 100, and so takes
    // the mark away again.
    platform::MarkUnreadable(file.string());
    EXPECT_EQ(platform::ReadUserFile(file.string(), contents, 100), platform::ReadOutcome::Read);
    ASSERT_TRUE(platform::WriteFileAtomically(file.string(), "more times"));
    EXPECT_EQ(testenv::ReadTextFile(kept), "best times, too many");
    EXPECT_EQ(platform::ReadUserFile((folder.Path() / "none").string(), contents, 10), platform::ReadOutcome::Missing);
    // Something is there but is no regular file, which counts as Failed and not as Missing.
    EXPECT_EQ(platform::ReadUserFile(folder.Path().string(), contents, 10), platform::ReadOutcome::Failed);
}

// The first copy may be the one that still holds the real best times: a later
// one takes the next free number, and none is ever replaced.
TEST(FileSystem, AnEarlierKeptCopyIsNeverReplaced)
{
    testenv::ScopedFolder folder("kept");
    const std::string file = (folder.Path() / "Cave.dat").string();
    testenv::WriteTextFile(file + ".unreadable", "the first copy");
    testenv::WriteTextFile(file + ".3.unreadable", "a copy after a gap");
    // The first copy has no number and the next would be 2. Round one takes 2; round two finds 2
    // and 3 taken and goes on to 4.
    const std::vector<std::string> expected = {file + ".2.unreadable", file + ".4.unreadable"};
    for (size_t damaged = 0; damaged < expected.size(); ++damaged) {
        testenv::WriteTextFile(file, "damaged " + std::to_string(damaged));
        platform::MarkUnreadable(file);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(platform::WriteFileAtomically(file, "new"));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log, "Kept " + file + ", which could not be read, as " + expected[damaged] + ".\n");
        EXPECT_EQ(testenv::ReadTextFile(expected[damaged]), "damaged " + std::to_string(damaged));
    }
    EXPECT_EQ(testenv::ReadTextFile(file + ".unreadable"), "the first copy");
    EXPECT_EQ(testenv::ReadTextFile(file + ".3.unreadable"), "a copy after a gap");

    // With every name taken, the damaged file stays and nothing replaces it.
    for (int number = 5; number <= 99; ++number) {
        testenv::WriteTextFile(file + "." + std::to_string(number) + ".unreadable", "");
    }
    testenv::WriteTextFile(file, "damaged last");
    platform::MarkUnreadable(file);
    testing::internal::CaptureStdout();
    // The write must fail here, since going on would destroy the only copy of the damaged
    // contents.
    EXPECT_FALSE(platform::WriteFileAtomically(file, "new"));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not replaced: " + file + " could not be read and could not be kept beside it"),
              std::string::npos)
        << log;
    EXPECT_EQ(testenv::ReadTextFile(file), "damaged last");
    EXPECT_FALSE(fs::exists(file + ".100.unreadable"));
    EXPECT_TRUE(testenv::TemporariesIn(folder.Path()).empty());
}

// A named pipe, a device or a folder in place of a user file is refused at
// once, never waited on, and kept aside by the write that replaces it.
TEST(FileSystem, OnlyRegularFilesAreReadAndTheRestIsKeptAside)
{
    testenv::ScopedFolder folder("special");
    const fs::path pipe = folder.Path() / "options.dat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A device that never runs out of bytes, reached through a link: the refusal must look at what
    // the link leads to.
    fs::create_symlink("/dev/zero", folder.Path() / "profile.dat");
    fs::create_directory(folder.Path() / "tour.dat");
    testenv::WriteTextFile(folder.Path() / "real", "text");
    fs::create_symlink(folder.Path() / "real", folder.Path() / "linked");
    for (const char* name : {"options.dat", "profile.dat", "tour.dat"}) {
        const std::string path = (folder.Path() / name).string();
        std::string contents;
        // Opening a pipe that has no writer can block forever, so the read runs on its own thread
        // and gets five seconds. The lambda holds path and contents by reference; read.get() below
        // ends the read before they go out of scope.
        auto read = std::async(std::launch::async, [&] { return platform::ReadUserFile(path, contents, 1 << 20); });
        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Lets a read that waits on the pipe end, so that the test can.
            close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << name << ": the read blocked";
        }
        EXPECT_EQ(read.get(), platform::ReadOutcome::Failed) << name;
        EXPECT_TRUE(contents.empty()) << name;
        ASSERT_TRUE(platform::WriteFileAtomically(path, "new")) << name;
        EXPECT_EQ(testenv::ReadTextFile(path), "new") << name;
        // symlink_status looks at the kept entry itself without following it, so the link to the
        // device is judged as a link.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".unreadable"))) << name;
    }
    EXPECT_TRUE(fs::is_fifo(folder.Path() / "options.dat.unreadable"));
    std::string contents;
    // Links as such are not refused: one that leads to a regular file is read through.
    EXPECT_TRUE(platform::ReadWholeFile((folder.Path() / "linked").string(), contents));
    EXPECT_EQ(contents, "text");
}

TEST(FileSystem, ACopyTakesTheCapOfARead)
{
    testenv::ScopedFolder folder("copy");
    const fs::path from = folder.Path() / "A.dat", to = folder.Path() / "B.dat";
    testenv::WriteTextFile(from, std::string(100, 'x'));
    // The cap is inclusive: 100 bytes fail at 99 and pass at 100. A refused copy must not leave an
    // empty or partial target.
    EXPECT_FALSE(platform::CopyFile(from.string(), to.string(), 99));
    EXPECT_FALSE(fs::exists(to));
    EXPECT_TRUE(platform::CopyFile(from.string(), to.string(), 100));
    EXPECT_EQ(testenv::ReadTextFile(to), std::string(100, 'x'));
}

TEST(FileSystem, TemporariesOfAtomicWritesAreToldByTheirName)
{
    // The pattern is a name, a dot, six letters or digits, then ".tmp".
    for (const char* name : {"tours.dat.a1B2c3.tmp", "A.map.XXXXXX.tmp", "options.dat.000000.tmp"}) {
        EXPECT_TRUE(platform::IsAtomicWriteTemporary(name)) << name;
    }
    // Each breaks one part of the pattern: no six characters, only five, an underscore for the
    // dot, a hyphen among the six, text after ".tmp", no name in front, no ".tmp".
    for (const char* name : {"notes.tmp", "A.map.a1B2c.tmp", "A.map_a1B2c3.tmp", "A.map.a1-2c3.tmp",
                             "A.map.a1B2c3.tmp.map", ".a1B2c3.tmp", "A.map.a1B2c3"}) {
        EXPECT_FALSE(platform::IsAtomicWriteTemporary(name)) << name;
    }
}
