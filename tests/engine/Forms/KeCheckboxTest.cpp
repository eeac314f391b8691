/*
 * Exercises KeCheckbox inside a KeForm and alone: toggling by click and Space, committing its
 * value, the hand cursor, and the drawn cross. Clicks and keys go through InputFrames into the
 * form, which passes them to the box that is hit or focused. The cursor tests write a global mode,
 * so they set it before they check it.
 */
#include "Forms/KeCheckbox.h"

#include "Forms/KeForm.h"
#include "Screen/KeCursorKind.h"
#include "Screen/Surface/KeSurface.h"
#include "engine/Forms/InputFrames.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Two checkboxes of the default 20 x 20 look in a started form, at (10, 10) and (50, 10).
class KeCheckboxFixture : public testing::Test {
protected:
    // The form focuses the first box added when it starts, which the Space test relies on.
    KeCheckboxFixture()
    {
        m_form.Add(&m_first);
        m_form.Add(&m_second);
        m_form.Start();
    }

    void ClickFrame(int x, int y)
    {
        // The click is only queued here; Next delivers it, and the form must read the input after
        // that.
        m_frames.ClickAt(x, y);
        m_frames.Next();
        m_form.UpdateMouse(m_frames.input, false);
    }

    InputFrames m_frames;
    KeCheckbox m_first{nullptr, 10.0f, 10.0f};
    KeCheckbox m_second{nullptr, 50.0f, 10.0f};
    // Declared last, so the form is destroyed before the boxes it was given pointers to.
    KeForm m_form;
};

} // namespace

TEST_F(KeCheckboxFixture, AFormClickTogglesOnceAndADisabledBoxIsNeverHit)
{
    ClickFrame(55, 15);
    EXPECT_TRUE(m_second.IsChecked());
    EXPECT_TRUE(m_second.IsFocused());
    // 50 + 20 and 10 + 20: the far edges belong to the box, so this second click unchecks it.
    ClickFrame(70, 30); // the far corner
    EXPECT_FALSE(m_second.IsChecked());
    m_first.SetEnabled(false);
    ClickFrame(15, 15);
    EXPECT_FALSE(m_first.IsChecked());
}

TEST_F(KeCheckboxFixture, SpaceTogglesOnlyTheFocusedEnabledBox)
{
    m_frames.Press({SDL_SCANCODE_SPACE});
    m_form.UpdateKeys(m_frames.input, nullptr);
    EXPECT_TRUE(m_first.IsChecked());
    EXPECT_FALSE(m_second.IsChecked());
    m_first.SetEnabled(false);
    m_frames.Press({SDL_SCANCODE_SPACE});
    m_form.UpdateKeys(m_frames.input, nullptr);
    EXPECT_TRUE(m_first.IsChecked());
}

TEST_F(KeCheckboxFixture, CommitGivesOneOrZeroAndKeepsTheCommittedState)
{
    m_first.SetChecked(true);
    m_form.CommitValues();
    EXPECT_EQ(m_first.GetValue(), "1");
    EXPECT_EQ(m_second.GetValue(), "0");
    EXPECT_TRUE(m_first.IsCommittedChecked());
    // The committed state follows only at the next commit, not when the box changes.
    m_first.SetChecked(false);
    EXPECT_TRUE(m_first.IsCommittedChecked());
    m_first.CommitValue();
    EXPECT_FALSE(m_first.IsCommittedChecked());
}

TEST_F(KeCheckboxFixture, TheHandCursorNeedsHoverAndTheCallersAsk)
{
    KeCursorMode = KeCursorArrow;
    m_first.SetHovered(true);
    m_first.Update(m_frames.input, nullptr, false);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);
    // The second box is not hovered, so asking for the cursor is not enough.
    m_second.Update(m_frames.input, nullptr, true);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);
    m_first.Update(m_frames.input, nullptr, true);
    EXPECT_EQ(KeCursorMode, KeCursorHand);
}

TEST(KeCheckbox, ACrossOnANonSquareBoxRunsCornerToCornerInsideTheBorder)
{
    KeCheckboxStyle style;
    style.SetSize(40, 20);
    style.SetBorderThickness(2);
    style.SetMarkKind(KeCheckboxStyle::MarkCross);
    style.SetMarkColour(0x00AA00);
    KeCheckbox box(&style, 5.0f, 5.0f);
    box.SetChecked(true);
    KeSurface target(60, 40);
    box.Draw(target, true, nullptr);
    const auto at = [&target](int x, int y) { return target.Pixels()[target.Pitch() * y + x] & 0xFFFFFF; };
    // The box spans 5 to 45 across and 5 to 25 down, both ends included. Inside a border of 2 that
    // leaves 7 to 43 and 7 to 23, whose corners and centre (25, 15) lie on the cross.
    for (const auto& [x, y] : {std::pair{7, 7}, {43, 23}, {43, 7}, {7, 23}, {25, 15}}) {
        EXPECT_EQ(at(x, y), 0x00AA00u) << x << "," << y;
    }
    // Off both diagonals, so the fill shows.
    EXPECT_EQ(at(8, 16), 0xFFFFFFu);
    EXPECT_TRUE(box.HasCustomStyle());
    EXPECT_EQ(box.Width(), 40);
}
