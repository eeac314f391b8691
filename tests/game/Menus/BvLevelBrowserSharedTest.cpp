#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "LevelBrowserFixture.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using browsertest::LevelBrowserFixture;
using browsertest::StubBrowser;

namespace {
class BvLevelBrowserSharedTest : public LevelBrowserFixture {
protected:
    BvLevelBrowserSharedTest()
    {
        WriteTours({{.name = "Forest", .levels = 2}, {.name = "Downloads", .levels = 0, .fixed = true}});
        WriteSharedMaps({"42/a.map", "42/b.map"});
    }

    // The shared level on show saved through the confirm key, under that name.
    void SaveAs(const std::string& name)
    {
        StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
        browser.realSave = true;
        Environment().AssignLevelName(name);
        Press(KeKey::Return);
    }
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    static fs::path Downloads() { return testenv::UserDataFolder() / "Maps" / "Downloads"; }
    static bool InDownloads(const std::string& file) { return fs::exists(Downloads() / file); }
};
} // namespace

TEST_F(BvLevelBrowserSharedTest, SavesTheLevelOnShowUnderAFreeNameWithItsDataFile)
{
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_EQ(Popup().TitleText().Text(), KeText::UpperCase(LineText(BvLine::Notice)));
    EXPECT_TRUE(InDownloads("MyCastle.map"));
    EXPECT_TRUE(InDownloads("MyCastle.dat"));
    const std::string first = testenv::ReadTextFile(Downloads() / "MyCastle.map");

    Popup().SetActive(false);
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_TRUE(InDownloads("MyCastle_2.map"));
    EXPECT_TRUE(InDownloads("MyCastle_2.dat"));
    EXPECT_EQ(testenv::ReadTextFile(Downloads() / "MyCastle.map"), first);
    EXPECT_EQ(TourLevels("Downloads"), (std::vector<std::string>{"MyCastle.map", "MyCastle_2.map"}));
    // The copy is the level on show, as the cache now holds it.
    EXPECT_EQ(testenv::ReadTextFile(Downloads() / "MyCastle_2.map"),
              testenv::ReadTextFile(testenv::UserDataFolder() / "Cache" / "42" / "a.map"));
}

TEST_F(BvLevelBrowserSharedTest, ANameOfSeparatorsOnlyTakesTheNewLevelName)
{
    SaveAs("/\\:");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_TRUE(InDownloads("NewLevel.map"));
    EXPECT_TRUE(InDownloads("NewLevel.dat"));
}

TEST_F(BvLevelBrowserSharedTest, AFailureIsToldAndLeavesNoHalfSavedLevel)
{
    // The data file's copy cannot land: the level copy is taken back.
    fs::create_directories(Downloads() / "MyCastle.dat");
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
    EXPECT_FALSE(InDownloads("MyCastle.map"));

    // The player deleted the Downloads tour.
    Popup().SetActive(false);
    fs::remove_all(Downloads());
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
    EXPECT_FALSE(fs::exists(Downloads()));
}
