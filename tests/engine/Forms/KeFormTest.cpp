/*
 * Tests how KeForm moves focus, finds the element under the mouse, activates on a click and
 * collects values by name. Simple stub elements stand in a row for the focus and mouse tests, and
 * real text inputs serve for the typing test. A step queues events, runs a frame with Next, and
 * then hands the input to UpdateKeys or UpdateMouse. The form is given plain pointers, so the
 * elements have to outlive it.
 */
#include "Forms/KeForm.h"

#include "Forms/KeFormElement.h"
#include "Forms/KeTextInput.h"
#include "Screen/KeCursorKind.h"
#include "Text/KeTextStyle.h"
#include "engine/Forms/InputFrames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An element that only counts its activations and reports a fixed value.
class StubElement : public KeFormElement {
public:
    StubElement(float x, float y, int32_t w, int32_t h, std::string name = "", std::string value = "")
    {
        SetPosition(x, y);
        SetSize(w, h);
        SetName(std::move(name));
        // The value waits here until CommitValue copies it to m_value, so a form has to commit
        // before its values can be read.
        m_pending = std::move(value);
    }
    void Draw(KeSurface&, bool, KeScreen*) override {}
    void Update(KeInput&, KeScreen*, bool) override {}
    void Activate() override { ++activations; }
    void CommitValue() override { m_value = m_pending; }

    int activations = 0;

private:
    std::string m_pending;
};

// Three 50 x 20 elements in a row at y 100: x 10, 100, 200.
class KeFormFixture : public testing::Test {
protected:
    KeFormFixture()
    {
        for (const float x : {10.0f, 100.0f, 200.0f}) {
            // Each element has its own allocation, so the pointers given to the form stay valid
            // while the vector grows.
            m_elements.push_back(std::make_unique<StubElement>(x, 100.0f, 50, 20));
            m_form.Add(m_elements.back().get());
        }
        // Starting the form puts the focus on element 0, from which the focus tests begin.
        m_form.Start();
    }

    // Gathers every focused index rather than the first, so comparing with {1} also proves that no
    // other element kept the focus.
    std::vector<int> Focused() const
    {
        std::vector<int> focused;
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i]->IsFocused()) {
                focused.push_back(static_cast<int>(i));
            }
        }
        return focused;
    }

    void Tab(bool shift)
    {
        // Shift goes down ahead of Tab, so that Tab's key event carries the modifier. It is let go
        // at the end, or later keys would be sent with it too.
        m_frames.Hold({SDL_SCANCODE_LSHIFT}, shift);
        m_frames.Press({SDL_SCANCODE_TAB});
        m_form.UpdateKeys(m_frames.input, nullptr);
        m_frames.Hold({SDL_SCANCODE_LSHIFT}, false);
    }

    void MouseFrame(bool focusOnMove)
    {
        m_frames.Next();
        // Reads the frame that Next has just begun, so movement and clicks must be queued before
        // MouseFrame is called.
        m_form.UpdateMouse(m_frames.input, focusOnMove);
    }

    InputFrames m_frames;
    std::vector<std::unique_ptr<StubElement>> m_elements;
    KeForm m_form;
};

} // namespace

TEST_F(KeFormFixture, TabAndShiftTabWalkTheFocusAndWrap)
{
    EXPECT_EQ(Focused(), std::vector<int>{0});
    // Starting at 0, Tab goes to 1, 2 and back round to 0; Shift+Tab then goes back to 2 and on to
    // 1.
    const std::pair<bool, int> walk[] = {{false, 1}, {false, 2}, {false, 0}, {true, 2}, {true, 1}};
    for (const auto& [shift, expected] : walk) {
        Tab(shift);
        EXPECT_EQ(Focused(), std::vector<int>{expected}) << "shift " << shift;
    }
    // With nothing focused, Tab enters at the first element and Shift+Tab at the last.
    m_form.ClearFocus();
    EXPECT_TRUE(Focused().empty());
    Tab(false);
    EXPECT_EQ(Focused(), std::vector<int>{0});
    m_form.ClearFocus();
    Tab(true);
    EXPECT_EQ(Focused(), std::vector<int>{2});
}

TEST_F(KeFormFixture, HoverHitsEveryEdgeInclusivelyAndNeverADisabledElement)
{
    m_elements[0]->SetEnabled(false);
    // Element 1 covers x 100 to 150 and y 100 to 120 with both ends included, so 150 hits and 151
    // misses. An index of -1 means that nothing is hovered.
    const struct {
        int x, y, hovered;
    } cases[] = {
        {100, 100, 1},  {150, 120, 1},  {150, 100, 1}, {100, 120, 1}, // the four corners
        {151, 110, -1}, {125, 121, -1}, {99, 110, -1},                // one pixel outside
        {30, 110, -1},                                                // the disabled element
        {200, 100, 2},
    };
    for (const auto& c : cases) {
        m_frames.MoveMouse(c.x, c.y);
        MouseFrame(false);
        EXPECT_EQ(m_form.HoveredIndex(), c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(KeFormFixture, AClickFocusesAndActivatesInTheSameFrame)
{
    // Focus on movement is off in this frame, so the focus can only come from the click.
    m_frames.ClickAt(120, 110);
    MouseFrame(false);
    EXPECT_EQ(Focused(), std::vector<int>{1});
    EXPECT_EQ(m_elements[1]->activations, 1);
    // Without a click nothing is activated again.
    MouseFrame(false);
    EXPECT_EQ(m_elements[1]->activations, 1);
}

TEST_F(KeFormFixture, FocusOnMoveFollowsMovementButNotARestingMouse)
{
    m_frames.MoveMouse(210, 110);
    MouseFrame(true);
    EXPECT_EQ(Focused(), std::vector<int>{2});
    // From element 2 Tab wraps to 0, which parts the focus from the resting pointer. If rest
    // counted as movement, the next frame would pull the focus back to 2.
    Tab(false);
    EXPECT_EQ(Focused(), std::vector<int>{0});
    MouseFrame(true); // resting on element 2
    EXPECT_EQ(Focused(), std::vector<int>{0});
    m_frames.MoveMouse(211, 110);
    MouseFrame(true);
    EXPECT_EQ(Focused(), std::vector<int>{2});
    EXPECT_EQ(m_elements[2]->activations, 0);
}

TEST_F(KeFormFixture, LeavingTheElementsResetsTheCursorOnlyOnTheWayOut)
{
    // The hidden mode serves as a marker: had the form written the arrow, the check would see it.
    KeCursorMode = KeCursorHidden;
    m_frames.MoveMouse(300, 300);
    MouseFrame(false);
    EXPECT_EQ(KeCursorMode, KeCursorHidden) << "never over an element: the cursor is not touched";
    m_frames.MoveMouse(20, 110);
    MouseFrame(false);
    m_frames.MoveMouse(300, 300);
    MouseFrame(false);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);
    EXPECT_EQ(m_form.HoveredIndex(), -1);
    // The marker is set again after the way out, and a move from one empty spot to another has to
    // leave it alone.
    KeCursorMode = KeCursorHidden;
    m_frames.MoveMouse(310, 300);
    MouseFrame(false);
    EXPECT_EQ(KeCursorMode, KeCursorHidden);
}

TEST_F(KeFormFixture, ADisabledFormIgnoresTheMouseButTracksItsPosition)
{
    m_form.SetEnabled(false);
    m_frames.ClickAt(120, 110);
    MouseFrame(true);
    EXPECT_EQ(m_form.HoveredIndex(), -1);
    EXPECT_EQ(m_elements[1]->activations, 0);
    EXPECT_EQ(Focused(), std::vector<int>{0});
    // The position was kept: back on, a resting mouse is no movement.
    m_form.SetEnabled(true);
    // The pointer still rests at (120, 110) on element 1. Had the disabled form not recorded that
    // position, this frame would look like a move and shift the focus from 0 to 1.
    MouseFrame(true);
    EXPECT_EQ(m_form.HoveredIndex(), 1);
    EXPECT_EQ(Focused(), std::vector<int>{0});
}

TEST(KeForm, ValuesAreCollectedByNameAndALaterNameWins)
{
    KeForm empty;
    EXPECT_TRUE(empty.GetValues().empty());

    // The elements are declared before the form, so they are destroyed after it.
    StubElement first(0, 0, 1, 1, "ipt_name", "first");
    StubElement second(0, 0, 1, 1, "ipt_name", "second");
    StubElement other(0, 0, 1, 1, "ipt_other", "x");
    KeForm form;
    form.Add(&first);
    form.Add(&second);
    form.Add(&other);
    form.CommitValues();
    const std::map<std::string, std::string> expected = {{"ipt_name", "second"}, {"ipt_other", "x"}};
    EXPECT_EQ(form.GetValues(), expected);
}

// A screen types the frame's keys before it acts on them, and its form may be
// asked again later in the frame (after the focus moved): the keys of a frame
// go once, into the box that had the focus when they came.
TEST(KeForm, TakesTheKeysOfAFrameOnceWhateverFocusesLater)
{
    // Declared first because both text inputs keep working on its input.
    InputFrames frames;
    KeTextStyle style;
    KeTextInput first(&frames.input, &style, {.width = 100, .maxLength = 15, .initialText = ""});
    KeTextInput second(&frames.input, &style, {.y = 40.0f, .width = 100, .maxLength = 15, .initialText = ""});
    KeForm form;
    form.Add(&first);
    form.Add(&second);
    form.Start();

    frames.Type("Ann");
    frames.Next();
    form.UpdateKeys(frames.input, nullptr);
    // The focus moves to the second box within the same frame. If the keys were read again, "Ann"
    // would turn up there as well.
    form.FocusNext();
    form.UpdateKeys(frames.input, nullptr);
    EXPECT_EQ(first.Text(), "Ann");
    EXPECT_EQ(second.Text(), "");

    frames.Type("Bo");
    frames.Next();
    form.UpdateKeys(frames.input, nullptr);
    // The focus has not moved this time, so taking the keys twice would give "BoBo".
    form.UpdateKeys(frames.input, nullptr);
    EXPECT_EQ(second.Text(), "Bo");

    // Tab too moves the focus once a frame.
    frames.Hold({SDL_SCANCODE_TAB});
    frames.Next();
    form.UpdateKeys(frames.input, nullptr);
    form.UpdateKeys(frames.input, nullptr);
    // One step from the second box wraps to the first; a second step in the same frame would have
    // come back to the second.
    EXPECT_TRUE(first.IsFocused());
}
