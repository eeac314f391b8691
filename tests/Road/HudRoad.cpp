// The second level of the first tour, as a player reaches it: the HUD's texts
// stay where the countdown showed them once the race runs, in 2D and in 3D.
#include "Road/RoadCountdown.h"
#include "Road/RoadHud.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

namespace road {
namespace {
constexpr int kRaceLimitMs = 20000;
constexpr int kNextButtonX = 530;
constexpr int kLooksIntoTheCountdown = 3;
// The rows of the HUD's texts once the race runs are the rows the countdown
// drew them in.
void ExpectTheHudStaysInPlace(RoadPlayer& player, const std::string& view)
{
    // The countdown's first frames may still be settling (its start and the
    // level's first drawing): the texts are judged a few looks into it.
    RoadPicture countdown;
    int withDigit = 0;
    const auto inTheCountdown = [&countdown, &withDigit](const RoadPicture& picture) {
        countdown = picture;
        withDigit = ShowsCountdownDigit(picture) ? withDigit + 1 : 0;
        return withDigit >= kLooksIntoTheCountdown;
    };
    ASSERT_TRUE(player.LooksUntil(inTheCountdown)) << view << ": no countdown";
    countdown.WritePng(player.FrameFolder() / ("Countdown" + view + ".png"));
    int withoutDigit = 0;
    const auto racing = [&withoutDigit](const RoadPicture& picture) {
        withoutDigit = ShowsCountdownDigit(picture) ? 0 : withoutDigit + 1;
        return withoutDigit >= kLooksWithoutDigit;
    };
    ASSERT_TRUE(player.LooksUntil(racing)) << view << ": the countdown did not end";
    const RoadPicture race = player.Shot("Racing" + view);
    EXPECT_FALSE(HudTextRows(countdown).empty()) << view;
    EXPECT_EQ(HudTextRows(race), HudTextRows(countdown)) << view;
}
} // namespace

TEST(HudRoad, TheSecondLevelShowsItsTimesInTheHudWhileRacingIn2DAnd3D)
{
    RoadPlayer player("Hud");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    player.Press("Return");
    ASSERT_TRUE(RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kLevelUnlocked, kRaceLimitMs).screenCame);
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kNameEntry));
    player.Type("Ann");
    player.Press("Return");
    RoadPlayer::Wait(500);
    player.Shot("Results");
    ASSERT_TRUE(steps::ClickButton(player, kNextButtonX, steps::kResultsButtonsY));
    ExpectTheHudStaysInPlace(player, "2D");
    ASSERT_TRUE(steps::LeaveTheRace(player));
    ASSERT_TRUE(player.WaitForScreen(screens::kSecondLevelCaption));
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    ASSERT_TRUE(steps::ToggleThreeD(player));
    // The options' save keeps the level the browser showed.
    player.Click(steps::kMenuX, steps::kPlayY);
    ASSERT_TRUE(player.WaitForScreen(screens::kSecondLevelCaption));
    player.Press("Return");
    ExpectTheHudStaysInPlace(player, "3D");
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
