/*
 * Checks the editor's options list, which can be worked by keys or by the mouse. The fixture opens
 * the list directly, and its helpers give one press or click and draw one frame, after which the
 * tests read the selection and the highlight's pixels. Keys and mouse share one selection, and a
 * vertical mouse move decides which of them owns it.
 */
#include "Editor/BvLevelEditor.h"

#include "Core/BvAppState.h"
#include "EditorDrawTestSupport.h"
#include "Input/KeInput.h"

#include <gtest/gtest.h>

#include <initializer_list>

using editortest::EditorDrawFixture;

namespace {

class BvLevelEditorOptionsListTest : public EditorDrawFixture {
protected:
    BvLevelEditorOptionsListTest()
    {
        // At y = 500 the pointer is below the last row, which ends at 370, so no row is selected
        // to begin with.
        m_frames.MoveMouse(300, 500);
        Settle();
        Editor().optionsOpen = true;
    }

    // One drawn frame in which these keys go down (up in the input's frame before).
    void PressDrawn(std::initializer_list<KeKey> keys)
    {
        m_frames.Hold(keys, false);
        m_frames.Next();
        m_frames.Hold(keys);
        DrawnFrame();
        m_frames.Hold(keys, false);
    }

    void ClickDrawn(int x, int y)
    {
        m_frames.ClickAt(x, y);
        DrawnFrame();
    }

    // The row of the entry drawn highlighted: its two green lines.
    bool Highlighted(int32_t entry) const
    {
        // For entry 3 y is 130, so the lines are looked for at 146 and 126.
        const int32_t y = 70 + 20 * entry;
        return Pixel(25, y + 16) == 0x00C00Au && Pixel(600, y - 4) == 0x00C00Au;
    }
};

} // namespace

TEST_F(BvLevelEditorOptionsListTest, KeysMoveTheHighlightAndWrapAtBothEnds)
{
    struct Case {
        int32_t from;
        KeKey key;
        int32_t to;
    };
    // The entries run from 0 to 14 and -1 means none is selected; from there Down goes to the
    // first and Up to the last.
    const Case cases[] = {
        {-1, KeKey::Down, 0}, {-1, KeKey::Up, 14}, {14, KeKey::Down, 0}, {0, KeKey::Up, 14}, {6, KeKey::Down, 7}};
    for (const Case& c : cases) {
        Editor().optionsOpen = true;
        Editor().optionsKeyMode = true;
        // Equal to the pointer's real height, so the list sees no mouse move and the key is not
        // spent on noting one.
        Editor().optionsMouseY = 500.0f;
        Editor().optionsSelection = c.from;
        PressDrawn({c.key});
        EXPECT_EQ(Editor().optionsSelection, c.to) << c.from;
        EXPECT_TRUE(Highlighted(c.to)) << c.from;
        EXPECT_FALSE(Highlighted(c.to == 0 ? 1 : 0)) << c.from;
    }
}

TEST_F(BvLevelEditorOptionsListTest, TheMouseTakesTheListBackOnlyWhenItMovesUpOrDown)
{
    m_frames.MoveMouse(300, 135);
    DrawnFrame();
    EXPECT_EQ(Editor().optionsSelection, 3);
    EXPECT_TRUE(Highlighted(3));
    // The first key after the mouse moved only notes where the mouse is.
    PressDrawn({KeKey::Down});
    EXPECT_FALSE(Editor().optionsKeyMode);
    EXPECT_EQ(Editor().optionsSelection, 3);
    PressDrawn({KeKey::Down});
    EXPECT_TRUE(Editor().optionsKeyMode);
    EXPECT_EQ(Editor().optionsSelection, 4);
    m_frames.MoveMouse(500, 135);
    PressDrawn({KeKey::Down});
    EXPECT_TRUE(Editor().optionsKeyMode) << "a sideways move keeps key mode";
    EXPECT_EQ(Editor().optionsSelection, 5);
    // 175 lies in entry 5's row, 170 to 190.
    m_frames.MoveMouse(500, 175);
    DrawnFrame();
    EXPECT_FALSE(Editor().optionsKeyMode);
    EXPECT_EQ(Editor().optionsSelection, 5) << "the mouse on entry 5's row";
    m_frames.MoveMouse(500, 90);
    DrawnFrame();
    EXPECT_EQ(Editor().optionsSelection, -1) << "a row's edge belongs to no row";
}

TEST_F(BvLevelEditorOptionsListTest, AClickRunsTheRowUnderItAndNothingOffTheRows)
{
    // On the border of two rows, above the first row and below the last.
    for (const int y : {90, 50, 400}) {
        ClickDrawn(300, y);
        EXPECT_TRUE(Editor().optionsOpen) << y;
        EXPECT_FALSE(Editor().paletteToggled) << y;
    }
    ClickDrawn(300, 80);
    EXPECT_FALSE(Editor().optionsOpen);
    EXPECT_TRUE(Editor().paletteToggled) << "entry 0 toggles the palette";
    WriteEditorFrame("OptionsListChosen");
}

TEST_F(BvLevelEditorOptionsListTest, AButtonHeldFromTheToolbarOntoARowRunsNothingButConfirmDoes)
{
    // Closed again so that the press on the toolbar button is what opens it.
    Editor().optionsOpen = false;
    const BvGuiButton& options = Editor().guiButtons[BvLevelEditor::ButtonOptions];
    m_frames.MoveMouse(options.x + 10, options.y + 10);
    m_frames.HoldButton(KeInput::MouseLeft);
    DrawnFrame();
    ASSERT_TRUE(Editor().optionsOpen);
    // These heights lie in the rows of entries 0, 2 and 14, crossed with the button still held
    // from the toolbar.
    for (const int y : {80, 125, 360}) {
        m_frames.MoveMouse(300, y);
        DrawnFrame();
        EXPECT_TRUE(Editor().optionsOpen) << y;
    }
    EXPECT_EQ(App().AppState(), BvAppStateLevelEditor) << "entry 14 did not leave";
    WriteEditorFrame("OptionsListDragged");
    m_frames.HoldButton(KeInput::MouseLeft, false);
    m_frames.MoveMouse(300, 80);
    DrawnFrame();
    EXPECT_TRUE(Editor().optionsOpen) << "letting go is no click";
    // The pointer rests on entry 0, so Return runs that entry and toggles the palette.
    PressDrawn({KeKey::Return});
    EXPECT_FALSE(Editor().optionsOpen);
    EXPECT_TRUE(Editor().paletteToggled);
}
