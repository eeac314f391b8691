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
// A loaded machine's looks are sparse: a countdown seen in too few of them,
// or missed whole, is watched again after R, which races the level anew,
// counted in countdowns, not in time.
constexpr int kCountdownsWatched = 6;
// Longer than a countdown and the level's start take on a loaded machine.
constexpr int kCountdownWaitMs = 15000;

// The last look of one countdown that showed the digit, once enough looks
// showed it to be past its first frames and the race then ran (a few looks in
// a row without the digit); empty when too few looks showed it, or it did not end.
RoadPicture WatchACountdown(RoadPlayer& player)
{
    RoadPicture last;
    int withDigit = 0;
    int withoutDigit = 0;
    const bool ran = player.LooksUntil(
        [&](const RoadPicture& picture) {
            if (ShowsCountdownDigit(picture)) {
                last = picture;
                ++withDigit;
                withoutDigit = 0;
                return false;
            }
            withoutDigit = withDigit > 0 ? withoutDigit + 1 : 0;
            return withoutDigit >= kLooksWithoutDigit;
        },
        kCountdownWaitMs);
    return ran && withDigit >= kLooksIntoTheCountdown ? last : RoadPicture{};
}

// The rows of the HUD's texts once the race runs are the rows the countdown
// drew them in.
void ExpectTheHudStaysInPlace(RoadPlayer& player, const std::string& view)
{
    // The countdown's first frames may still be settling (its start and the
    // level's first drawing): the texts are judged a few looks into it.
    RoadPicture countdown;
    for (int watched = 0; watched < kCountdownsWatched && countdown.Empty(); ++watched) {
        if (watched > 0) {
            player.Press("r");
        }
        countdown = WatchACountdown(player);
    }
    ASSERT_FALSE(countdown.Empty()) << view << ": no countdown of " << kCountdownsWatched << " was seen in "
                                    << kLooksIntoTheCountdown << " looks and then ended";
    countdown.WritePng(player.FrameFolder() / ("Countdown" + view + ".png"));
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
