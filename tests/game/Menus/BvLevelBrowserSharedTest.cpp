/*
 * Saves shared maps from the level browser into the Downloads tour and checks the files, the
 * notice and the state afterwards. The fixture writes the tours and the cached shared maps; a test
 * then opens the shared view, sets realSave and presses a key. Return on the level itself saves
 * it, while Return on PLAY saves it and starts the race from the saved copy. The popup outlives a
 * save, so a test that saves twice closes it in between.
 */
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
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
    // Downloads starts with no levels, so each level file found there later comes from a save. It
    // is the second tour, which gives it index 1.
    BvLevelBrowserSharedTest()
    {
        WriteTours({{.name = "Forest", .levels = 2}, {.name = "Downloads", .levels = 0, .fixed = true}});
        WriteSharedMaps({"42/a.map", "42/b.map"});
    }

    // The shared level on show saved through the confirm key, under that name.
    void SaveAs(const std::string& name)
    {
        // Index 0 of the shared view is a.map. realSave has to be on before the key press, as the
        // tests look for real files.
        StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
        browser.realSave = true;
        Environment().AssignLevelName(name);
        Press(KeKey::Return);
    }
    // The word "none" stands for a closed popup, so a save that raises no notice fails the
    // comparison instead of passing on an older message.
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    static fs::path Downloads() { return testenv::UserDataFolder() / "Maps" / "Downloads"; }
    static bool InDownloads(const std::string& file) { return fs::exists(Downloads() / file); }
};
} // namespace

TEST_F(BvLevelBrowserSharedTest, SavesTheLevelOnShowUnderAFreeNameWithItsDataFile)
{
    // The file name is made from the level name by dropping the space and capitalising each word:
    // "my castle" becomes MyCastle.
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_EQ(Popup().TitleText().Text(), KeText::UpperCase(LineText(BvLine::Notice)));
    EXPECT_TRUE(InDownloads("MyCastle.map"));
    EXPECT_TRUE(InDownloads("MyCastle.dat"));
    const std::string first = testenv::ReadTextFile(Downloads() / "MyCastle.map");

    // With the popup closed, the notice read next can only come from the second save.
    Popup().SetActive(false);
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_TRUE(InDownloads("MyCastle_2.map"));
    EXPECT_TRUE(InDownloads("MyCastle_2.dat"));
    // A taken name gets a suffix, here _2, and the earlier file keeps its content.
    EXPECT_EQ(testenv::ReadTextFile(Downloads() / "MyCastle.map"), first);
    EXPECT_EQ(TourLevels("Downloads"), (std::vector<std::string>{"MyCastle.map", "MyCastle_2.map"}));
    // The copy is the level on show, as the cache now holds it.
    EXPECT_EQ(testenv::ReadTextFile(Downloads() / "MyCastle_2.map"),
              testenv::ReadTextFile(testenv::UserDataFolder() / "Cache" / "42" / "a.map"));
}

TEST_F(BvLevelBrowserSharedTest, ANameOfSeparatorsOnlyTakesTheNewLevelName)
{
    // Nothing is left of this name once the separators are gone, so the fallback name is used for
    // both files.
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
    // This also removes the directory that blocked the data file, so the next failure has the
    // missing folder as its only cause.
    fs::remove_all(Downloads());
    SaveAs("my castle");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
    // The failed save must not bring the deleted folder back.
    EXPECT_FALSE(fs::exists(Downloads()));
}

TEST_F(BvLevelBrowserSharedTest, PlaySavesTheLevelOnShowOnceAndRacesItFromTheDownloadsTour)
{
    // The tour's title and its folder differ in case here, and PLAY must still save into that
    // tour.
    WriteTours(
        {{.name = "Forest", .levels = 2}, {.name = "DOWNLOADS", .levels = 0, .fixed = true, .folder = "Downloads"}});
    WriteSharedMaps({"42/a.map", "42/b.map"});
    for (int play = 0; play < 2; ++play) {
        // The first round ends in the race, so the state is put back before the browser opens
        // again.
        App().SetAppState(BvAppStateMenus);
        StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
        browser.realSave = true;
        // Moves on to b.map, the shared level with id 901, which also gives the copy its name.
        browser.NextLevel();
        Press(KeKey::Down);
        // Return on the level would only save it; with PLAY selected in the action menu the same
        // key goes on to race.
        browser.Menu().List()->SelectByLabel(LineText(BvLine::PlayTitle));
        Press(KeKey::Return);
        EXPECT_EQ(App().AppState(), BvAppStateRace) << play;
        // The second PLAY finds the copy the first one saved.
        EXPECT_EQ(TourLevels("Downloads"), std::vector<std::string>{"Shared901.map"}) << play;
        // The browser now stands on the copy: Downloads is tour 1 after Forest, and the copy is
        // its only level, index 0.
        EXPECT_EQ(browser.TourIndex(), 1);
        EXPECT_EQ(browser.LevelIndex(), 0);
        EXPECT_EQ(Environment().CurrentTour(), 1);
        EXPECT_EQ(Environment().LevelId(), "901");
        // Play leaves the shared view, since the level raced now belongs to a tour.
        EXPECT_EQ(browser.view, BvOnlineViewMenu);
    }
}

TEST_F(BvLevelBrowserSharedTest, PlayWithoutADownloadsTourSaysSoAndStays)
{
    StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
    browser.realSave = true;
    Press(KeKey::Down);
    browser.Menu().List()->SelectByLabel(LineText(BvLine::PlayTitle));
    Press(KeKey::Return);
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(browser.view, BvOnlineViewSharedMaps);
    EXPECT_TRUE(TourLevels("Downloads").empty());
}
