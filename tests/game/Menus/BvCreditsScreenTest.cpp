/*
 * Opens the credits by clicking the main menu's button, then checks the listed lines and several
 * ways of going back. The screen is made once and reopened, which comparing its address proves.
 * Opening works only from the main menu, so that has to be the current screen first.
 */
#include "Menus/BvTextScreen.h"

#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "MenuScreenFixture.h"
#include "Text/KeText.h"
#include "Text/KeTextBlock.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

class BvCreditsScreenTest : public MenuScreenFixture {
protected:
    // The main menu's credits button, clicked.
    void OpenCredits()
    {
        const KeButton& button = *Menus().Menu().List()->GetButtons()[6];
        m_frames.ClickAt(button.Left() + 5, button.Top() + 5);
        MenuFrame();
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenCredits);
    }

    BvTextScreen& Credits() { return *Menus().Credits(); }
    KeButton& Back() { return *Credits().Menu().List()->GetButtons()[0]; }
};

} // namespace

TEST_F(BvCreditsScreenTest, ListsTheHeadingTheVersionAndTheTeamWithTheirRoles)
{
    OpenCredits();
    const KeTextBlock& lines = Credits().Lines();
    ASSERT_EQ(lines.LineCount(), 26u);
    // Counts lines from 1 while Line counts from 0, so text(5) reads Line(4).
    const auto text = [&](size_t n) { return KeText::UpperCase(lines.Line(n - 1).Text()); };
    EXPECT_EQ(text(1), KeText::UpperCase(LineText(BvLine::Credits)));
    EXPECT_EQ(text(3), KeText::UpperCase(LineText(BvLine::Version)) + ": 1.0.6");
    for (const size_t name : {5u, 10u, 17u, 21u, 25u}) {
        EXPECT_EQ(text(name), "THE BLINKVALE TEAM") << name;
        EXPECT_EQ(text(name - 1), "") << name;
        EXPECT_EQ(text(name + 1).substr(0, 1), " ") << name;
    }
    EXPECT_EQ(text(26), " NORWEGIAN LANGUAGE");
    // Indices count from 0 again: 0 is the heading, 4 the first name in weight 2, 5 the role under
    // it in weight 1.
    EXPECT_EQ(lines.Line(0).Style().Size(), 7);
    EXPECT_EQ(lines.Line(4).Style().Weight(), 2);
    EXPECT_EQ(lines.Line(5).Style().Weight(), 1);
    // The back button, centred at the bottom, is the focused one.
    MenuFrame();
    EXPECT_EQ(Back().Left(), 120);
    EXPECT_EQ(Back().Top(), 640 - 60 - 1 - 10);
    EXPECT_TRUE(Back().IsFocused());
    WriteFrame("Credits");
}

TEST_F(BvCreditsScreenTest, EveryWayBackReturnsToTheMainMenuAndTheSameListReopens)
{
    struct Case {
        int key;
        bool padA;
        bool padB;
        bool click;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, false, false, false},
        {SDL_SCANCODE_SPACE, false, false, false},
        {SDL_SCANCODE_RETURN, false, false, false},
        {SDL_SCANCODE_KP_ENTER, false, false, false},
        {0, true, false, false},
        {0, false, true, false},
        {0, false, false, true},
    };
    // Opened once ahead of the loop, as each round ends by opening the screen again for the next.
    OpenCredits();
    const BvTextScreen* first = &Credits();
    for (const Case& c : cases) {
        // Back with the pad let go, so that a new press counts.
        MenuFrame();
        m_pad.state.a = c.padA;
        m_pad.state.b = c.padB;
        // A key of 0 means that the round uses the click or, failing that, the pad state set
        // above.
        if (c.key != 0) {
            PressAndRun({c.key});
        } else if (c.click) {
            m_frames.ClickAt(Back().Left() + 5, Back().Top() + 5);
            MenuFrame();
        } else {
            MenuFrame();
        }
        m_pad.state = {true};
        EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu) << c.key << c.padA << c.padB << c.click;
        // Holds for the round that clicked the back button too.
        EXPECT_FALSE(Menus().MouseMode());
        MenuFrame();
        OpenCredits();
        EXPECT_EQ(&Credits(), first);
    }
}
