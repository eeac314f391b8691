/*
 * Runs the whole game in its window and drives the level editor through real frames. One fixture
 * checks how long an editor object lives: it survives a trip to the menus made by a copy, while
 * leaving with Escape puts a fresh one in its place. The other edits the first shipped level with
 * keys and mouse in 2D and 3D and writes pictures of the window on the way. Its checks read the
 * editor's state, the map and the cursor shape after enough frames have passed for the input and
 * the sliding panel to take effect.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeCursorKind.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "engine/Screen/WindowCapture.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
class BvLevelEditorOnScreen : public gametest::GameOnScreen {};
} // namespace

TEST_F(BvLevelEditorOnScreen, TheGameRunsTheEditorInState2AndALeaveMakesAFreshOne)
{
    BvLevelBrowser::OpenEditor(*m_coordinator);
    Frame();
    BvLevelEditor* editor = m_coordinator->Editor();
    ASSERT_NE(editor, nullptr);
    editor->paletteIndex = 20;
    // A new editor's cursor is at (0, 0), so Return writes the tile of entry 20 there.
    Frame({KeKey::Return});
    EXPECT_EQ(m_coordinator->Environment()->GetCell(0, 0), 1) << "the frame ran the editor's input";
    EXPECT_TRUE(editor->edited);

    // A copy keeps the editor and its state.
    Frame({KeKey::K});
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    editor->RestoreBackupMap();
    m_app->SetAppState(BvAppStateLevelEditor);
    Frame();
    // The same pointer means the same object, which is why the palette entry and the edited flag
    // are still there.
    EXPECT_EQ(m_coordinator->Editor(), editor);
    EXPECT_EQ(editor->paletteIndex, 20);
    EXPECT_TRUE(editor->edited);

    // Unedited now (the cell is written back as it was), Escape leaves.
    m_coordinator->Environment()->SetCell(0, 0, 0);
    editor->edited = false;
    // Moved off 0 so that the cursor check below can tell a fresh editor from a kept one.
    editor->cursorX = 3;
    Frame({KeKey::Escape});
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    // Asked for again because the earlier pointer belongs to the editor that was left. The checks
    // compare state, as a new object could have the old one's address.
    const BvLevelEditor* fresh = m_coordinator->Editor();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->paletteIndex, 0);
    EXPECT_EQ(fresh->cursorX, 0.0f);
    EXPECT_FALSE(fresh->edited);
}

namespace {
// Write appends the bare file name, so the closing slash has to stay.
const std::string kFolder = std::string(BLINKVALE_DATA_DIR) + "/../EditorFrames/";

// The game in the level editor on the first shipped level, driven by keys
// and the mouse; what the window shows goes to build/EditorFrames/.
class BvLevelEditorFramesOnScreen : public gametest::GameOnScreen {
protected:
    // Both settings go in before the base set-up runs. The fixed frame time makes frame counts
    // stand for game time whatever the machine's speed: 20 frames are a third of a second.
    void SetUp() override
    {
        m_shippedMaps = true;
        m_fixedFrameTime = 1.0f / 60.0f;
        GameOnScreen::SetUp();
    }

    // Looked up on each call, since leaving the editor replaces the object and a stored reference
    // would dangle. An editor must exist by then, as the pointer is not checked.
    BvLevelEditor& Editor() { return *m_coordinator->Editor(); }
    OvEnvironmentManager& Map() { return *m_coordinator->Environment(); }

    void Run(int32_t frames, std::initializer_list<KeKey> down = {})
    {
        for (int32_t i = 0; i < frames; ++i) {
            Frame(down);
        }
    }

    // The move is queued before the first frame, so that frame already sees it; further frames
    // give the palette time to slide.
    void MoveTo(int32_t x, int32_t y, int32_t frames = 1)
    {
        gametest::GameEvents().MoveMouse(x, y);
        Run(frames);
    }

    void ClickAt(int32_t x, int32_t y)
    {
        gametest::GameEvents().MoveMouse(x, y);
        gametest::GameEvents().Click();
        Run(1);
    }

    void Write(const std::string& name) const { WriteWindow(kFolder + name + ".png"); }
};
} // namespace

TEST_F(BvLevelEditorFramesOnScreen, ARenameRetitlesTheHighscoresScreen)
{
    BvHighscoresManager& scores = *m_coordinator->UiContainer()->Highscores();
    BvLevelBrowser::OpenEditor(*m_coordinator);
    Run(2);
    ASSERT_EQ(m_app->AppState(), BvAppStateLevelEditor);
    scores.UpdateTitle();
    ASSERT_EQ(scores.Title().Text(), KeText::UpperCase("1. " + Map().GetLevelName()));
    // If the level already had this name, the last check would pass without a rename.
    ASSERT_NE(scores.Title().Text(), "1. RIDGE");
    Press(KeKey::N);
    // The old name has to go first, or the typed letters would be added to it.
    for (int32_t i = 0; i < 15; ++i) {
        Press(KeKey::Backspace);
    }
    for (const KeKey key : {KeKey::R, KeKey::I, KeKey::D, KeKey::G, KeKey::E}) {
        Press(key);
    }
    Press(KeKey::Return);
    // UpdateTitle is not called again here, so confirming the name must have refreshed the title
    // itself.
    EXPECT_EQ(scores.Title().Text(), "1. RIDGE");
}

TEST_F(BvLevelEditorFramesOnScreen, PaintsChoosesFromThePaletteRenamesAndSavesTheFirstShippedLevel)
{
    // In the flat view a cell's place on the screen is its column and row times the block size,
    // which the drag below relies on.
    m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, false);
    BvLevelBrowser::OpenEditor(*m_coordinator);
    MoveTo(300, 300, 4);
    ASSERT_EQ(m_app->AppState(), BvAppStateLevelEditor);
    Write("Editor2D");

    // The palette slides open under the pointer; a click chooses column 1, row 1.
    MoveTo(630, 100, 20);
    EXPECT_TRUE(Editor().paletteOpen);
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 160.0f);
    Write("Palette2D");
    ClickAt(600, 100);
    EXPECT_EQ(Editor().paletteIndex, 21);
    // The toolbar's hand cursor and its tooltip.
    MoveTo(120, 18, 2);
    EXPECT_EQ(KeCursorMode, KeCursorHand);
    Write("Tooltip2D");
    MoveTo(300, 300, 20);
    EXPECT_FALSE(Editor().paletteOpen);

    // A drag paints every cell it crosses.
    const int32_t size = Map().BlockSize();
    // The expected code is asked of the editor because a palette entry's number is not the code
    // written to the map.
    const BvTileCode tile = Editor().PaletteTileCode(21);
    // Each position is 5 pixels inside a cell. With 64 pixel blocks the drag runs through x = 133,
    // 197, 261 and 325 at y = 325, one frame in each of the columns 2 to 5.
    gametest::GameEvents().MoveMouse(size * 2 + 5, size * 5 + 5);
    gametest::GameEvents().ButtonDown(SDL_BUTTON_LEFT);
    Run(1);
    for (int32_t x = 3; x <= 5; ++x) {
        MoveTo(size * x + 5, size * 5 + 5);
    }
    gametest::GameEvents().ButtonUp(SDL_BUTTON_LEFT);
    Run(3);
    for (int32_t x = 2; x <= 5; ++x) {
        EXPECT_EQ(Map().GetCell(x, 5), tile) << x;
    }
    EXPECT_TRUE(Editor().edited);
    Write("Painted2D");

    // The options list, a row under the pointer.
    Press(KeKey::F1);
    MoveTo(300, 135, 2);
    EXPECT_TRUE(Editor().optionsOpen);
    EXPECT_EQ(Editor().optionsSelection, 3);
    EXPECT_EQ(KeCursorMode, KeCursorHand) << "the hand over a row";
    Write("OptionsList2D");
    // Rows are 20 pixels high from y = 70, so 90 is the border between entries 0 and 1, while 135
    // above is inside entry 3 (130 to 150).
    MoveTo(300, 90);
    EXPECT_EQ(KeCursorMode, KeCursorArrow) << "the arrow between rows";
    Press(KeKey::F1);
    EXPECT_FALSE(Editor().optionsOpen);

    // A new name, typed into the name box.
    Press(KeKey::N);
    ASSERT_TRUE(Editor().nameEditing);
    for (int32_t i = 0; i < 15; ++i) {
        Press(KeKey::Backspace);
    }
    for (const KeKey key : {KeKey::R, KeKey::I, KeKey::D, KeKey::G, KeKey::E}) {
        Press(key);
    }
    Run(2);
    Write("NameBox2D");
    Press(KeKey::Return);
    EXPECT_FALSE(Editor().nameEditing);
    EXPECT_EQ(KeText::UpperCase(Map().GetLevelName()), "RIDGE");

    // Saving; a level with best times asks first.
    Run(1, {KeKey::S});
    BvPopup& popup = *m_coordinator->UiContainer()->Popup();
    // Whether the question appears depends on the level's best times. Right and then Return choose
    // the answer that saves, so both ways meet in the same checks below.
    if (popup.IsActive()) {
        Run(2);
        Press(KeKey::Right);
        Press(KeKey::Return);
    }
    Run(2);
    EXPECT_FALSE(Editor().edited);
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved);
    EXPECT_TRUE(Editor().statusVisible);
    Write("Saved2D");
}

TEST_F(BvLevelEditorFramesOnScreen, The3DViewShowsTheMarkAndThePaletteOverTheScene)
{
    m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, true);
    BvLevelBrowser::OpenEditor(*m_coordinator);
    Editor().paletteIndex = 20;
    MoveTo(300, 300, 6);
    const KeSurface* pick = Map().PickPicture();
    ASSERT_NE(pick, nullptr);
    // A pointer that moves picks the cell under it from the pick picture.
    MoveTo(310, 300, 2);
    const uint32_t pixel = pick->Pixels()[300 * pick->Pitch() + 310];
    // This value marks a pixel without a cell; there the cursor would not move and the comparison
    // below would mean nothing.
    ASSERT_NE(pixel, 0xFFFFFFFFu);
    // Red / 10 is the column and green / 10 the row: a pixel 0xFF324600 has red 50 and green 70,
    // which is cell (5, 7).
    EXPECT_EQ(Editor().cursorX, static_cast<float>(((pixel >> 16) & 0xFF) / 10));
    EXPECT_EQ(Editor().cursorY, static_cast<float>(((pixel >> 8) & 0xFF) / 10));
    // Rules out cell (0, 0), where a cursor that never followed the pointer would still be.
    EXPECT_NE(Editor().cursorX + Editor().cursorY, 0.0f);
    // The map pass comes before the input: the mark is there from the next frame.
    Run(1);
    Write("Editor3D");
    MoveTo(630, 300, 20);
    EXPECT_TRUE(Editor().paletteOpen);
    Write("Palette3D");
    Press(KeKey::F1);
    MoveTo(300, 235, 2);
    Write("OptionsList3D");
}
