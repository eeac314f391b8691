/*
 * Plays the caller's side of a popup: show it, draw it each frame, ask its button menu for the
 * answer and then let it handle the input, which may close it. The tests check layout and pixels
 * as well as the answers given by keyboard and pad. A confirmation can be read just in the frame
 * of the press, before HandleInput, and the dialog id tells the caller whose question it answers.
 * Selection by arrow keys and by mouse runs over several frames.
 */
#include "Core/BvPopup.h"

#include "Core/BvActionMenu.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "game/Menus/MenuTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The popup on a 640 x 640 back buffer, and a caller that follows the answer
// protocol: draw, ask for the confirmation with its dialog id, then let the
// popup handle the input.
class BvPopupTest : public MenuTestFixture {
protected:
    // One frame of the caller; true when it read a confirmation of id.
    bool CallerFrame(const std::string& id = "DELETE", const char* button = "Yes")
    {
        bool confirmed = false;
        Frame([&] {
            m_popup.Draw();
            // Has to stand before HandleInput: the same key press closes the popup there, and
            // after that there is nothing left to read.
            confirmed = m_popup.Buttons().WasItemChosen(button) && m_popup.DialogId() == id;
            m_popup.HandleInput();
        });
        return confirmed;
    }

    // Holds the key for one frame. The release is seen in the next frame played, so two presses of
    // the same key need a frame between them.
    void PressInFrame(KeKey key)
    {
        m_frames.Hold({key});
        CallerFrame();
        m_frames.Hold({key}, false);
    }

    std::string SelectedLabel() const { return m_popup.Buttons().List()->SelectedLabel(); }

    KeButton& Button(int i) const { return *m_popup.Buttons().List()->GetButtons()[static_cast<size_t>(i)]; }

    KeSurface m_screen{640, 640};
    BvPopup m_popup{&m_screen, &m_frames.input, m_audio.get()};
};

} // namespace

TEST_F(BvPopupTest, AQuestionIsAHalfScreenBoxWithTheRefusalSelected)
{
    EXPECT_FALSE(m_popup.IsActive());
    // The false leaves the selection on the refusal, and the width of 0 gives half the screen, 320
    // of 640.
    m_popup.Show(BvPopup::Question, false, 0, "DELETE", "Delete this level?", "");
    EXPECT_TRUE(m_popup.IsActive());
    EXPECT_EQ(m_popup.Width(), 320);
    EXPECT_EQ(m_popup.TitleText().Text(), "MESSAGE");
    ASSERT_EQ(m_popup.Buttons().List()->GetButtons().size(), 2u);
    EXPECT_EQ(Button(0).LabelText(), "NO");
    EXPECT_EQ(Button(1).LabelText(), "YES");
    EXPECT_EQ(SelectedLabel(), "NO");
    // Centred as a row 10 apart, their tops 5 pixels plus half the message below the middle.
    const int32_t h = m_popup.MessageText()->Height();
    // The row is 100 + 10 + 100 = 210 wide, so it starts at (640 - 210) / 2 = 215 and the second
    // button at 325. The middle of the screen is at 320, which with the 5 pixels gives 325 for the
    // top before half the message is added.
    EXPECT_EQ(Button(0).Left(), 215);
    EXPECT_EQ(Button(1).Left(), 325);
    EXPECT_EQ(Button(0).Top(), 325 + h / 2);

    // Showing again without closing replaces the whole dialog, its buttons included.
    m_popup.Show(BvPopup::Question, true, 0, "UPDATE_AVAILABLE", "New version", "Update");
    EXPECT_EQ(SelectedLabel(), "YES");
    EXPECT_EQ(m_popup.TitleText().Text(), "UPDATE");
    EXPECT_EQ(m_popup.DialogId(), "UPDATE_AVAILABLE");

    m_popup.Show(BvPopup::Notice, false, 400, "", "Saved.", "");
    ASSERT_EQ(m_popup.Buttons().List()->GetButtons().size(), 1u);
    EXPECT_EQ(Button(0).LabelText(), "OK");
    EXPECT_EQ(m_popup.Width(), 400);
}

TEST_F(BvPopupTest, DrawsADarkenedBoxInAWhiteFrame)
{
    m_screen.Fill(0x808080);
    m_popup.Show(BvPopup::Notice, false, 0, "", "Hello", "");
    m_popup.Draw();
    const int32_t h = m_popup.MessageText()->Height();
    const int32_t x0 = 160;
    // The box is the message plus 110 pixels high and centred, so it starts 55 pixels and half the
    // message above the middle at 320. Its left edge is (640 - 320) / 2 = 160.
    const int32_t y0 = 320 - 55 - h / 2;
    // The mask drops the top byte, which is no part of the colour compared.
    const auto at = [this](int x, int y) { return m_screen.Pixels()[m_screen.Pitch() * y + x] & 0xFFFFFF; };
    // The frame is one pixel wide and lies just outside the box: this is its top left corner and
    // the next its bottom right one. Two pixels out, the grey background is unchanged.
    EXPECT_EQ(at(x0 - 1, y0 - 1), 0xFFFFFFu);
    EXPECT_EQ(at(x0 + 320, y0 + h + 110), 0xFFFFFFu);
    EXPECT_LT(at(x0 + 2, y0 + 2) & 0xFF, 0x20u) << "darkened";
    EXPECT_EQ(at(x0 - 2, y0 + 2), 0x808080u) << "outside untouched";
}

TEST_F(BvPopupTest, ReturnOnTheConfirmationAnswersAndClosesInOneFrame)
{
    m_popup.Show(BvPopup::Question, true, 0, "DELETE", "Delete?", "");
    // A frame without input neither answers nor closes.
    EXPECT_FALSE(CallerFrame());
    m_frames.Hold({KeKey::Return});
    EXPECT_TRUE(CallerFrame());
    EXPECT_FALSE(m_popup.IsActive());
    // Return is still down here, but a closed popup gives no answer.
    EXPECT_FALSE(CallerFrame()) << "nothing is kept after the popup closes";
    EXPECT_FALSE(CallerFrame("SAVE")) << "another id";
}

TEST_F(BvPopupTest, EscapeOrTheRefusalClosesWithoutAConfirmation)
{
    m_popup.Show(BvPopup::Question, true, 0, "DELETE", "Delete?", "");
    m_frames.Hold({KeKey::Escape});
    // The confirmation is the selected button, yet Escape does not count as choosing it.
    EXPECT_FALSE(CallerFrame());
    EXPECT_FALSE(m_popup.IsActive());
    m_frames.Hold({KeKey::Escape}, false);

    m_popup.Show(BvPopup::Question, false, 0, "DELETE", "Delete?", "");
    // Space presses the selected refusal. The caller asks about "Yes" and gets no answer, while
    // the popup closes.
    m_frames.Hold({KeKey::Space});
    EXPECT_FALSE(CallerFrame());
    EXPECT_FALSE(m_popup.IsActive());
}

TEST_F(BvPopupTest, PadAAnswersWhateverIsSelectedAndCloses)
{
    for (const bool focusConfirm : {true, false}) {
        m_popup.Show(BvPopup::Question, focusConfirm, 0, "EXIT_GAME", "Leave?", "");
        m_pad.state.a = true;
        // The press closes the popup both times, but the caller reads a confirmation just when
        // "Yes" was selected.
        EXPECT_EQ(CallerFrame("EXIT_GAME"), focusConfirm);
        EXPECT_FALSE(m_popup.IsActive());
        m_pad.state.a = false;
        // Plays a frame with A up, without which the press of the second round would count as
        // still held.
        CallerFrame("EXIT_GAME");
    }
}

TEST_F(BvPopupTest, ANoticeIsAcknowledgedByItsOneButton)
{
    m_popup.Show(BvPopup::Notice, false, 0, "REFRESH_SHARED_MAPS", "Refresh", "");
    m_frames.Hold({KeKey::KeypadEnter});
    // A notice has no "Yes", so the caller has to ask for its own button.
    EXPECT_TRUE(CallerFrame("REFRESH_SHARED_MAPS", "Ok"));
    EXPECT_FALSE(m_popup.IsActive());
}

TEST_F(BvPopupTest, ArrowsWrapTheSelectionAndTheMouseSteersOnlyOnceItMoves)
{
    m_popup.Show(BvPopup::Question, true, 0, "DELETE", "Delete?", "");
    const int32_t buttonY = Button(0).Top() + 10;
    m_frames.MoveMouse(400, 100);
    // The position in this frame is the starting point to measure movement from, so it selects
    // nothing.
    CallerFrame(); // the first position seen
    PressInFrame(KeKey::Right);
    EXPECT_EQ(SelectedLabel(), "NO") << "Right from the last button wraps to the first";

    // A movement is seen in one frame, handed to the buttons at its end and
    // selects in the next frame's drawing.
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) {
            CallerFrame();
        }
    };
    m_frames.MoveMouse(350, buttonY); // over "Yes"
    frames(3);
    EXPECT_EQ(SelectedLabel(), "YES");
    // The pointer still rests over "Yes" while the key moves the selection from button 1 to button
    // 0.
    PressInFrame(KeKey::Left);
    EXPECT_EQ(SelectedLabel(), "NO");
    frames(4);
    EXPECT_EQ(SelectedLabel(), "NO") << "a resting mouse does not take the selection back";
    // A single pixel within the same button is movement enough to select it again.
    m_frames.MoveMouse(351, buttonY);
    frames(3);
    EXPECT_EQ(SelectedLabel(), "YES");
    // Moving the selection, by key or by mouse, never answered the question.
    EXPECT_TRUE(m_popup.IsActive());
}
