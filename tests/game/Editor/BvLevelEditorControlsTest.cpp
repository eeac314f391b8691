/*
 * Drives the level editor's commands from its toolbar and from its options entries, and checks for
 * each whether it acts at once or opens a question first. Both tables work alike: every case
 * reopens the small level, restores the shared state, applies its own setup, triggers one command,
 * then compares the popup's dialog id and a condition on the result. The remaining tests cover
 * paired buttons, clicks under a popup, and the one entry that depends on the frame's key press.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "EditorTestSupport.h"
#include "Forms/KeTextInput.h"

#include <gtest/gtest.h>

#include <functional>

using editortest::EditorFixture;

namespace {

class BvLevelEditorControlsTest : public EditorFixture {
protected:
    // A click inside the toolbar button.
    void ClickButton(int32_t button)
    {
        // Buttons are 32 pixels wide and high, so an offset of 10 lands well inside the edges,
        // which do not count as hits.
        const BvGuiButton& gui = Editor().guiButtons[static_cast<size_t>(button)];
        ClickAt(gui.x + 10, gui.y + 10);
    }

    // An active popup may have an empty dialog id, so the absence of a popup needs a text of its
    // own.
    std::string Asked() const { return Popup().IsActive() ? Popup().DialogId() : "(none)"; }
    BvPopup& Popup() const { return *m_container->Popup(); }
};

} // namespace

TEST_F(BvLevelEditorControlsTest, ToolbarButtonsActOrAskByTheLevelsState)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int32_t button;
        const char* asked;
        std::function<bool()> acted;
    };
    // Both flags matter: unsaved changes alone are saved without a question, but with times on
    // record the save has to be confirmed.
    auto editedWithTimes = [this] {
        Editor().edited = true;
        Editor().scoresEmpty = false;
    };
    // Where a question is expected, the condition shows that nothing has happened yet: no call was
    // made, the start tile is still at (1, 8), or the lock is unchanged. Where none is expected,
    // it shows the command's effect, such as the grid going to 20 and the cursor returning to 0.
    const Case cases[] = {
        {"Save, edited with times", editedWithTimes, BvLevelEditor::ButtonSave, "SAVE",
         [this] { return Editor().calls.empty(); }},
        {"Save, unedited", [] {}, BvLevelEditor::ButtonSave, "(none)",
         [this] { return Editor().statusState == BvLevelEditor::StatusSaved; }},
        {"Play, edited with times", editedWithTimes, BvLevelEditor::ButtonPlay, "SAVE_AND_PLAY",
         [this] { return App().AppState() == BvAppStateLevelEditor; }},
        {"Play, unedited", [] {}, BvLevelEditor::ButtonPlay, "(none)",
         [this] { return App().AppState() == BvAppStateRace; }},
        {"MapSizeSmall", [this] { Editor().cursorY = 5; }, BvLevelEditor::ButtonMapSizeSmall, "(none)",
         [this] { return Environment().GridSize() == 20 && Editor().cursorY == 0.0f && Editor().edited; }},
        {"Options", [] {}, BvLevelEditor::ButtonOptions, "(none)", [this] { return Editor().optionsOpen; }},
        {"UnlockedG", [this] { OpenLevel(kLarge); }, BvLevelEditor::ButtonUnlocked, "LOCK",
         [this] { return !Environment().IsLocked(); }},
        // The notice that refuses it has no dialog id.
        {"UnlockedG on the first level", [] {}, BvLevelEditor::ButtonUnlocked, "",
         [this] { return !Environment().IsLocked(); }},
        {"LockedG", [this] { Environment().SetLocked(true); }, BvLevelEditor::ButtonLocked, "(none)",
         [this] { return !Environment().IsLocked(); }},
        {"EditableG", [] {}, BvLevelEditor::ButtonEditable, "NOT_EDITABLE",
         [this] { return Environment().IsEditable(); }},
        {"NotEditableG", [this] { Environment().SetEditable(false); }, BvLevelEditor::ButtonNotEditable, "(none)",
         [this] { return Environment().IsEditable(); }},
        {"Dice, edited", editedWithTimes, BvLevelEditor::ButtonDice, "GENERATE",
         [this] { return CellAt(1, 8) == BvTile::Start; }},
        {"Dice, unedited", [] {}, BvLevelEditor::ButtonDice, "(none)", [this] { return LevelWasGenerated(); }},
        {"Clear", [] {}, BvLevelEditor::ButtonClear, "CLEAR_MAP", [this] { return CellAt(1, 8) == BvTile::Start; }},
        {"Fill", [] {}, BvLevelEditor::ButtonFill, "(none)", [this] { return Environment().AllCellsEqual(0); }},
        {"Copy", [] {}, BvLevelEditor::ButtonCopy, "(none)", [this] { return App().AppState() == BvAppStateMenus; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one editor, so whatever the last one changed (level, flags, application
        // state, popup) is put back before the next.
        OpenLevel(kSmall);
        Environment().SetLocked(false);
        Environment().SetEditable(true);
        App().SetAppState(BvAppStateLevelEditor);
        Popup().SetActive(false);
        // Runs after the resets, which would otherwise undo what the case sets.
        c.setUp();
        // The pairs follow the level in the frame before the click.
        EditorFrame();
        ClickButton(c.button);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_TRUE(c.acted());
    }
}

TEST_F(BvLevelEditorControlsTest, OnlyOneOfEachPairShowsAndButtonsStillActUnderAPopup)
{
    Environment().SetLocked(true);
    // Makes the map large, so the button for the large size is the one that shows; clicking it
    // later must bring the grid to 10. Two swaps from one click would leave it at 20.
    Environment().ToggleBlockSize();
    EditorFrame();
    const auto& buttons = Editor().guiButtons;
    EXPECT_TRUE(buttons[BvLevelEditor::ButtonLocked].visible);
    EXPECT_FALSE(buttons[BvLevelEditor::ButtonUnlocked].visible);
    EXPECT_TRUE(buttons[BvLevelEditor::ButtonMapSizeLarge].visible);
    EXPECT_FALSE(buttons[BvLevelEditor::ButtonMapSizeSmall].visible);
    EXPECT_TRUE(Editor().largeMap);

    Press({KeKey::C});
    // Without an open popup the clicks below would prove nothing about acting under one.
    ASSERT_TRUE(Popup().IsActive());
    ClickButton(BvLevelEditor::ButtonOptions);
    EXPECT_TRUE(Editor().optionsOpen);
    ClickButton(BvLevelEditor::ButtonMapSizeLarge);
    EXPECT_EQ(Environment().GridSize(), 10) << "a single click swaps the size once";
}

TEST_F(BvLevelEditorControlsTest, OptionsEntriesRunTheirCommandOrAsk)
{
    struct Case {
        int32_t entry;
        std::function<void()> setUp;
        const char* asked;
        std::function<bool()> acted;
    };
    // Entries 4, 5, 8 and 9 appear twice, once for the state in which they ask and once for the
    // state in which they act. Entries 11 and 12 both meet an edited level, but only 11 asks
    // before generating. Entry 1 has its own test below, since it needs a key press. Where the
    // condition is simply true, the question is the whole check.
    const Case cases[] = {
        {0, [] {}, "(none)", [this] { return Editor().paletteToggled && !Editor().paletteHeldClosed; }},
        {2, [this] { Environment().AssignLevelName(LineText(BvLine::NewLevelName)); }, "(none)",
         [this] { return Editor().nameEditing && Editor().NameInput()->Text().empty(); }},
        {3, [] {}, "(none)", [this] { return Environment().GridSize() == 20 && Editor().edited; }},
        {4, [this] { OpenLevel(kLarge); }, "LOCK", [this] { return !Environment().IsLocked(); }},
        {4, [this] { Environment().SetLocked(true); }, "(none)",
         [this] { return Editor().statusState == BvLevelEditor::StatusUnlocked; }},
        {5, [] {}, "NOT_EDITABLE", [] { return true; }},
        {5, [this] { Environment().SetEditable(false); }, "(none)", [this] { return Environment().IsEditable(); }},
        {6, [] {}, "RESET_SCORE", [this] { return Editor().calls.empty(); }},
        {7, [] {}, "CLEAR_MAP", [] { return true; }},
        {8, [this] { Editor().edited = true; }, "(none)",
         [this] { return Editor().calls == std::vector<std::string>{"ResetScore"}; }},
        {8,
         [this] {
             Editor().edited = true;
             Editor().scoresEmpty = false;
         },
         "SAVE", [] { return true; }},
        {9, [] {}, "(none)", [this] { return App().AppState() == BvAppStateRace; }},
        {9,
         [this] {
             Editor().edited = true;
             Editor().scoresEmpty = false;
         },
         "SAVE_AND_PLAY", [] { return true; }},
        {10, [] {}, "(none)", [this] { return Environment().AllCellsEqual(0); }},
        {11, [this] { Editor().edited = true; }, "GENERATE", [] { return true; }},
        {12, [this] { Editor().edited = true; }, "(none)", [this] { return LevelWasGenerated(); }},
        {13, [] {}, "(none)", [this] { return App().AppState() == BvAppStateMenus; }},
        {14, [] {}, "(none)", [this] { return Coordinator().ResetRequested(); }},
        {15, [] {}, "(none)", [this] { return Editor().calls.empty() && !Editor().edited; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        OpenLevel(kSmall);
        Environment().SetLocked(false);
        Environment().SetEditable(true);
        App().SetAppState(BvAppStateLevelEditor);
        Popup().SetActive(false);
        // Comes after the resets, so a case can lock the level, mark it edited or open another
        // one.
        c.setUp();
        // The entry is run directly, with no click and no frame, so neither the menu's layout nor
        // its opening plays a part.
        Editor().RunDisplayControl(c.entry);
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_TRUE(c.acted());
    }
}

TEST_F(BvLevelEditorControlsTest, PlaceRunsTheInputAgainWithThisFramesPress)
{
    // Entry 20 is the first block, with tile code 1, which is the value expected in the cell at
    // the end.
    Editor().paletteIndex = 20;
    m_frames.Hold({KeKey::Return});
    // Polling and the command share one frame, the one in which Return has just gone down; the
    // entry places a tile by handling that press again.
    Frame([this] {
        PollGamePad();
        Editor().RunDisplayControl(1);
    });
    // Releases the key so that it is not left held after the test.
    m_frames.Hold({KeKey::Return}, false);
    EXPECT_EQ(CellAt(0, 0), 1);
}
