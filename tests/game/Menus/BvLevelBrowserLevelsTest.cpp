/*
 * Takes the level browser through copying, pasting, making and deleting levels and compares three
 * places that must agree: the browser's index, the level the environment holds, and the tour and
 * score files on disk. Several tests give the open level scores before they act, so that scores
 * carried to a level that should have none would show. Score lines are read for the current level,
 * so they have to be read again after a paste or a new level.
 */
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Gameplay/BvScoreFile.h"
#include "Gameplay/OvGameplayManager.h"
#include "LevelBrowserFixture.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "game/Gameplay/ScoreFileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using browsertest::LevelBrowserFixture;
using browsertest::StubBrowser;
using browsertest::TourSpec;

namespace {

class BvLevelBrowserLevelsTest : public LevelBrowserFixture {
protected:
    // The score file of the level the environment holds, with a table and a best run.
    void WriteScores(const std::string& table, const std::string& recording)
    {
        // Path and id come from the level that is open, so Open must come first. Loading the file
        // afterwards puts the table and the run into the gameplay manager as well, where a paste
        // could pick them up.
        const std::string path = BvScoreFile::PathOfLevel(Environment().CurrentLevelPath());
        testenv::WriteTextFile(testenv::UserDataFolder() / path,
                               scoretest::ScoreText("u" + Environment().LevelId() + table, recording));
        Coordinator().Gameplay()->LoadScoreFile("");
    }

    std::vector<std::string> CurrentScores() { return ScoreLines(Environment().CurrentLevelPath()); }
};

} // namespace

TEST_F(BvLevelBrowserLevelsTest, APasteBeforeAnyCopyAppendsAnEmptyLevelWithAnEmptyScoreFile)
{
    WriteTours({{.name = "First", .levels = 2, .cells = {{2, 2, 3}}}});
    StubBrowser& browser = Open();
    WriteScores("@ann:950;", "0:2;400:0");
    // The new level must bring its own block size; with 64 already set the check below would prove
    // nothing.
    Environment().SetBlockSize(32);
    Press({KeKey::LeftCtrl}, KeKey::V);
    EXPECT_EQ(browser.LevelIndex(), 2);
    EXPECT_EQ(Environment().CurrentLevel(), 2);
    EXPECT_EQ(TourLevels("First").size(), 3u);
    EXPECT_EQ(Environment().GetLevelName(), LineText(BvLine::NewLevelName));
    EXPECT_EQ(Environment().BlockSize(), 64);
    EXPECT_TRUE(Environment().AllCellsEqual(0));
    const std::vector<std::string> scores = CurrentScores();
    ASSERT_FALSE(scores.empty());
    // The line is u, the level's id, @ and then the table, so nothing after @ is an empty table.
    EXPECT_EQ(scores[0], "u" + Environment().LevelId() + "@");
    // Not the best run of the level current before.
    EXPECT_TRUE(scores.size() < 2 || scores[1].empty());
}

TEST_F(BvLevelBrowserLevelsTest, CtrlHCarriesTheScoresUnderTheNewIdAndCtrlVNone)
{
    WriteTours({{.name = "First", .levels = 2, .cells = {{2, 2, 3}, {5, 5, 247}}}});
    StubBrowser& browser = Open();
    WriteScores("@ann:950.000000;bob:1200.000000;", "0:2;400:0;416:3");
    const std::string oldId = Environment().LevelId();
    Press({KeKey::LeftCtrl}, KeKey::C);
    EXPECT_TRUE(Sounds().empty());
    // The paste happens with the second level current, so name and scores must come from the copy;
    // the name Level 1 tells which level was copied.
    browser.SetLevelIndex(1);
    browser.RefreshPreviews();
    Press({KeKey::LeftCtrl}, KeKey::H);
    EXPECT_TRUE(browser.UsedCtrlH());
    EXPECT_EQ(browser.LevelIndex(), 2);
    EXPECT_EQ(Environment().GetCell(2, 2), 3);
    EXPECT_EQ(Environment().GetCell(5, 5), 247);
    EXPECT_EQ(Environment().GetLevelName(), "Level 1");
    EXPECT_NE(Environment().LevelId(), oldId);
    std::vector<std::string> scores = CurrentScores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0], "u" + Environment().LevelId() + "@ann:950.000000;bob:1200.000000;");
    // The expected run goes through the same reading and writing as the file, so a difference in
    // notation does not count.
    EXPECT_EQ(scores[1], BvInputRecording::FromLine("0:2;400:0;416:3").ToLine());
    EXPECT_EQ(Coordinator().Gameplay()->GetScoreTable().size(), 2u);

    // The copy outlives the first paste and is used again; this time the cells come along and the
    // scores do not.
    Press({KeKey::LeftCtrl}, KeKey::V);
    EXPECT_FALSE(browser.UsedCtrlH());
    EXPECT_EQ(browser.LevelIndex(), 3);
    EXPECT_EQ(Environment().GetCell(2, 2), 3);
    scores = CurrentScores();
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores[0], "u" + Environment().LevelId() + "@");
    EXPECT_TRUE(scores.size() < 2 || scores[1].empty());
    EXPECT_TRUE(Coordinator().Gameplay()->GetScoreTable().empty());
}

TEST_F(BvLevelBrowserLevelsTest, ACopiedSmallLevelSwitchesTheBlockSizeOnItsPaste)
{
    // 9, 9 is the last cell of a 10 by 10 grid and 19, 19 the last of a 20 by 20 one. After the
    // paste the large level's tile must be gone and the small one's present.
    WriteTours({{.name = "Small", .levels = 1, .cells = {{9, 9, 2}}},
                {.name = "Large", .levels = 1, .blockSize = 32, .cells = {{19, 19, 4}}}});
    StubBrowser& browser = Open();
    Press({KeKey::LeftCtrl}, KeKey::C);
    browser.SetTourIndex(1);
    browser.SelectTour();
    EXPECT_EQ(Environment().BlockSize(), 32);
    browser.PasteLevel(false);
    EXPECT_EQ(Environment().BlockSize(), 64);
    EXPECT_EQ(Environment().GetCell(9, 9), 2);
    EXPECT_EQ(Environment().GetCell(19, 19), 0);
    EXPECT_EQ(TourLevels("Large").size(), 2u);
}

TEST_F(BvLevelBrowserLevelsTest, PastesAndCopiesAreRefusedWhereTheTourOrLevelForbidsThem)
{
    struct Case {
        TourSpec tour;
        bool pasted;
    };
    // A tour holds at most 100 levels: with 99 the paste fits and lands at index 99, with 100 it
    // is refused. The third has room but takes no new levels. A refusal keeps file and index and
    // plays Disabled.
    const Case cases[] = {
        {{.name = "Ninety", .levels = 99}, true},
        {{.name = "Hundred", .levels = 100}, false},
        {{.name = "Closed", .levels = 1, .autoAdd = false}, false},
    };
    for (const Case& c : cases) {
        WriteTours({c.tour});
        StubBrowser& browser = Open();
        const size_t before = TourLevels(c.tour.name).size();
        Press({KeKey::LeftCtrl}, KeKey::V);
        EXPECT_EQ(TourLevels(c.tour.name).size(), before + (c.pasted ? 1 : 0)) << c.tour.name;
        EXPECT_EQ(browser.LevelIndex(), c.pasted ? 99 : 0) << c.tour.name;
        EXPECT_EQ(Sounds(), c.pasted ? std::vector<std::string>{} : std::vector<std::string>{"Disabled"})
            << c.tour.name;
    }
    Environment().SetLocked(true);
    Press({KeKey::LeftCtrl}, KeKey::C);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"});
}

TEST_F(BvLevelBrowserLevelsTest, DeletingLevelsKeepsTheIndexInsideAndAnEmptiedTourStaysEmpty)
{
    WriteTours({{.name = "First", .levels = 2}});
    StubBrowser& browser = Open();
    browser.SetLevelIndex(1);
    browser.RefreshPreviews();
    // Called directly, this deletes without the question that the Delete key puts first. Index 1
    // becomes 0 and then -1, which stands for no level.
    browser.DeleteCurrentLevel();
    EXPECT_EQ(browser.LevelIndex(), 0);
    EXPECT_EQ(TourLevels("First"), std::vector<std::string>{"Level1.map"});
    EXPECT_FALSE(fs::exists(testenv::UserDataFolder() / "Maps/First/Level2.map"));

    browser.DeleteCurrentLevel();
    EXPECT_EQ(browser.LevelIndex(), -1);
    EXPECT_TRUE(TourLevels("First").empty());
    EXPECT_EQ(browser.Caption(), nullptr);
    EXPECT_EQ(browser.BestTime(), nullptr);
    // Nothing to choose, copy, delete or step to; nothing is made either.
    for (const KeKey key : {KeKey::Return, KeKey::Left, KeKey::Right, KeKey::Home, KeKey::End}) {
        Press(key);
    }
    Press({KeKey::LeftCtrl}, KeKey::C);
    Press(KeKey::Delete);
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(browser.LevelIndex(), -1);
    EXPECT_TRUE(TourLevels("First").empty());
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    // A paste makes the new level current.
    Press({KeKey::LeftCtrl}, KeKey::V);
    EXPECT_EQ(browser.LevelIndex(), 0);
    EXPECT_EQ(TourLevels("First").size(), 1u);
}

TEST_F(BvLevelBrowserLevelsTest, TheDeleteKeyAsksFirstAndAFailureIsToldOnTheNextFrame)
{
    WriteTours({{.name = "First", .levels = 2}});
    StubBrowser& browser = Open();
    Press(KeKey::Delete);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "DELETE");
    // A level file that cannot be removed (a folder with something in it) keeps the level.
    const fs::path file = testenv::UserDataFolder() / "Maps/First/Level1.map";
    // The file goes first because a folder cannot be made at a path a file occupies; a folder that
    // is not empty then withstands a plain remove.
    fs::remove(file);
    fs::create_directories(file / "inside");
    Press(KeKey::Right);
    Press(KeKey::Return);
    EXPECT_EQ(TourLevels("First").size(), 2u);
    // The failure is kept as a flag when the answer is given; the next frame turns it into a
    // notice and clears it.
    EXPECT_TRUE(browser.DeleteFailed());
    BrowserFrame();
    EXPECT_FALSE(browser.DeleteFailed());
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::DeleteFailed)));
}

// So that a level is left to race, a delete that leaves the first level of
// the tour, or the first tour with levels, locked unlocks it, and its
// question says so before.
TEST_F(BvLevelBrowserLevelsTest, TheDeleteQuestionSaysWhatTheDeleteUnlocks)
{
    struct Case {
        const char* what;
        std::vector<TourSpec> tours;
        BvLine said;
        int32_t tour; // of the level that is then open
        int32_t level;
        std::string file;
    };
    // In the first case Level2 becomes the first level once Level1 is deleted. In the second,
    // First is left with no levels, which makes Second the first tour that has one. tour and level
    // are indexes before the delete, and the file names stay as they are.
    const Case cases[] = {
        {"the open first level before locked ones",
         {{.name = "First", .levels = 2}},
         BvLine::FirstLevelUnlocks,
         0,
         1,
         "Maps/First/Level2.map"},
        {"the only level of the first tour",
         {{.name = "First"}, {.name = "Second", .locked = true}},
         BvLine::FirstTourUnlocks,
         1,
         0,
         "Maps/Second/Level1.map"},
    };
    const auto locked = [](const std::string& file) {
        std::vector<std::string> lines;
        ReadDataFile(file, lines);
        return KeyedValue(lines, 'l');
    };
    for (const Case& c : cases) {
        WriteTours(c.tours);
        Environment().SetMapProperty('l', c.tour, c.level, "1", "");
        // If the lock had not reached the file, the 0 expected after the delete would prove
        // nothing.
        ASSERT_EQ(locked(c.file), "1") << c.what;
        Open();
        Press(KeKey::Delete);
        ASSERT_TRUE(Popup().IsActive()) << c.what;
        EXPECT_EQ(Popup().MessageText()->Text(),
                  KeText::UpperCase(LineText(BvLine::DeleteLevelQuestion) + " " + LineText(c.said)))
            << c.what;
        Press(KeKey::Right);
        Press(KeKey::Return);
        EXPECT_EQ(locked(c.file), "0") << c.what;
    }
}

TEST_F(BvLevelBrowserLevelsTest, ALockedTourRefusesTheDeleteWithANotice)
{
    WriteTours({{.name = "Locked", .levels = 1, .locked = true}});
    Open();
    Press(KeKey::Delete);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "");
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::CannotDeleteLevel)));
}

TEST_F(BvLevelBrowserLevelsTest, ANewLevelIsSavedEmptyAndOpenedInTheEditor)
{
    WriteTours({{.name = "First", .levels = 1, .cells = {{1, 1, 2}}}});
    StubBrowser& browser = Open();
    // Gives the old level a table and a best run, so that the empty score lines below show neither
    // was carried into the new one.
    WriteScores("@ann:950;", "0:2;400:0");
    browser.NewLevel();
    EXPECT_EQ(browser.LevelIndex(), 1);
    EXPECT_EQ(TourLevels("First").size(), 2u);
    EXPECT_TRUE(Environment().AllCellsEqual(0));
    EXPECT_EQ(App().AppState(), BvAppStateLevelEditor);
    const std::vector<std::string> scores = CurrentScores();
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores[0], "u" + Environment().LevelId() + "@");
    EXPECT_TRUE(scores.size() < 2 || scores[1].empty());
}
