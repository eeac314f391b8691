// Full screen toggled by Ctrl+F over a resting pointer, as a player does it
// with a hand away from the mouse: the window changes size under the
// pointer, and the menu's focus stays where the keys put it.
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

namespace road {
namespace {
// A point of the window beside the main menu's buttons, over which another
// button stands once the window fills the display.
constexpr int32_t kRestX = 600;
constexpr int32_t kRestY = 600;
constexpr int kKeyMs = 100;
// The browser's BACK.
constexpr int32_t kBackX = 80;
constexpr int32_t kBrowserButtonsY = 599;
// Long enough for the window to have changed size and the game to have drawn it.
constexpr int kResizeWaitMs = 1500;
} // namespace

TEST(FullScreenRoad, CtrlFOverARestingPointerMovesNoFocus)
{
    RoadPlayer player("FullScreen");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    player.MovePointer(kRestX, kRestY);
    player.Press("Down");
    player.Press("Up");
    ASSERT_TRUE(player.WaitForScreen(screens::kPlayChosen));
    player.Shot("Windowed");
    player.HoldTogether({"Control_L", "f"}, kKeyMs);
    RoadPlayer::Wait(kResizeWaitMs);
    player.Shot("FullScreen");
    player.Press("Return");
    RoadPlayer::Wait(kResizeWaitMs);
    player.HoldTogether({"Control_L", "f"}, kKeyMs);
    RoadPlayer::Wait(kResizeWaitMs);
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser)) << "Return did not take PLAY, which the keys had chosen";
    // A pointer that moves takes the focus as before.
    EXPECT_TRUE(steps::ClickButton(player, kBackX, kBrowserButtonsY)) << "BACK did not light up under the pointer";
    EXPECT_TRUE(player.WaitForScreen(screens::kMainMenu));
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
