// From the splash screen to the main menu, by each way a player would try.
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"

#include <gtest/gtest.h>

#include <functional>

namespace road {
namespace {
// How long the main menu is watched after it came: it must stay, untouched.
constexpr int kStaysMs = 1500;

struct Way {
    const char* name;
    std::function<void(RoadPlayer&)> act;
};
} // namespace

TEST(SplashRoad, OnePressShowsTheMainMenuOnceAndItStays)
{
    const Way ways[] = {
        {"SpacePressed", [](RoadPlayer& player) { player.Press("space"); }},
        {"ReturnPressed", [](RoadPlayer& player) { player.Press("Return"); }},
        {"SpaceTapped", [](RoadPlayer& player) { player.Tap("space"); }},
        {"SplashClicked", [](RoadPlayer& player) { player.Click(320, 320); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RoadPlayer player(std::string("Splash") + way.name);
        ASSERT_TRUE(player.StartGame());
        ASSERT_TRUE(player.WaitForScreen(screens::kSplash));
        way.act(player);
        ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
        RoadPlayer::Wait(kStaysMs);
        EXPECT_TRUE(player.WaitForScreen(screens::kMainMenu, 0)) << "the main menu went away";
        EXPECT_TRUE(player.WaitForScreen(screens::kPlayChosen, 0)) << "the press acted again on the main menu";
        EXPECT_EQ(player.Game().Stop(), 0);
    }
}

} // namespace road
