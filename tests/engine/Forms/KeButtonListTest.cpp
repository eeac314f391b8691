/*
 * Pins down how a KeButtonList places its buttons, moves its selection, and answers clicks, keys
 * and mouse movement, and how a single KeButton is painted. Most tests build a ThreeButtons row,
 * call Finalize where positions matter, and then either call the list directly or feed it input
 * through InputFrames. Input tests queue events first, run the frame that carries them, and only
 * then ask WasActivated. The cursor mode is a global that the list changes, and the last test
 * counts hover sounds through the audio fixture.
 */
#include "Forms/KeButtonList.h"

#include "Forms/KeButton.h"
#include "Forms/KeButtonStyle.h"
#include "Screen/KeCursorKind.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "engine/Audio/AudioTestFixture.h"
#include "engine/Forms/InputFrames.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Positions = std::vector<std::pair<int32_t, int32_t>>;

// Pairs of left and top in list order, so one vector comparison checks the number, order and place
// of the buttons.
Positions PositionsOf(const KeButtonList& list)
{
    Positions positions;
    for (const KeButton* button : list.GetButtons()) {
        positions.emplace_back(button->Left(), button->Top());
    }
    return positions;
}

// A row of buttons "A", "B", "C"... on a 640 x 480 target, 100 x 30 each, 10
// apart; configure sets their style before they copy it.
struct ThreeButtons {
    // Labels are single letters counted up from 'a'. The list is not finalized here, so a test
    // that needs positions calls Finalize itself, after its last layout setting.
    explicit ThreeButtons(int count = 3, const std::function<void(KeButtonStyle&)>& configure = {})
    {
        if (configure) {
            configure(style);
        }
        list.SetVertical(false);
        for (int i = 0; i < count; ++i) {
            list.AddButton(nullptr, nullptr, std::string(1, static_cast<char>('a' + i)));
        }
        list.SetSpacing(10);
    }
    // Takes one entry per button, 0 for disabled. The entries are indexed without a check, so a
    // shorter vector would be read past its end.
    void Enable(std::vector<int> enabled) const
    {
        const auto buttons = list.GetButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->SetEnabled(enabled[i] != 0);
        }
    }

    // The list is given the addresses of the target and the style, so both are declared before it
    // and destroyed after it.
    KeSurface target{640, 480};
    KeButtonStyle style{100, 30};
    KeButtonList list{&target, &style, nullptr};
};

} // namespace

TEST(KeButtonList, LaysOutRowsAndColumnsByAlignmentAndOffsets)
{
    // A row is 3 * 100 + 2 * 10 = 320 wide, so centred it starts at (640 - 320) / 2 = 160, and its
    // top is (480 - 30) / 2 = 225. A column is 3 * 30 + 2 * 10 = 110 high and starts at (480 -
    // 110) / 2 = 185. Right and bottom alignment end one pixel short of the full size: 640 - 100 -
    // 1 = 539 and 480 - 30 - 1 = 449. In the last case the first top is -3.2 - 10 = -13.2, giving
    // -13 where rounding down would give -14; the second is 40 - 13.2 = 26.8, giving 26.
    const struct {
        const char* name;
        bool vertical;
        int32_t horizontal, verticalAlign;
        float listOffsetX, listOffsetY, buttonOffsetY;
        Positions expected;
    } cases[] = {
        {"row centred", false, 0, 0, 0, 0, 0, {{160, 225}, {270, 225}, {380, 225}}},
        {"row at the bottom", false, 0, 2, 0, 0, 0, {{160, 449}, {270, 449}, {380, 449}}},
        {"row at the bottom, offset up", false, 0, 2, 0, 0, -10, {{160, 439}, {270, 439}, {380, 439}}},
        {"row top left", false, 1, 1, 0, 0, 0, {{0, 0}, {110, 0}, {220, 0}}},
        {"column centred", true, 0, 0, 0, 0, 0, {{270, 185}, {270, 225}, {270, 265}}},
        {"column right, bottom", true, 4, 2, 0, 0, 0, {{539, 369}, {539, 409}, {539, 449}}},
        // Offsets: the button's is cut to whole pixels first, the sum then truncated toward zero.
        {"column top left, offsets", true, 1, 1, 5.7f, -3.2f, -10.6f, {{5, -13}, {5, 26}, {5, 66}}},
    };
    for (const auto& c : cases) {
        // The button offset goes in through configure because the buttons copy the style when they
        // are added. Direction, alignment and list offset belong to the list and can still change
        // until Finalize.
        ThreeButtons fixture(3, [&c](KeButtonStyle& style) { style.SetOffset(0.0f, c.buttonOffsetY); });
        fixture.list.SetVertical(c.vertical);
        fixture.list.SetHorizontalAlign(c.horizontal);
        fixture.list.SetVerticalAlign(c.verticalAlign);
        fixture.list.SetOffset(c.listOffsetX, c.listOffsetY);
        fixture.list.Finalize();
        EXPECT_EQ(PositionsOf(fixture.list), c.expected) << c.name;
    }
}

TEST(KeButtonList, WithoutDefaultsButtonsFitTheLargestLabelAndAColumnCentresEach)
{
    KeSurface target(640, 480);
    KeButtonList list(&target, nullptr, nullptr);
    list.AddButton(nullptr, nullptr, "ok");
    list.AddButton(nullptr, nullptr, "longer label");
    KeButtonStyle narrow(40, 20);
    list.AddButton(&narrow, nullptr, "x");
    list.Finalize();
    const auto buttons = list.GetButtons();
    // Measured from the longer label instead of written as a number, so the test does not depend
    // on the font's metrics.
    const int32_t widest = buttons[1]->Label().Width();
    EXPECT_EQ(buttons[0]->Width(), widest + 10);
    EXPECT_EQ(buttons[0]->Height(), buttons[1]->Label().Height() + 10);
    EXPECT_EQ(buttons[2]->Width(), 40) << "a button's own style stays";
    EXPECT_EQ(buttons[0]->Left(), 320 - (widest + 10) / 2);
    // Each button of a column is centred by its own width: 320 - 40 / 2 = 300 for the narrow one.
    EXPECT_EQ(buttons[2]->Left(), 300);
    // The label is shown in capitals, while the name keeps the text as it was given.
    EXPECT_EQ(buttons[0]->LabelText(), "OK");
    EXPECT_EQ(buttons[0]->Name(), "ok");
}

TEST(KeButtonList, SelectionWalksSkipDisabledButtons)
{
    enum Op { Next, Previous };
    // The walks wrap at both ends: from 2 Next gives 0, and from 0 Previous gives 2. With {0, 1,
    // 1}, Previous from 1 passes over the disabled 0 and lands on 2. If no other button is
    // enabled, the selection stays where it was, even when its own button is disabled.
    const struct {
        std::vector<int> enabled;
        int32_t from;
        Op op;
        int32_t expected;
    } cases[] = {
        {{1, 1, 1}, 2, Next, 0},     {{1, 0, 1}, 0, Next, 2},     {{0, 1, 0}, 1, Next, 1},
        {{0, 0, 0}, 1, Next, 1},     {{1, 1, 1}, 0, Previous, 2}, {{0, 1, 1}, 1, Previous, 2},
        {{0, 0, 1}, 2, Previous, 2}, {{1, 0, 1}, 2, Previous, 0}, {{0, 0, 0}, 1, Previous, 1},
    };
    for (const auto& c : cases) {
        ThreeButtons fixture;
        // Selecting comes before disabling, since Select refuses a disabled button and a case such
        // as {0, 0, 0} from 1 could not be set up the other way round.
        fixture.list.Select(c.from);
        fixture.Enable(c.enabled);
        if (c.op == Next) {
            fixture.list.SelectNext();
        } else {
            fixture.list.SelectPrevious();
        }
        EXPECT_EQ(fixture.list.Selected(), c.expected) << "from " << c.from << (c.op == Next ? " next" : " previous");
    }
}

TEST(KeButtonList, DirectSelectionsRefuseDisabledButtons)
{
    ThreeButtons fixture(4);
    fixture.list.Finalize();
    // Buttons 0 and 2 now share a label, but 0 is disabled next, so a search by label has to
    // settle on 2.
    fixture.list.GetButtons()[2]->SetLabel(nullptr, "a");
    fixture.Enable({0, 1, 1, 0});
    // The three calls after this aim at button 0 (disabled), button 3 (disabled) and index 7 (out
    // of range). Each leaves the selection at 1.
    fixture.list.Select(1);
    fixture.list.SelectFirst();
    fixture.list.SelectLast();
    fixture.list.Select(7);
    EXPECT_EQ(fixture.list.Selected(), 1);
    fixture.list.SelectByLabel("a"); // the last enabled button of that label, any case
    EXPECT_EQ(fixture.list.Selected(), 2);
    EXPECT_EQ(fixture.list.SelectedLabel(), "A");
}

TEST(KeButtonList, ActivationByClickAndByKeyNeedsAnEnabledButton)
{
    ThreeButtons fixture;
    fixture.list.Finalize(); // a centred row: "a" at x 160..260, "b" at 270..370, y 225..255
    InputFrames frames;
    bool refused = false;

    frames.ClickAt(200, 240);
    frames.Next();
    EXPECT_TRUE(fixture.list.WasActivated(frames.input, &refused, "a"));
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, &refused, "b"));
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, &refused, "nothing"));

    // The same click on "a" now fails and sets refused, which lets a caller tell a click on a
    // disabled button from no click at all. The label is given as "A" here, so the match ignores
    // case.
    fixture.Enable({0, 1, 1});
    frames.ClickAt(200, 240);
    frames.Next();
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, &refused, "A"));
    EXPECT_TRUE(refused);

    // Keys choose the selected button wherever the mouse is, but never a disabled one.
    frames.MoveMouse(5, 5);
    for (const int key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}) {
        fixture.list.Select(1);
        // Press returns after the frame in which the key went down, so WasActivated still sees it
        // as new. The key's release is queued for the next frame.
        frames.Press({key});
        EXPECT_TRUE(fixture.list.WasActivated(frames.input, &refused, "b")) << key;
        // The flag was left true by the refused click above, so this also shows that WasActivated
        // clears it.
        EXPECT_FALSE(refused);
        EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "c")) << "not the selected one";
    }
    // Disabling the selected button does not move the selection, so Return still aims at "b" and
    // has to be turned down.
    fixture.Enable({1, 0, 1});
    frames.Press({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "b")) << "selected but disabled";

    // Enabling "b" again leaves the inactive list as the only reason for the next refusal.
    fixture.Enable({1, 1, 1});
    fixture.list.SetActive(false);
    frames.Press({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "b")) << "an inactive list takes no keys";
}

// An inactive row beside a focused box still shows: a click on it counts
// though the pointer has rested there since it was drawn. A row not drawn in
// the frame (another screen's, or one the screen hides) takes no click.
TEST(KeButtonList, AnInactiveListTakesAClickOnlyInAFrameItWasDrawnIn)
{
    ThreeButtons fixture;
    fixture.list.Finalize();
    fixture.list.SetActive(false);
    InputFrames frames;
    frames.ClickAt(200, 240);
    frames.Next();
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "a")) << "not drawn yet";
    frames.ClickAt(200, 240);
    frames.Next();
    // Has to come after Next, which begins the frame, and before WasActivated; drawing ahead of
    // Next would count for the frame before.
    fixture.list.UpdateAndDraw(nullptr, nullptr, false);
    EXPECT_TRUE(fixture.list.WasActivated(frames.input, nullptr, "a"));
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "b")) << "the click is not on b";
    EXPECT_FALSE(fixture.list.IsActive()) << "a click leaves the keys where they were";
    frames.ClickAt(200, 240);
    frames.Next();
    EXPECT_FALSE(fixture.list.WasActivated(frames.input, nullptr, "a")) << "drawn in an earlier frame only";
}

TEST(KeButtonList, TheMouseSelectsOnlyEnabledButtonsAndFocusFollowsAFrameLate)
{
    ThreeButtons fixture;
    fixture.list.Finalize();
    fixture.list.SetActive(false);
    fixture.Enable({1, 0, 1});

    fixture.list.MouseMovedTo(300.0f, 240.0f); // over the disabled "b"
    EXPECT_FALSE(fixture.list.UpdateAndDraw(nullptr, nullptr, true));
    EXPECT_FALSE(fixture.list.IsActive());
    EXPECT_EQ(fixture.list.Selected(), 0);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);

    // "c" starts at x 380 and its bottom edge is 225 + 30 = 255. The position is cut to whole
    // pixels, so 255.9 becomes 255, and the edge itself still counts as inside.
    fixture.list.MouseMovedTo(380.0f, 255.9f); // the bottom-left corner of "c", in whole pixels
    EXPECT_TRUE(fixture.list.UpdateAndDraw(nullptr, nullptr, true));
    EXPECT_TRUE(fixture.list.IsActive());
    EXPECT_EQ(fixture.list.Selected(), 2);
    EXPECT_EQ(KeCursorMode, KeCursorHand);
    const auto buttons = fixture.list.GetButtons();
    // The call that changes the selection leaves the button's own focus flag alone; the following
    // call sets it. That second call sees no movement, so it returns false and puts the cursor
    // back to the arrow.
    EXPECT_FALSE(buttons[2]->IsFocused());
    EXPECT_FALSE(fixture.list.UpdateAndDraw(nullptr, nullptr, true)) << "the mouse did not move again";
    EXPECT_TRUE(buttons[2]->IsFocused());
    EXPECT_EQ(KeCursorMode, KeCursorArrow);
}

TEST(KeButton, DrawsBackgroundBorderFocusAndDimming)
{
    KeSurface target(200, 100);
    KeButtonStyle style(50, 20);
    style.SetNormalBackground(0x333333);
    style.SetDisabledBackground(0xAAAAAA);
    style.SetBorder(0x000000, 2);
    style.SetFocusBorder(0xFF0000, 4);
    // The empty label keeps text away from the sampled pixels.
    KeButton button(&style, nullptr, "");
    button.Place(10, 10);
    button.Draw(target, true, nullptr);
    // Pitch is used here as a count of pixels, and the mask drops the top byte so that only the
    // colour is compared.
    const auto at = [&target](int x, int y) { return target.Pixels()[target.Pitch() * y + x] & 0xFFFFFF; };
    EXPECT_EQ(at(10, 10), 0x000000u);
    EXPECT_EQ(at(13, 13), 0x333333u);
    button.SetFocused(true);
    button.Draw(target, true, nullptr);
    // The focus border is 4 thick and covers 10 to 13, so (13, 13), which was background under the
    // border of 2, turns red and (14, 14) is the first background pixel.
    EXPECT_EQ(at(10, 10), 0xFF0000u);
    EXPECT_EQ(at(13, 13), 0xFF0000u);
    EXPECT_EQ(at(14, 14), 0x333333u);
    button.SetFocused(false);
    button.SetEnabled(false);
    button.Draw(target, true, nullptr);
    // Each channel is halved: 0xAA is 170, and 85 is 0x55.
    EXPECT_EQ(at(14, 14), 0x555555u) << "the disabled background, halved";
}

namespace {

class KeButtonListSound : public AudioTestFixture {
protected:
    KeButtonListSound() { Load("Hover", TestWav::Stereo(44100, RampLeft, RampRight)); }

    // How many Hover voices were started since the last call.
    int HoversStarted()
    {
        const int started = m_audio->StopByName("Hover");
        Pump();
        return started;
    }
};

} // namespace

TEST_F(KeButtonListSound, TheHoverSoundPlaysOncePerSelectionChange)
{
    ThreeButtons fixture(3, [](KeButtonStyle& style) { style.SetSoundName("Hover"); });
    fixture.list.Finalize();
    // The selection a list begins with is not a change, so the first draw is silent.
    fixture.list.UpdateAndDraw(nullptr, m_audio.get(), true);
    EXPECT_EQ(HoversStarted(), 0);
    fixture.list.SelectNext();
    fixture.list.UpdateAndDraw(nullptr, m_audio.get(), true);
    EXPECT_EQ(HoversStarted(), 1);
    fixture.list.UpdateAndDraw(nullptr, m_audio.get(), true);
    EXPECT_EQ(HoversStarted(), 0);
    // Over "c" (x 380 to 480) while "b" is selected, so this move changes the selection. The count
    // is read only after the second move and so covers both.
    fixture.list.MouseMovedTo(390.0f, 240.0f);
    fixture.list.UpdateAndDraw(nullptr, m_audio.get(), true);
    fixture.list.MouseMovedTo(391.0f, 240.0f);
    fixture.list.UpdateAndDraw(nullptr, m_audio.get(), true);
    EXPECT_EQ(HoversStarted(), 1) << "moving within the same button plays nothing more";
}
