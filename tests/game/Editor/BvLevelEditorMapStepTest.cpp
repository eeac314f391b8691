/*
 * Feeds simulated mouse, keyboard and pad input to the level editor one frame at a time, then
 * reads back the map cells, the cursor, the edited flag and the sounds started. Held buttons and
 * the pointer position last from frame to frame, so a stroke is a press, some moves and a release,
 * with an editor frame after each. A test picks its tile by setting the palette entry first.
 * Pointer, keys and pad all end in a write to one cell, except for F, which can fill the whole
 * level.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvOptions.h"
#include "EditorTestSupport.h"
#include "Input/KeInput.h"
#include "Screen/Surface/KeSurface.h"

#include <gtest/gtest.h>

using editortest::EditorFixture;

namespace {

// Palette entries and tile codes are different numbers: writing with entry 20 puts code 1 into the
// cell.
constexpr int32_t kFirstBlockEntry = 20;

class BvLevelEditorMapStepTest : public EditorFixture {
protected:
    // The button stays down after this frame, so the DragTo calls that follow continue the same
    // stroke until Release.
    void PressMouse(int slot, int x, int y)
    {
        m_frames.MoveMouse(x, y);
        m_frames.HoldButton(slot);
        EditorFrame();
    }

    void DragTo(int x, int y)
    {
        m_frames.MoveMouse(x, y);
        EditorFrame();
    }

    void Release(int slot)
    {
        m_frames.HoldButton(slot, false);
        EditorFrame();
    }

    // The second frame runs with the button up again, so the next call counts as a new press and
    // not as a held button.
    void PadFrame(bool platform::GamePadState::*button)
    {
        m_pad.state.*button = true;
        EditorFrame();
        m_pad.state.*button = false;
        EditorFrame();
    }
};

} // namespace

TEST_F(BvLevelEditorMapStepTest, AClickWritesTheCellUnderThePointerByBlockSize)
{
    struct Case {
        int32_t level;
        int32_t x, y;
    };
    // The same click lands in different cells: with 64 pixel blocks 130 / 64 = 2 and 70 / 64 = 1,
    // with 32 pixel blocks 130 / 32 = 4 and 70 / 32 = 2.
    for (const Case& c : {Case{kSmall, 2, 1}, Case{kLarge, 4, 2}}) {
        OpenLevel(c.level);
        Editor().paletteIndex = kFirstBlockEntry;
        // The count is read and dropped here so that the check after the click sees only the
        // click's own sound.
        Started("Select");
        ClickAt(130, 70);
        EXPECT_EQ(CellAt(c.x, c.y), 1) << "level " << c.level;
        EXPECT_EQ(Editor().cursorX, static_cast<float>(c.x));
        EXPECT_EQ(Editor().cursorY, static_cast<float>(c.y));
        EXPECT_TRUE(Editor().edited);
        EXPECT_EQ(Started("Select"), 1);
    }
}

TEST_F(BvLevelEditorMapStepTest, ADragPaintsEachCrossedCellWithOneSoundEachAndTheRightButtonErases)
{
    Editor().paletteIndex = kFirstBlockEntry;
    Started("Select");
    // With 64 pixel blocks x = 70 and x = 100 both lie in column 1, 140 in column 2 and 200 in
    // column 3, all in row 3. Four frames therefore enter three cells, and staying in column 1
    // must not sound again.
    PressMouse(KeInput::MouseLeft, 70, 200);
    DragTo(100, 200);
    DragTo(140, 200);
    DragTo(200, 200);
    Release(KeInput::MouseLeft);
    for (const int32_t x : {1, 2, 3}) {
        EXPECT_EQ(CellAt(x, 3), 1) << x;
    }
    EXPECT_EQ(Started("Select"), 3) << "once per new cell";
    DragTo(260, 200);
    EXPECT_EQ(CellAt(4, 3), 0) << "the latch ends with the button";

    // The erasing stroke starts in column 2, so column 1 has to keep its block.
    PressMouse(KeInput::MouseRight, 140, 200);
    DragTo(200, 200);
    Release(KeInput::MouseRight);
    EXPECT_EQ(CellAt(1, 3), 1);
    EXPECT_EQ(CellAt(2, 3), 0);
    EXPECT_EQ(CellAt(3, 3), 0);
}

TEST_F(BvLevelEditorMapStepTest, StartStaysSingleAndFWithStartPlacesOne)
{
    Editor().paletteIndex = 1;
    ClickAt(330, 330);
    EXPECT_EQ(CellAt(5, 5), BvTile::Start);
    EXPECT_EQ(CellAt(1, 8), 0);

    Editor().cursorX = 3;
    Editor().cursorY = 3;
    Editor().paletteMouseMode = false;
    // F places a single start at the cursor instead of filling: (0, 0) stays blank, and the start
    // set by the click at (5, 5) is cleared because a level holds one.
    Press({KeKey::F});
    EXPECT_EQ(CellAt(3, 3), BvTile::Start);
    EXPECT_EQ(CellAt(5, 5), 0);
    EXPECT_EQ(CellAt(0, 0), 0);
}

TEST_F(BvLevelEditorMapStepTest, FFillsUnlessEveryCellHoldsTheTileAndWithDeleteFillsBlank)
{
    Editor().paletteIndex = kFirstBlockEntry;
    Press({KeKey::F});
    EXPECT_TRUE(Environment().AllCellsEqual(1));
    EXPECT_TRUE(Editor().edited);
    EXPECT_EQ(CellAt(15, 15), 3) << "only the level's own cells";

    // The flag is cleared by hand so that the second F can show that a fill which would change
    // nothing does not mark the level as edited.
    Editor().edited = false;
    Press({KeKey::F});
    EXPECT_FALSE(Editor().edited);

    // Delete overrides the palette entry, which is still the block.
    Press({KeKey::F, KeKey::Delete});
    EXPECT_TRUE(Environment().AllCellsEqual(0));
    EXPECT_TRUE(Editor().edited);
}

TEST_F(BvLevelEditorMapStepTest, CtrlFAndAClickOnAToolbarButtonWriteNothing)
{
    Editor().paletteIndex = kFirstBlockEntry;
    PressWith(KeKey::LeftCtrl, KeKey::F);
    EXPECT_EQ(CellAt(0, 0), 0);
    EXPECT_FALSE(Editor().edited);

    // This point is also inside cell (1, 0), since 120 / 64 = 1 and 18 / 64 = 0, so a click that
    // passed through the toolbar would show up there.
    ClickAt(120, 18);
    EXPECT_EQ(Editor().statusState, BvLevelEditor::StatusSaved) << "the Save button acted";
    EXPECT_EQ(CellAt(1, 0), 0);
    EXPECT_FALSE(Editor().placeLatch);
    // Likewise over cell (2, 0). The button is still down when the cell is checked.
    m_frames.MoveMouse(170, 18);
    m_frames.HoldButton(KeInput::MouseLeft);
    EditorFrame();
    EXPECT_EQ(Editor().calls, (std::vector<std::string>{"ApplySkin", "StartRace", "StartedFromEditor"}));
    EXPECT_EQ(CellAt(2, 0), 0) << "Play does not write into the raced level";
    m_frames.HoldButton(KeInput::MouseLeft, false);
}

TEST_F(BvLevelEditorMapStepTest, PadAPlacesAtTheCursorAndXErases)
{
    Editor().paletteIndex = kFirstBlockEntry;
    // One step right takes the cursor from (0, 0) to (1, 0), where both pad buttons then act.
    m_pad.state.dpadRight = true;
    EditorFrame();
    m_pad.state.dpadRight = false;
    PadFrame(&platform::GamePadState::a);
    EXPECT_EQ(CellAt(1, 0), 1);
    PadFrame(&platform::GamePadState::x);
    EXPECT_EQ(CellAt(1, 0), 0);
}

TEST_F(BvLevelEditorMapStepTest, KeysMoveTheCursorInsideTheLevelAndReturnPlaces)
{
    Editor().paletteIndex = kFirstBlockEntry;
    Press({KeKey::Left});
    Press({KeKey::Up});
    EXPECT_EQ(Editor().cursorX, 0.0f);
    // Twelve steps are more than the ten rows, so the cursor has to stop at row 9.
    for (int i = 0; i < 12; ++i) {
        Press({KeKey::Down});
    }
    EXPECT_EQ(Editor().cursorY, 9.0f);
    Press({KeKey::Return});
    EXPECT_EQ(CellAt(0, 9), 1);
}

TEST_F(BvLevelEditorMapStepTest, In3DTheCellComesFromThePickPictureAndNoCellMeansNoWrite)
{
    Options().SetOn(BvOptions::Flag::ThreeD, true);
    // A pixel of 0xFFFFFFFF stands for no cell, so only the one pixel set below can be picked.
    KeSurface pick(640, 640);
    for (int32_t i = 0; i < pick.PixelCount(); ++i) {
        pick.Pixels()[i] = 0xFFFFFFFF;
    }
    pick.Pixels()[300 * pick.Pitch() + 300] = 0xFF324600; // red 50, green 70: cell (5, 7)
    Editor().pickPicture = &pick;
    Editor().paletteIndex = kFirstBlockEntry;
    ClickAt(300, 300);
    EXPECT_EQ(CellAt(5, 7), 1);

    // Blanked by hand, so that a wrong write at the cursor, which is still on this cell, would be
    // seen.
    Environment().SetCell(5, 7, 0);
    ClickAt(100, 100);
    EXPECT_EQ(Editor().cursorX, 5.0f) << "no cell: the cursor stays";
    EXPECT_EQ(CellAt(5, 7), 0) << "a click on no cell writes nothing";
    Editor().pickPicture = nullptr;
    ClickAt(300, 300);
    EXPECT_EQ(CellAt(5, 7), 0);
    Press({KeKey::Return});
    EXPECT_EQ(CellAt(5, 7), 1) << "keys still write at the cursor";
}

TEST_F(BvLevelEditorMapStepTest, ThePalettePicksByPointerAndKeysAndClosesWithTheChoice)
{
    struct Case {
        int x, y;
        int32_t entry;
    };
    // The pointer at the right edge slides the panel open; after a choice it
    // stays shut until the pointer has left it to the left.
    for (const Case& c : {Case{600, 100, 21}, Case{630, 40, 0}}) {
        m_frames.MoveMouse(300, 300);
        EditorFrame();
        m_frames.MoveMouse(630, 300);
        for (int frame = 0; frame < 20; ++frame) {
            EditorFrame();
        }
        ASSERT_TRUE(Editor().paletteOpen);
        // Neither case expects 5, so the check cannot pass on a choice left over from before.
        Editor().paletteIndex = 5;
        ClickAt(c.x, c.y);
        EXPECT_EQ(Editor().paletteIndex, c.entry) << c.x << ", " << c.y;
        EXPECT_TRUE(Editor().paletteHeldClosed);
    }
    Editor().paletteIndex = 5;
    Press({KeKey::Space});
    EXPECT_TRUE(Editor().paletteToggled);
    ClickAt(300, 300);
    EXPECT_EQ(Editor().paletteIndex, 5) << "left of the palette: closed, entry kept";
    EXPECT_FALSE(Editor().paletteToggled);

    Press({KeKey::Space});
    Editor().paletteColumn = 0;
    Editor().paletteRow = 0;
    Editor().paletteMouseMode = false;
    // From column 0, row 0, Down and then Left reach entry 21, the one the click at (600, 100)
    // chose.
    Press({KeKey::Down});
    Press({KeKey::Left});
    Press({KeKey::Return});
    EXPECT_EQ(Editor().paletteIndex, 21);
    EXPECT_EQ(CellAt(0, 0), 0) << "choosing writes nothing";
}
