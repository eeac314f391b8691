#include "Platform/FileSteps.h"

#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace fs = std::filesystem;

namespace {
// Made, written, flushed, renamed over the old file, its folder flushed.
constexpr int64_t kAtomicWriteSteps = 5;
constexpr int64_t kRenameStep = 4;

int64_t StepsOf(const std::function<void()>& change)
{
    platform::DisarmFileStepFault();
    change();
    return platform::FileStepsTaken();
}
} // namespace

// Cut short anywhere, a write leaves the old file or the new one whole; a
// failing step leaves no temporary behind, and a cut short one may.
TEST(FileSteps, AnAtomicWriteCutShortOrFailingLeavesTheOldFileOrTheNewOne)
{
    testenv::ScopedFolder folder("steps");
    const fs::path file = folder.Path() / "tour.dat";
    testenv::WriteTextFile(file, "old");
    EXPECT_EQ(StepsOf([&] { platform::WriteFileAtomically(file.string(), "old"); }), kAtomicWriteSteps);
    for (int64_t step = 1; step <= kAtomicWriteSteps; ++step) {
        for (const platform::StepFault fault : {platform::StepFault::Crash, platform::StepFault::Fail}) {
            testenv::WriteTextFile(file, "old");
            platform::ArmFileStepFault(step, fault);
            const bool written = platform::WriteFileAtomically(file.string(), "new");
            platform::DisarmFileStepFault();
            const bool renamed = step > kRenameStep;
            EXPECT_EQ(written, renamed) << step;
            EXPECT_EQ(testenv::ReadTextFile(file), renamed ? "new" : "old") << step;
            const bool leftOne = fault == platform::StepFault::Crash && step > 1 && !renamed;
            EXPECT_EQ(testenv::TemporariesIn(folder.Path()).size(), leftOne ? 1u : 0u) << step;
            for (const std::string& temporary : testenv::TemporariesIn(folder.Path())) {
                fs::remove(folder.Path() / temporary);
            }
        }
    }
}

// A failing step says why, and the next is taken; cut short, no later step
// is; on a full disk, only what needs room fails.
TEST(FileSteps, AFailingStepIsOneACutShortOneIsTheLastAndAFullDiskTakesNoWrite)
{
    testenv::ScopedFolder folder("fail");
    const std::string first = (folder.Path() / "a").string();
    const std::string second = (folder.Path() / "b").string();
    platform::ArmFileStepFault(1, platform::StepFault::Fail);
    EXPECT_FALSE(platform::MakeDirectory(first));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(platform::MakeDirectory(second));
    EXPECT_EQ(platform::FileStepsTaken(), 2);

    platform::ArmFileStepFault(2, platform::StepFault::Crash);
    EXPECT_TRUE(platform::MakeDirectory(first));
    EXPECT_FALSE(platform::WriteFileAtomically(second + "/file", "x"));
    platform::DisarmFileStepFault();
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_empty(second));

    // A full disk takes no file's making or writing, and all the rest.
    testenv::WriteTextFile(second + "/old", "old");
    platform::ArmFileStepFault(1, platform::StepFault::Full);
    EXPECT_FALSE(platform::WriteFileAtomically(second + "/old", "new"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(platform::MoveWithoutReplacing(second + "/old", second + "/moved"));
    EXPECT_TRUE(platform::RemoveFile(second + "/moved"));
    EXPECT_FALSE(platform::WriteFileAtomically(second + "/old", "new"));
    platform::DisarmFileStepFault();
    EXPECT_TRUE(fs::is_empty(second));
}

// A tree is removed entry by entry, so a delete cut short leaves part of it;
// a link in it is removed itself, never what it leads to.
TEST(FileSteps, ATreeIsRemovedOneEntryAtATime)
{
    const fs::path tree = testenv::UserDataFolder() / "Maps" / ".Forest.deleted";
    testenv::ScopedFolder outside("outside");
    const auto make = [&] {
        fs::remove_all(tree);
        testenv::WriteTextFile(tree / "A.map", "a");
        testenv::WriteTextFile(tree / "A.dat", "times");
        testenv::WriteTextFile(tree / "Sub" / "B.map", "b");
        fs::create_symlink(outside.Path(), tree / "Away");
    };
    testenv::WriteTextFile(outside.Path() / "Kept.map", "kept");
    make();
    const int64_t steps = StepsOf([&] { EXPECT_TRUE(platform::RemoveTreeInsideUserData(tree.string())); });
    EXPECT_EQ(steps, 6);
    EXPECT_FALSE(fs::exists(tree));
    for (int64_t step = 1; step <= steps; ++step) {
        make();
        platform::ArmFileStepFault(step, platform::StepFault::Crash);
        EXPECT_FALSE(platform::RemoveTreeInsideUserData(tree.string()));
        platform::DisarmFileStepFault();
        EXPECT_TRUE(fs::exists(tree)) << step;
        EXPECT_TRUE(platform::RemoveTreeInsideUserData(tree.string())) << step;
        EXPECT_EQ(testenv::ReadTextFile(outside.Path() / "Kept.map"), "kept");
    }
    fs::remove_all(testenv::UserDataFolder() / "Maps");
}
