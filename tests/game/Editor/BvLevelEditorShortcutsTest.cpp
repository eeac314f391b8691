/*
 * Sends key presses to the level editor and checks what comes of them: a question in the popup, an
 * act at once, or a letter in the name input. Most tests walk a table of cases; a case prepares
 * the state, sends its key through the frame loop and then reads the popup, the editor, the
 * environment or the list of recorded calls. The editor is built anew for each table case, since
 * its flags and recorded calls would otherwise carry over. The environment, popup and app state
 * outlast the editor, so the loops put back what a case before may have changed.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "EditorTestSupport.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "Platform/FileSteps.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using editortest::EditorFixture;

namespace {

class BvLevelEditorShortcutsTest : public EditorFixture {
protected:
    // The key (with an optional modifier) in one frame.
    void Shortcut(KeKey key, std::optional<KeKey> modifier = std::nullopt)
    {
        // PressWith lets the modifier go again after the press, so the next case does not start
        // with it held.
        if (modifier) {
            PressWith(*modifier, key);
        } else {
            Press({key});
        }
    }

    // The popup holds its message in capitals, so the tests compare it with the upper-case form of
    // the expected line.
    std::string PopupMessage() const { return m_container->Popup()->MessageText()->Text(); }
};

} // namespace

TEST_F(BvLevelEditorShortcutsTest, QuestionsAskedByTheKeysWithTheirMessages)
{
    // The message is a function so that its line is looked up when the case is checked, not when
    // the table is built.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        KeKey key;
        std::optional<KeKey> modifier;
        const char* id;
        std::function<std::string()> message;
    };
    // Both flags are needed for the question about scores. With edited alone, S saves without
    // asking, as the case "S edited without times" in the next test shows.
    auto edited = [this] {
        Editor().edited = true;
        Editor().scoresEmpty = false;
    };
    // The level's file is not moved to its new name: nothing of it is saved.
    auto renamedUnsaved = [this] {
        // The input has to be open before its text can be replaced. The fault is armed just around
        // the Return that commits the name, so that the file steps of the other cases go through.
        Press({KeKey::N});
        Editor().NameInput()->SetText("Renamed");
        platform::ArmFileStepFault(1, platform::StepFault::Fail);
        Press({KeKey::Return});
        platform::DisarmFileStepFault();
        EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusNotSaved);
        // The edited flag stays false here, yet Escape has to ask in this case: the question must
        // also come up for a name that is not on disk.
        EXPECT_FALSE(Editor().edited);
    };
    // The order has an effect: NewEditor loads no level, so from the case "L on a second level"
    // on, the large level stays open for the cases below it.
    const Case cases[] = {
        {"C", [] {}, KeKey::C, std::nullopt, "CLEAR_MAP", [] { return LineText(BvLine::ClearQuestion); }},
        {"Ctrl + C", [] {}, KeKey::C, KeKey::LeftCtrl, "CLEAR_MAP", [] { return LineText(BvLine::ClearQuestion); }},
        {"P", edited, KeKey::P, std::nullopt, "SAVE_AND_PLAY",
         [] {
             return LineText(BvLine::SaveTitle) + " & " + LineText(BvLine::PlayTitle) + ": " +
                    LineText(BvLine::ResetScoresQuestion);
         }},
        {"S", edited, KeKey::S, std::nullopt, "SAVE",
         [] { return LineText(BvLine::SaveTitle) + ": " + LineText(BvLine::ResetScoresQuestion); }},
        {"L on a second level", [this] { OpenLevel(kLarge); }, KeKey::L, std::nullopt, "LOCK",
         [] { return LineText(BvLine::LockQuestion); }},
        {"E", [] {}, KeKey::E, std::nullopt, "NOT_EDITABLE", [] { return LineText(BvLine::NotEditableQuestion); }},
        {"G", edited, KeKey::G, std::nullopt, "GENERATE", [] { return LineText(BvLine::GenerateQuestion); }},
        {"Ctrl + R", [] {}, KeKey::R, KeKey::LeftCtrl, "RESET_SCORE",
         [] { return LineText(BvLine::ResetScoresQuestion); }},
        {"Escape", edited, KeKey::Escape, std::nullopt, "LEAVE_WITHOUT_SAVING",
         [] { return LineText(BvLine::LeaveEditorQuestion); }},
        {"Escape after a name that was not saved", renamedUnsaved, KeKey::Escape, std::nullopt, "LEAVE_WITHOUT_SAVING",
         [] { return LineText(BvLine::LeaveEditorQuestion); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEditor();
        // The question of the case before is still open, as the popup does not go with the editor.
        // Left active, it would meet the next key and let the check for an active popup pass on an
        // old question.
        Popup().SetActive(false);
        c.setUp();
        Shortcut(c.key, c.modifier);
        ASSERT_TRUE(Popup().IsActive());
        EXPECT_EQ(Popup().DialogId(), c.id);
        EXPECT_EQ(PopupMessage(), KeText::UpperCase(c.message()));
        EXPECT_FALSE(Editor().paletteMouseMode);
    }
}

TEST_F(BvLevelEditorShortcutsTest, KeysThatActAtOnce)
{
    // Here a case has a check of its own in place of a dialog id and message, because no question
    // may come up.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        KeKey key;
        std::optional<KeKey> modifier;
        std::function<void()> check;
    };
    // Several cases are the counterpart of a question in the test above: the same key acts at once
    // when there is nothing to lose, or when the act takes back a lock or a mark as not editable.
    const Case cases[] = {
        {"R alone", [] {}, KeKey::R, std::nullopt, [this] { EXPECT_TRUE(Editor().calls.empty()); }},
        {"N", [] {}, KeKey::N, std::nullopt,
         [this] {
             EXPECT_TRUE(Editor().nameEditing);
             EXPECT_EQ(Editor().NameInput()->Text(), "Small");
         }},
        {"S unedited", [] {}, KeKey::S, std::nullopt,
         [this] { EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved); }},
        {"S edited without times", [this] { Editor().edited = true; }, KeKey::S, std::nullopt,
         [this] { EXPECT_EQ(Editor().calls, std::vector<std::string>{"ResetScore"}); }},
        {"P unedited", [] {}, KeKey::P, std::nullopt, [this] { EXPECT_EQ(App().AppState(), BvAppStateRace); }},
        {"L locked", [this] { Environment().SetLocked(true); }, KeKey::L, std::nullopt,
         [this] { EXPECT_FALSE(Environment().IsLocked()); }},
        {"E not editable", [this] { Environment().SetEditable(false); }, KeKey::E, std::nullopt,
         [this] { EXPECT_TRUE(Environment().IsEditable()); }},
        {"Shift + G edited", [this] { Editor().edited = true; }, KeKey::G, KeKey::LeftShift,
         [this] { EXPECT_TRUE(LevelWasGenerated()); }},
        {"G unedited", [] {}, KeKey::G, std::nullopt,
         [this] {
             EXPECT_TRUE(LevelWasGenerated());
             EXPECT_TRUE(Editor().edited);
         }},
        {"K", [] {}, KeKey::K, std::nullopt,
         [this] {
             EXPECT_EQ(App().AppState(), BvAppStateMenus);
             EXPECT_EQ(Editor().calls, std::vector<std::string>{"SetBusy on"});
         }},
        {"Space", [] {}, KeKey::Space, std::nullopt, [this] { EXPECT_TRUE(Editor().paletteToggled); }},
        {"Tab", [this] { Editor().cursorX = 4; }, KeKey::Tab, std::nullopt,
         [this] {
             // The small level has blocks of 64 pixels, so 640 / 64 = 10 cells a side; Tab turns
             // that into 20. The cursor, put at 4 by the setup, has to return to 0.
             EXPECT_EQ(Environment().GridSize(), 20);
             EXPECT_EQ(Editor().cursorX, 0.0f);
             EXPECT_TRUE(Editor().edited);
             EXPECT_TRUE(Environment().MapChanged());
         }},
        {"Escape with the palette held open", [this] { Editor().paletteToggled = true; }, KeKey::Escape, std::nullopt,
         [this] {
             // The first Escape is spent on the palette and must not leave the editor as well.
             EXPECT_FALSE(Editor().paletteToggled);
             EXPECT_FALSE(Coordinator().ResetRequested());
         }},
        {"Escape unedited", [] {}, KeKey::Escape, std::nullopt,
         [this] { EXPECT_TRUE(Coordinator().ResetRequested()); }},
        {"F1", [] {}, KeKey::F1, std::nullopt, [this] { EXPECT_TRUE(Editor().optionsOpen); }},
    };
    // No case before "Escape unedited" may request a reset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OpenLevel reads the level from disk again, which drops unsaved cells of the case before,
        // such as a generated level. The app state has to be set back separately, because P leaves
        // it at the race and K at the menus.
        OpenLevel(kSmall);
        App().SetAppState(BvAppStateLevelEditor);
        c.setUp();
        Shortcut(c.key, c.modifier);
        EXPECT_FALSE(Popup().IsActive());
        c.check();
        // A failed EXPECT lets the loop go on, so a popup that came up by mistake is closed here
        // and cannot take the key of the next case.
        Popup().SetActive(false);
    }
}

TEST_F(BvLevelEditorShortcutsTest, EachConfirmedQuestionHasItsEffect)
{
    struct Case {
        KeKey key;
        std::function<void()> check;
        // A tour's first level is not locked at all.
        int32_t level = kSmall;
    };
    const Case cases[] = {
        {KeKey::C,
         [this] {
             // The small level is written with the Start at (1, 8) and a 3 at (15, 15), so both
             // zeros show that something was cleared.
             EXPECT_EQ(CellAt(1, 8), 0);
             EXPECT_EQ(CellAt(15, 15), 0) << "also outside the 10 x 10 level";
             EXPECT_TRUE(Editor().edited);
         }},
        {KeKey::L, [this] { EXPECT_TRUE(Environment().IsLocked()); }, kLarge},
        {KeKey::E, [this] { EXPECT_FALSE(Environment().IsEditable()); }},
        {KeKey::S, [this] { EXPECT_EQ(Editor().calls, std::vector<std::string>{"ResetScore"}); }},
        {KeKey::P, [this] { EXPECT_EQ(App().AppState(), BvAppStateRace); }},
        {KeKey::G, [this] { EXPECT_TRUE(LevelWasGenerated()); }},
        {KeKey::Escape, [this] { EXPECT_TRUE(Coordinator().ResetRequested()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // OpenLevel comes first because it builds a new editor, and the flags set below would be
        // lost with the old one. Lock and editable are set back so that L and E ask instead of
        // acting at once; the other two flags make S, P, G and Escape ask.
        OpenLevel(c.level);
        Environment().SetLocked(false);
        Environment().SetEditable(true);
        Editor().edited = true;
        Editor().scoresEmpty = false;
        Press({c.key});
        // This has to be an ASSERT: with no popup open, the Right and Return of ConfirmPopup would
        // go to the editor itself.
        ASSERT_TRUE(Popup().IsActive());
        ConfirmPopup();
        EXPECT_FALSE(Popup().IsActive());
        c.check();
    }
    // Ctrl + R stands outside the table, whose cases press one key without a modifier. The new
    // editor starts with no recorded calls, so the single ResetScore can come from this answer
    // alone.
    OpenLevel(kSmall);
    PressWith(KeKey::LeftCtrl, KeKey::R);
    // Forward, as the game's clock only goes: a fresh editor's empty status,
    // timed from 0, is long past.
    m_clock.Set(1234567);
    // The clock has moved between question and answer, so the stamp must be the time of the
    // answer.
    ConfirmPopup();
    EXPECT_EQ(Editor().calls, std::vector<std::string>{"ResetScore"});
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusScoresReset);
    EXPECT_EQ(Editor().statusTime, 1234567);
}

// A slow frame carries the last letters and the Return after them.
TEST_F(BvLevelEditorShortcutsTest, LettersTypedInTheFrameOfReturnAreInTheName)
{
    Press({KeKey::N});
    // All four characters wait for one EditorFrame. The input opens with "Small", the letters are
    // added at its end and the newline commits "SmallIce"; a Return handled ahead of the letters
    // would commit "Small".
    m_frames.Type("Ice\n");
    EditorFrame();
    EXPECT_FALSE(Editor().nameEditing);
    EXPECT_EQ(Environment().GetLevelName(), "SmallIce");
}

TEST_F(BvLevelEditorShortcutsTest, TheNameEntryTypesCommitsOrDrops)
{
    // Three rounds on one editor: a name dropped by Escape, one committed by Return, and an empty
    // one. Each round starts from the name that the one before left behind.
    Press({KeKey::N});
    Press({KeKey::C});
    EXPECT_FALSE(Popup().IsActive()) << "letters type, they start no shortcut";
    EXPECT_EQ(Editor().NameInput()->Text(), "Smallc");
    Press({KeKey::Escape});
    EXPECT_FALSE(Editor().nameEditing);
    EXPECT_EQ(Environment().GetLevelName(), "Small");

    Press({KeKey::N});
    Press({KeKey::X});
    Press({KeKey::Return});
    EXPECT_FALSE(Editor().nameEditing);
    EXPECT_EQ(Environment().GetLevelName(), "Smallx");
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusRenamed);
    // The whole list is compared, so it also shows that the dropped entry above recorded no call.
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"RefreshCaption", "UpdateTitle"}));
    EXPECT_FALSE(Editor().edited) << "the name is written to the level's file at once";
    // Reading the level again proves that the name came from the file and not from memory.
    Environment().ReloadLevel();
    EXPECT_EQ(Environment().GetLevelName(), "Smallx");

    Press({KeKey::N});
    // An empty name is not kept as such: the level gets the default name, and the next N shows
    // that default as an empty input again.
    Editor().NameInput()->SetText("");
    Press({KeKey::Return});
    EXPECT_EQ(Environment().GetLevelName(), LineText(BvLine::NewLevelName));
    Press({KeKey::N});
    EXPECT_EQ(Editor().NameInput()->Text(), "") << "the default name opens the input empty";
}

TEST_F(BvLevelEditorShortcutsTest, TheOptionsListClosesByBackF1OrSpaceWithoutLeaving)
{
    // With the list closed, Escape would leave, Space would toggle the palette and F1 would open
    // the list. The checks show that the key closes the list and does nothing more. Each round
    // ends with the list closed, so one editor serves all three.
    for (const KeKey key : {KeKey::Escape, KeKey::F1, KeKey::Space}) {
        Press({KeKey::F1});
        ASSERT_TRUE(Editor().optionsOpen);
        Press({key});
        EXPECT_FALSE(Editor().optionsOpen);
        EXPECT_FALSE(Coordinator().ResetRequested());
        EXPECT_FALSE(Editor().paletteToggled);
    }
}

TEST_F(BvLevelEditorShortcutsTest, CtrlSSavesANewLevelAndEditingGoesOnInItAsOnDisk)
{
    // The cell is changed in memory only, so the small level's own file still has 0 at (6, 6).
    Environment().SetCell(6, 6, 4);
    Editor().edited = true;
    PressWith(KeKey::LeftCtrl, KeKey::S);
    EXPECT_EQ(Environment().CurrentTourLevels().size(), 3u);
    // Levels count from 0: the tour had levels 0 and 1, so the new one is 2 and the previews are
    // refreshed for that number.
    EXPECT_EQ(Environment().CurrentLevel(), 2);
    EXPECT_EQ(CellAt(6, 6), 4) << "read back from the new level's file";
    EXPECT_EQ(Environment().GetLevelName(), LineText(BvLine::NewLevelName));
    // No ResetScore is in the list: the new level gets a score file of its own, and the times of
    // the level it came from stay.
    EXPECT_EQ(Editor().calls,
              (std::vector<std::string>{"SelectTour 0", "RefreshPreviews 2", "CreateScoreFile", "RefreshCaption"}));
    // The level on screen is the new one as on disk: leaving loses nothing.
    EXPECT_FALSE(Editor().edited);
    Press({KeKey::Escape});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_TRUE(Coordinator().ResetRequested());
    Environment().LoadLevel(kSmall, false);
    EXPECT_EQ(CellAt(6, 6), 0) << "the level opened before is as it was";
}

// Nothing before a tour's first level opens it again: its lock is refused,
// and the notice says why, whichever way it is asked for.
TEST_F(BvLevelEditorShortcutsTest, TheFirstLevelOfATourIsNotLockedAndTheNoticeSaysWhy)
{
    OpenLevel(kSmall);
    ASSERT_EQ(Environment().CurrentLevel(), 0);
    Shortcut(KeKey::L);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "");
    EXPECT_EQ(PopupMessage(), KeText::UpperCase(LineText(BvLine::FirstLevelStaysOpen)));
    // A single button makes this a notice to be acknowledged; there is no answer that could set
    // the lock after all.
    EXPECT_EQ(Popup().Buttons().List()->GetButtons().size(), 1u);
    ConfirmPopup();
    EditorFrame();
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FALSE(Environment().IsLocked());
    // The check before looked at the level in memory; loading it again looks at the file.
    Environment().LoadLevel(kSmall, false);
    EXPECT_FALSE(Environment().IsLocked()) << "the file took the lock";
}
