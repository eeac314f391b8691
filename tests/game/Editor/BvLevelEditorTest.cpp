/*
 * Calls the level editor's methods directly and checks what they leave in the editor's fields, in
 * the environment's cells and in the level files on disk. Whether something was saved is told by
 * comparing the file's text or by loading the level again, since the cells in memory look the same
 * either way. The recorded calls show which links to scores, race and browser were used, and in
 * what order. The last tests repeat the saving where no file can be written, then make writing
 * possible and save the same edit.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "EditorTestSupport.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Forms/KeTextInput.h"
#include "Support/TestEnvironment.h"
#include "game/Environment/CoreEnvironmentManager/MapStoreTestSupport.h"

#include <gtest/gtest.h>

using editortest::EditorFixture;

namespace {

// Gives the file as data lines, from which maptest::Keyed picks one by its letter, such as 'l' for
// the lock.
std::vector<std::string> LevelLines(const std::string& file)
{
    return ReadDataLines(testenv::ReadTextFile(testenv::UserDataFolder() / "Maps" / "Editing" / file));
}

// Gives the file's text as it stands, so that two readings can be compared to tell whether a save
// changed anything.
std::string LevelText(const std::string& file)
{
    return testenv::ReadTextFile(testenv::UserDataFolder() / "Maps" / "Editing" / file);
}

class BvLevelEditorTest : public EditorFixture {};

} // namespace

TEST_F(BvLevelEditorTest, AFreshEditorShowsOneButtonOfEachPairAndTheOptionsEntries)
{
    const BvLevelEditor& editor = Editor();
    int visible = 0;
    for (const BvGuiButton& button : editor.guiButtons) {
        visible += button.visible ? 1 : 0;
        EXPECT_NE(button.Image(), nullptr);
        EXPECT_NE(button.HoverImage(), nullptr);
    }
    EXPECT_EQ(visible, 10) << "seven always, one of each of three pairs";
    // The three pairs are map size, lock and editable; these are the halves shown for the small
    // level, which is written neither locked nor barred from editing.
    EXPECT_TRUE(editor.guiButtons[BvLevelEditor::ButtonMapSizeSmall].visible);
    EXPECT_TRUE(editor.guiButtons[BvLevelEditor::ButtonUnlocked].visible);
    EXPECT_TRUE(editor.guiButtons[BvLevelEditor::ButtonEditable].visible);
    EXPECT_EQ(editor.statusState, BvLevelEditor::StatusNone);
    EXPECT_FALSE(editor.optionsOpen);
    EXPECT_EQ(editor.optionsSelection, -1);
    EXPECT_EQ(editor.paletteNames.size(),
              20 + Environment().BlockSprites().size() - 1 + Environment().DecorationSprites().size());
    EXPECT_EQ(editor.NameInput()->X(), 175.0f);
    EXPECT_EQ(editor.NameInput()->Y(), 320.0f);
    EXPECT_EQ(editor.NameInput()->Name(), "ipt_name");

    // The rows follow each other without a gap: each is 20 high and starts 20 below the last, so
    // control 9 is at 70 + 20 * 9 = 250.
    for (int32_t i = 0; i < BvLevelEditor::kDisplayControlCount; ++i) {
        const BvDisplayControl& control = editor.displayControls[static_cast<size_t>(i)];
        EXPECT_EQ(control.y, 70 + 20 * i);
        EXPECT_EQ(control.height, 20);
        EXPECT_NE(control.Icon(), nullptr);
        EXPECT_GT(control.descriptionWidth, 0);
    }
    EXPECT_EQ(editor.displayControls[9].title, LineText(BvLine::SaveTitle) + " & " + LineText(BvLine::PlayTitle));
    EXPECT_EQ(editor.displayControls[14].description, LineText(BvLine::LeaveDescription));
    // Each description is compared with each other one, and the one with more characters has to
    // measure wider. Pairs of equal length, and a control with itself, are passed over.
    for (const BvDisplayControl& a : editor.displayControls) {
        for (const BvDisplayControl& b : editor.displayControls) {
            if (a.description.size() > b.description.size()) {
                EXPECT_GT(a.descriptionWidth, b.descriptionWidth) << a.description << " / " << b.description;
            }
        }
    }
}

TEST_F(BvLevelEditorTest, ReleasingFreesEveryPictureOnce)
{
    Editor().ReleaseResources();
    for (const BvGuiButton& button : Editor().guiButtons) {
        EXPECT_EQ(button.Image(), nullptr);
    }
    EXPECT_EQ(Editor().displayControls[0].Icon(), nullptr);
    EXPECT_EQ(Editor().EditedIcon(), nullptr);
    // The second call meets pointers that are already null and must have nothing left to free.
    Editor().ReleaseResources();
}

TEST_F(BvLevelEditorTest, StatusStatesGiveTheirLineAndColour)
{
    struct Case {
        int32_t state;
        BvLine line;
        bool red;
    };
    // The order of the rows matters, as one editor goes through them all. State 7 sets neither
    // line nor colour, so the last row expects what state 6 has just left.
    const Case cases[] = {{0, BvLine::LevelSaved, false},      {1, BvLine::LevelRenamed, false},
                          {2, BvLine::ScoresDeleted, false},   {3, BvLine::LevelLocked, true},
                          {4, BvLine::LevelUnlocked, false},   {5, BvLine::LevelEditable, false},
                          {6, BvLine::LevelNotEditable, true}, {7, BvLine::LevelNotEditable, true}};
    for (const Case& c : cases) {
        Editor().statusState = c.state;
        Editor().StatusMessage();
        EXPECT_EQ(Editor().statusLine, c.line) << "state " << c.state << " (7 keeps the last)";
        EXPECT_EQ(Editor().statusRed, c.red) << "state " << c.state;
    }
}

TEST_F(BvLevelEditorTest, LockAndEditableRewriteTheirLineAtOnceWithAStampedStatus)
{
    // The clock is set before the first change, so a status time of 5000 can only be the stamp of
    // that change.
    m_clock.Set(5000);
    // SetLocked itself accepts the small level, although the L key refuses the lock for a tour's
    // first level.
    Editor().SetLocked(true);
    EXPECT_EQ(maptest::Keyed(LevelLines("Small.map"), 'l'), "1");
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusLocked);
    EXPECT_EQ(Editor().statusTime, 5000);
    Editor().SetLocked(false);
    EXPECT_EQ(maptest::Keyed(LevelLines("Small.map"), 'l'), "0");
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusUnlocked);
    Editor().SetEditable(false);
    EXPECT_EQ(maptest::Keyed(LevelLines("Small.map"), 'e'), "0");
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusNotEditable);
    Editor().SetEditable(true);
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusEditable);
    // Lock and editable are already in the file, so they leave nothing to save and must not make
    // the editor ask on leaving.
    EXPECT_FALSE(Editor().edited);
}

TEST_F(BvLevelEditorTest, SaveWritesAndResetsTheScoresOnlyWhenEdited)
{
    const std::string before = LevelText("Small.map");
    // With nothing edited, Save still reports the level as saved, but neither touches the file nor
    // resets the scores.
    Editor().Save();
    EXPECT_EQ(LevelText("Small.map"), before);
    EXPECT_TRUE(Editor().calls.empty());
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved);

    // The status is cleared because the first Save has set it already; without this, the check
    // after the second Save would prove nothing.
    Editor().statusState = BvLevelEditor::StatusNone;
    Environment().SetCell(5, 5, 7);
    // SetCell changes the environment's grid only. The editor's flag has to be set by hand, or
    // Save would skip the write.
    Editor().edited = true;
    Editor().Save();
    EXPECT_EQ(Editor().calls, std::vector<std::string>{"ResetScore"});
    EXPECT_FALSE(Editor().edited);
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved);
    // Loading replaces the cells in memory, so the 7 found afterwards was read from the file.
    Environment().LoadLevel(kSmall, false);
    EXPECT_EQ(CellAt(5, 5), 7);
}

TEST_F(BvLevelEditorTest, SaveAndPlayOnAnUnchangedLevelWritesNothingAndStartsTheRace)
{
    const std::string before = LevelText("Small.map");
    Editor().SaveAndPlay();
    EXPECT_EQ(LevelText("Small.map"), before);
    // Neither ResetScore nor RefreshPreviews is in the list, and the status stays empty: unlike
    // Save, this way does not report an unchanged level as saved.
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"ApplySkin", "StartRace", "StartedFromEditor"}));
    EXPECT_EQ(App().AppState(), BvAppStateRace);
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusNone);
}

TEST_F(BvLevelEditorTest, SaveAndPlayOnAnEditedLevelSavesReloadsAndRaces)
{
    Environment().SetCell(5, 5, 7);
    Editor().edited = true;
    Editor().SaveAndPlay();
    // The scores are reset and the preview of level 0 is refreshed before the race is set up, so
    // the race starts from the saved level.
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"ResetScore", "RefreshPreviews 0", "ApplySkin", "StartRace",
                                                        "StartedFromEditor"}));
    EXPECT_FALSE(Editor().edited);
    EXPECT_EQ(CellAt(5, 5), 7) << "read back from the file";
}

TEST_F(BvLevelEditorTest, CopyThenCancelBringsBackTheUnsavedEdits)
{
    Environment().SetCell(4, 4, 9);
    Editor().edited = true;
    // CopyMap has to keep the grid with its unsaved 9 and the edited flag, because loading another
    // level below overwrites the cells in memory.
    Editor().CopyMap();
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(Editor().calls, std::vector<std::string>{"SetBusy on"});
    // The browser moves to another level, then is left with Back.
    Environment().LoadLevel(kLarge, false);
    Editor().RestoreBackupMap();
    EXPECT_EQ(Environment().CurrentLevel(), kSmall);
    EXPECT_EQ(CellAt(4, 4), 9);
    // The large level has a 5 at (12, 14); the 0 shows that none of it is left under the restored
    // grid.
    EXPECT_EQ(CellAt(12, 14), 0);
    EXPECT_TRUE(Editor().edited);
}

TEST_F(BvLevelEditorTest, APasteFromALargeLevelFillsTheHiddenCellsWhichASaveWrites)
{
    Editor().CopyMap();
    Environment().LoadLevel(kLarge, false);
    // At this point the large level is the open one and serves as the source. The paste goes back
    // to the level that was open at CopyMap and puts the cells in there.
    Editor().PasteCopiedMap();
    EXPECT_EQ(Environment().CurrentLevel(), kSmall);
    EXPECT_EQ(Environment().GridSize(), 10) << "the level keeps its size";
    EXPECT_EQ(Environment().GetLevelName(), "Small");
    // The cell lies outside the 10 x 10 cells in use, so the paste takes the whole grid and not
    // just the visible part.
    EXPECT_EQ(CellAt(12, 14), 5);
    EXPECT_EQ(CellAt(1, 8), 0) << "the Start went with the cells";
    EXPECT_TRUE(Editor().edited);
    Editor().Save();
    Environment().LoadLevel(kSmall, false);
    // This cell is hidden in the small level too. Finding the large level's 2 after a reload shows
    // that Save writes such cells as well.
    EXPECT_EQ(CellAt(19, 19), 2);
}

TEST_F(BvLevelEditorTest, PastingAnIdenticalGridLeavesEditedAsItWas)
{
    Editor().CopyMap();
    // The level is pasted onto itself, so no cell differs. The flag has to follow from a
    // comparison of the grids, not from the paste as such.
    Editor().PasteCopiedMap();
    EXPECT_FALSE(Editor().edited);
}

TEST_F(BvLevelEditorTest, LeaveDropsTheChangesAndRequestsAResetThatStaysInTheMenus)
{
    Environment().SetCell(4, 4, 9);
    // The edited flag was never set here, and the changed cell is still put back to the file's 0.
    Editor().Leave();
    EXPECT_EQ(CellAt(4, 4), 0);
    EXPECT_TRUE(Coordinator().ResetRequested());
}

TEST_F(BvLevelEditorTest, FillSetsEditedOnlyWhenACellChangesAndStartFillsTheWholeLevel)
{
    // The first entry fills just the 10 x 10 cells in use, so the 3 at (15, 15) stays. Filling
    // again changes no cell, and edited stays false.
    Editor().paletteIndex = 0;
    Editor().FillMap();
    EXPECT_TRUE(Editor().edited);
    EXPECT_EQ(CellAt(15, 15), 3) << "only the cells in use";
    Editor().edited = false;
    Editor().FillMap();
    EXPECT_FALSE(Editor().edited);
    // The Start is the exception: it fills the hidden cells too, so the 3 at (15, 15) is gone as
    // well.
    Editor().paletteIndex = 1;
    Editor().FillMap();
    EXPECT_TRUE(Environment().AllCellsEqual(BvTile::Start));
}

TEST_F(BvLevelEditorTest, TheBrowsersBackActionEndsACopyWithTheEditsBack)
{
    Environment().SetCell(4, 4, 9);
    Editor().edited = true;
    Press({KeKey::K});
    ASSERT_EQ(App().AppState(), BvAppStateMenus);
    Menus().SetCurrentScreen(BvScreenLevelBrowser);
    // Press would run a frame of the editor, but the browser is on screen now, so the key goes
    // through PressAndRun.
    PressAndRun({static_cast<int>(KeKey::Escape)});
    EXPECT_EQ(App().AppState(), BvAppStateLevelEditor);
    EXPECT_EQ(CellAt(4, 4), 9);
    EXPECT_TRUE(Editor().edited);
}

namespace {
// A level that cannot be written: the edited Small level meets a folder that
// takes no file, and the editor must neither say "saved" nor lose anything.
class BvLevelEditorUnsavedTest : public EditorFixture {
protected:
    static std::filesystem::path Folder() { return testenv::UserDataFolder() / "Maps" / "Editing"; }

    // Tries each way of saving in turn on the same unsaved edit. The attempts build on each other:
    // each needs the edit and its flag to have survived the one before.
    void ExpectNothingClaimedAndNothingLost()
    {
        const std::string before = LevelText("Small.map");
        Environment().SetCell(5, 5, 7);
        Editor().edited = true;
        // The message names the file that could not be written, and the same text is expected
        // again after the failed lock.
        const std::string notSaved = LineText(BvLine::NotSaved) + ": Small.map";

        Editor().Save();
        EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusNotSaved);
        EXPECT_EQ(Editor().StatusText(), notSaved);
        Editor().StatusMessage();
        EXPECT_TRUE(Editor().statusRed);
        EXPECT_TRUE(Editor().edited) << "so that leaving still asks";
        Editor().SaveAndPlay();
        EXPECT_EQ(App().AppState(), BvAppStateLevelEditor) << "not raced without its edits";
        EXPECT_TRUE(Editor().edited);
        EXPECT_TRUE(Editor().calls.empty()) << "no best time is cleared";
        Editor().SetLocked(true);
        EXPECT_EQ(Editor().StatusText(), notSaved);
        // Saving as a new level must not leave a third entry in the tour when its file cannot be
        // written.
        PressWith(KeKey::LeftCtrl, KeKey::S);
        EXPECT_EQ(Environment().CurrentTourLevels(), (std::vector<std::string>{"Small.map", "Large.map"}));
        EXPECT_EQ(Environment().CurrentLevel(), kSmall);
        EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusNotSaved);

        // The old file has to be whole, and no temporary file may stay behind from the failed
        // attempts.
        EXPECT_EQ(LevelText("Small.map"), before);
        EXPECT_EQ(CellAt(5, 5), 7) << "the edit is still there to save";
        EXPECT_TRUE(testenv::TemporariesIn(Folder()).empty());
    }

    // Has to run after ExpectNothingClaimedAndNothingLost on the same editor: it saves the edit
    // left from there, and it counts on the recorded calls still being empty.
    void ExpectSavedOnceItCanBe()
    {
        Editor().Save();
        EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved);
        EXPECT_EQ(Editor().StatusText(), LineText(BvLine::LevelSaved));
        EXPECT_FALSE(Editor().edited);
        EXPECT_EQ(Editor().calls, std::vector<std::string>{"ResetScore"});
        Environment().LoadLevel(kSmall, false);
        EXPECT_EQ(CellAt(5, 5), 7);
    }
};
} // namespace

TEST_F(BvLevelEditorUnsavedTest, OnAFullDiskNothingIsCalledSavedAndNothingIsLost)
{
    testenv::SmallFileSystem disk(Folder(), 64);
    // Mounting may not be possible on the machine that runs the tests, so the test is then skipped
    // and not failed.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    disk.Fill();
    // The failure is also logged to standard output, which is captured so that the file and the
    // system's reason can be looked for in it.
    testing::internal::CaptureStdout();
    ExpectNothingClaimedAndNothingLost();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not saved: " + (Folder() / "Small.map").string() + " (No space left on device)."),
              std::string::npos)
        << log;
    // Room has to be made before the second helper, which expects the write to succeed.
    disk.Free();
    ExpectSavedOnceItCanBe();
}

TEST_F(BvLevelEditorUnsavedTest, InAFolderThatTakesNoFileNothingIsCalledSavedAndNothingIsLost)
{
    {
        // The inner block ends the life of this object, and with it the ban on writing, before the
        // save that has to succeed.
        const testenv::UnwritableFolder folder(Folder());
        if (!folder.Made()) {
            GTEST_SKIP() << "no folder here can be kept from being written";
        }
        testing::internal::CaptureStdout();
        ExpectNothingClaimedAndNothingLost();
        // This log is captured just to keep it out of the test output; its wording is checked in
        // the full-disk test.
        testing::internal::GetCapturedStdout();
    }
    ExpectSavedOnceItCanBe();
}
