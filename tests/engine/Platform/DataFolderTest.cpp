/*
 * Checks in which order platform::EnterDataFolderOf looks for a folder holding Assets, and that it
 * moves the process into the folder it returns. The current folder belongs to the whole process,
 * so the fixture remembers it before each test and restores it afterwards.
 */
#include "Platform/DataFolder.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every test starts in, and returns to, the build's data folder.
class DataFolderTest : public testing::Test {
protected:
    // Runs before m_root is destroyed, so the process has left the scratch folder by then.
    void TearDown() override { fs::current_path(m_start); }

    const fs::path m_start = fs::current_path();
    testenv::ScopedFolder m_root{"data-folder"};
};

} // namespace

TEST_F(DataFolderTest, TheExecutablesFolderComesFirstThenTheInstalledShareFolder)
{
    const fs::path bin = m_root.Path() / "bin";
    const fs::path shared = m_root.Path() / "share" / "blinkvale";
    fs::create_directories(shared / "Assets");
    EXPECT_EQ(platform::EnterDataFolderOf(bin.string()), shared.string());
    EXPECT_EQ(fs::current_path(), shared);

    // Now both places hold Assets, and the one beside the executable must win.
    fs::create_directories(bin / "Assets");
    EXPECT_EQ(platform::EnterDataFolderOf(bin.string()), bin.string());
    EXPECT_EQ(fs::current_path(), bin);
}

TEST_F(DataFolderTest, ACurrentFolderHoldingTheDataStays)
{
    fs::current_path(m_start);
    EXPECT_EQ(platform::EnterDataFolderOf((m_root.Path() / "elsewhere").string()), "");
    EXPECT_EQ(fs::current_path(), m_start);
}

TEST_F(DataFolderTest, WithoutDataAnywhereTheGameHaltsNamingWhereItLookedAndHowToInstall)
{
    const fs::path bin = m_root.Path() / "copied";
    fs::create_directories(bin);
    // The scratch root has no Assets of its own, so the last place looked in, the current folder,
    // fails too.
    fs::current_path(m_root.Path());
    EXPECT_EXIT(platform::EnterDataFolderOf(bin.string()), testing::ExitedWithCode(1),
                "Data folder not found: .*was not found\\. Looked in .*/copied, in .*/share/blinkvale and in the "
                "current folder .*data-folder.*cmake --install build --prefix");
}
