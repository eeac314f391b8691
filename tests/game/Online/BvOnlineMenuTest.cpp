/*
 * Tests the menu a player reaches after logging in: its layout, how the selection moves past
 * disabled items, and what its items do to the view, the level browser and the session. Each test
 * first goes through LogIn, so the menu holds a session that really came from the server, with the
 * first item selected. Two of the five items are disabled, and the number of key presses in the
 * tests depends on that.
 */
#include "Online/BvOnlineMenu.h"

#include "AccountScreenFixture.h"
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvLevelBrowser.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineScreens.h"
#include "Text/KeText.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class BvOnlineMenuTest : public AccountScreenFixture {
protected:
    BvOnlineMenu& Online() { return *OnlineMenuOf(Menus()); }
    KeButtonList& Items() { return *Online().Menu().List(); }
};

} // namespace

TEST_F(BvOnlineMenuTest, StandsWhereTheMenusPlaceItWithTheTwoMiddleItemsDisabled)
{
    LogIn();
    const std::vector<KeButton*> items = Items().GetButtons();
    ASSERT_EQ(items.size(), 5u);
    const BvLine lines[] = {BvLine::SharedLevels, BvLine::MoreLists, BvLine::ComingSoon, BvLine::LogOut, BvLine::Back};
    // The tops are 62 apart for items 60 high, so two pixels stay free between them: 301, 363,
    // 425, 487, 549. The second and third items are the disabled ones.
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Left(), 120) << i;
        EXPECT_EQ(items[i]->Top(), 301 + 62 * static_cast<int32_t>(i)) << i;
        EXPECT_EQ(items[i]->Width(), 400) << i;
        EXPECT_EQ(items[i]->Height(), 60) << i;
        EXPECT_EQ(items[i]->LabelText(), KeText::UpperCase(LineText(lines[i]))) << i;
        EXPECT_EQ(items[i]->IsEnabled(), i != 1 && i != 2) << i;
    }
    EXPECT_EQ(Items().Selected(), 0);
    EXPECT_TRUE(Items().IsActive());
    EXPECT_EQ(Online().View(), BvOnlineViewMenu);
    // The heading, the subheading and the status line.
    EXPECT_TRUE(RowsHold(30, 20, 0xFFFFFF));
    EXPECT_TRUE(RowsHold(70, 14, 0xFFFFFF));
    EXPECT_TRUE(RowsHold(620, 10, 0xFFFFFF));
    EXPECT_EQ(Client().GetUsername(), "ann");
    WriteOnlineFrame("OnlineMenu");
}

TEST_F(BvOnlineMenuTest, UpAndDownSkipTheDisabledItemsAndWrapAround)
{
    LogIn();
    // From item 0 one Down lands on 3, past both disabled items; the next two go to 4 and round to
    // 0, and Up from there goes back to 4.
    PressAndRun({SDL_SCANCODE_DOWN});
    EXPECT_EQ(Items().Selected(), 3);
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_DOWN});
    EXPECT_EQ(Items().Selected(), 0);
    PressAndRun({SDL_SCANCODE_UP});
    EXPECT_EQ(Items().Selected(), 4);
    // The pointer over a disabled item selects nothing there.
    const KeButton& disabled = *Items().GetButtons()[1];
    m_frames.MoveMouse(disabled.Left() + 10, disabled.Top() + 10);
    // Two frames, so that the movement has been seen and the pointer has also rested there before
    // the selection is checked.
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(Items().Selected(), 4);
    // A click on the first disabled item only says so; on the second, nothing sounds.
    Started("Disabled");
    m_frames.ClickAt(disabled.Left() + 10, disabled.Top() + 10);
    MenuFrame();
    EXPECT_EQ(Online().View(), BvOnlineViewMenu);
    // Asking for the count also starts it afresh, which is why the unused call before the click is
    // needed and why the next count can be 0.
    EXPECT_EQ(Started("Disabled"), 1);
    const KeButton& later = *Items().GetButtons()[2];
    m_frames.ClickAt(later.Left() + 10, later.Top() + 10);
    MenuFrame();
    EXPECT_EQ(Started("Disabled"), 0);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
}

TEST_F(BvOnlineMenuTest, TheUserListItemOpensViewTwoAndTheBrowserReadsTheViewOnScreenSeven)
{
    LogIn();
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Online().View(), BvOnlineViewUserList);
    EXPECT_EQ(Menus().LevelBrowser()->OnlineView(), BvOnlineViewUserList);
    EXPECT_FALSE(Menus().LevelBrowser()->IsSharedMode());
    for (const BvOnlineView view : {BvOnlineViewSharedMaps, BvOnlineViewUploadChoice}) {
        // The browser follows the view at once, without a frame in between; these two views are
        // the ones that switch it to shared mode.
        Online().SetView(view);
        EXPECT_TRUE(Menus().LevelBrowser()->IsSharedMode()) << view;
    }
    Menus().SetCurrentScreen(BvScreenLevelBrowser);
    // The menu's own view is still the upload choice set last. The browser ignores it here because
    // its own screen is current, so an old online view cannot change local browsing.
    EXPECT_EQ(Menus().LevelBrowser()->OnlineView(), BvOnlineViewNone);
    EXPECT_FALSE(Menus().LevelBrowser()->IsSharedMode());
}

TEST_F(BvOnlineMenuTest, EscapeKeepsThePlayerLoggedInAndTheOnlineButtonLeadsBack)
{
    LogIn();
    PressAndRun({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    // Leaving the menu by Escape is not a log out, so the coordinator keeps the session.
    EXPECT_TRUE(Coordinator().Session().loggedIn);
    OpenOnline();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
}

TEST_F(BvOnlineMenuTest, LogOutForgetsTheSessionAndShowsAnEmptyLoginScreenNext)
{
    LogIn();
    // Both values come out of the login reply, so the checks after the log out compare against
    // something that was really set.
    ASSERT_EQ(Coordinator().Session().userId, 42);
    ASSERT_EQ(Coordinator().Session().session, "s3ssion");
    const int32_t failures = Login().FailureCount();
    // Down skips the two disabled items and stops on log out.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_FALSE(Coordinator().Session().loggedIn);
    EXPECT_EQ(Coordinator().Session().userId, -1);
    EXPECT_EQ(Coordinator().Session().session, "");
    EXPECT_FALSE(Client().SessionEstablished());
    EXPECT_FALSE(Client().ReplyAwaited());
    OpenOnline();
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    EXPECT_EQ(Login().UserNameField().Text(), "");
    EXPECT_EQ(Login().PasswordField().Text(), "");
    // Logging out empties the fields but leaves the count of refusals as it was, so it is no way
    // round the limit on attempts.
    EXPECT_EQ(Login().FailureCount(), failures);
}

TEST_F(BvOnlineMenuTest, NothingIsDrawnUnderTheResultsNorWithTheInterfaceOff)
{
    LogIn();
    // Each pass holds one cause alone: first the results state with the interface on, then the
    // menus state with it off. Either must be enough to draw nothing.
    for (const bool results : {true, false}) {
        App().SetAppState(results ? BvAppStateResults : BvAppStateMenus);
        Options().SetOn(BvOptions::Flag::ShowUi, results);
        // The earlier frames left white text on the screen, so it is painted over with a colour
        // that is not white; white found afterwards can only come from this Run.
        m_screen.Fill(0x123456);
        Online().Run();
        EXPECT_FALSE(RowsHold(0, 640, 0xFFFFFF)) << results;
    }
}
