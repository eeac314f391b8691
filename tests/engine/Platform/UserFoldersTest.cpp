/*
 * Checks that files reached through a symbolic link below Maps or Cache can be read but not
 * changed. The fixture builds the links and the files behind them, and the first test tries
 * writing, removing, moving and creating through them. It then looks at the outside folder itself,
 * because a false return alone would not prove that nothing changed. The second test guards the
 * other side: ordinary paths must not be refused.
 */
#include "Platform/UserFolders.h"

#include "Platform/FileSystem.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Maps/<tour> and Cache/<folder> as links to a folder outside the user data
// folder, with a canary file there, and Maps/Own/Linked.map as a link to a
// canary file; removed again when the test ends.
class UserFolderLinks : public testing::Test {
protected:
    UserFolderLinks()
    {
        const fs::path user = testenv::UserDataFolder();
        fs::create_directories(user / "Maps" / "Own");
        fs::create_directories(user / "Cache");
        testenv::WriteTextFile(m_outside.Path() / "Level.map", "theirs");
        testenv::WriteTextFile(m_outside.Path() / "Level.dat", "their times");
        fs::create_symlink(m_outside.Path(), Linked());
        fs::create_symlink(m_outside.Path(), user / "Cache" / "Linked42");
        fs::create_symlink(m_outside.Path() / "Level.dat", user / "Maps" / "Own" / "Linked.map");
    }
    // This body runs before m_outside is destroyed, so the links go while their target still
    // exists. Neither remove nor remove_all follows a symbolic link; they delete the link itself.
    ~UserFolderLinks() override
    {
        // The error_code overloads do not report a missing entry or a failed removal by throwing,
        // which in a destructor would end the process.
        std::error_code ignored;
        fs::remove(Linked(), ignored);
        fs::remove_all(testenv::UserDataFolder() / "Cache", ignored);
        fs::remove_all(testenv::UserDataFolder() / "Maps" / "Own", ignored);
    }

    static fs::path Linked() { return testenv::UserDataFolder() / "Maps" / "LinkedTour"; }
    static std::string In(const fs::path& folder, const char* name) { return (folder / name).string(); }

    testenv::ScopedFolder m_outside{"outside"};
};
} // namespace

TEST_F(UserFolderLinks, NothingReachedThroughALinkBelowMapsOrCacheIsChanged)
{
    const fs::path user = testenv::UserDataFolder();
    const fs::path cache = user / "Cache" / "Linked42";
    // The refusals are reported on standard output, so capturing has to start before the first
    // attempt.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(platform::IsBehindUserLink(In(Linked(), "Level.map")));
    EXPECT_FALSE(platform::WriteFileAtomically(In(Linked(), "Level.map"), "ours"));
    // New.map does not exist yet, so the refusal has to come from the folder above it.
    EXPECT_FALSE(platform::WriteFileAtomically(In(Linked(), "New.map"), "ours"));
    EXPECT_FALSE(platform::RemoveFile(In(Linked(), "Level.dat")));
    EXPECT_FALSE(platform::MoveWithoutReplacing(In(Linked(), "Level.map"), In(Linked(), "Moved.map")));
    EXPECT_FALSE(platform::MoveWithoutReplacing(In(Linked(), "Level.map"), In(user / "Maps", "Taken.map")));
    // Here the link itself is the source, not something behind it; it must keep its name too.
    EXPECT_FALSE(platform::MoveWithoutReplacing(Linked().string(), In(user / "Maps", "Renamed")));
    EXPECT_FALSE(platform::MakeDirectory(In(Linked(), "Sub")));
    EXPECT_FALSE(platform::RemoveTreeInsideUserData(Linked().string()));
    EXPECT_FALSE(platform::WriteFileAtomically(In(cache, "Level.map"), "ours"));
    EXPECT_FALSE(platform::RemoveFile(In(cache, "Level.map")));
    // The last part of the path is the link this time, and its folder is an ordinary one.
    EXPECT_FALSE(platform::WriteFileAtomically(In(user / "Maps" / "Own", "Linked.map"), "ours"));
    EXPECT_FALSE(platform::RemoveFile(In(user / "Maps" / "Own", "Linked.map")));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(testenv::ReadTextFile(m_outside.Path() / "Level.map"), "theirs");
    EXPECT_EQ(testenv::ReadTextFile(m_outside.Path() / "Level.dat"), "their times");
    // Two entries means Level.map and Level.dat are still there and that New.map, Moved.map and
    // Sub were not created.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_outside.Path()), fs::directory_iterator()), 2);
    EXPECT_TRUE(fs::is_symlink(Linked()));
    std::string contents;
    EXPECT_TRUE(platform::ReadWholeFile(In(Linked(), "Level.map"), contents));
    EXPECT_EQ(contents, "theirs");

    const std::string said =
        "Maps/LinkedTour is a symbolic link: the game reads through it but changes nothing there.\n";
    // The first and last match coincide when the text occurs once, but also when it is absent, as
    // both are then npos; the next check rules that out.
    EXPECT_EQ(log.find(said), log.rfind(said)) << "said once:\n" << log;
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_NE(log.find("Cache/Linked42 is a symbolic link"), std::string::npos) << log;
    EXPECT_NE(log.find("Maps/Own/Linked.map is a symbolic link"), std::string::npos) << log;
}

TEST_F(UserFolderLinks, PathsWithoutALinkAndOutsideMapsAndCacheStayWritable)
{
    const fs::path user = testenv::UserDataFolder();
    EXPECT_FALSE(platform::IsBehindUserLink(In(user / "Maps" / "Own", "Level.map")));
    EXPECT_TRUE(platform::WriteFileAtomically(In(user / "Maps" / "Own", "Level.map"), "ours"));
    EXPECT_TRUE(platform::RemoveFile(In(user / "Maps" / "Own", "Level.map")));
    // Maps.part begins with the same letters as Maps but lies beside it, so folder names must be
    // compared as whole path parts.
    EXPECT_FALSE(platform::IsBehindUserLink(In(user, "Maps.part")));
    EXPECT_FALSE(platform::IsBehindUserLink(In(m_outside.Path(), "Level.map")));
    // A path whose folder does not exist counts as having no link.
    EXPECT_FALSE(platform::IsBehindUserLink(In(user / "Maps", "Missing/Level.map")));
}
