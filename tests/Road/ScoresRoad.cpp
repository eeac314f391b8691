// The level browser as a player finds it after a first finish: NEW disabled
// on the shipped tour from the first frame, the name typed with Return in one
// slow frame kept whole, and SCORES showing the level's highscores, and back.
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

namespace road {
namespace {
constexpr int kRaceLimitMs = 20000;
constexpr int kScoresX = 400;
constexpr int kBrowserButtonsY = 598;
constexpr int kFirstFramesMs = 1000;
constexpr int kNameSavedMs = 5000;
} // namespace

TEST(ScoresRoad, NewIsDisabledOnTheShippedTourANameTypedInOneFrameIsKeptAndScoresShowsIt)
{
    RoadPlayer player("Scores");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    // From the first frame, as after another tour and back.
    EXPECT_TRUE(player.WaitForScreen(screens::kNewDisabled, kFirstFramesMs)) << "NEW is enabled on the shipped tour";

    player.Press("Return");
    ASSERT_TRUE(RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kLevelUnlocked, kRaceLimitMs).screenCame);
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kNameEntry));
    player.TypeInOneBurst("Ann\n");
    const std::filesystem::path scores = player.UserFolder() / "Maps" / "FirstSteps" / "Tutorial.dat";
    EXPECT_TRUE(FileComesToHold(scores, "@Ann:", kNameSavedMs)) << FirstLineOf(scores);
    ASSERT_TRUE(steps::ClickButton(player, steps::kResultsMenuX, steps::kResultsButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    ASSERT_TRUE(steps::ClickButton(player, kScoresX, kBrowserButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstRowAnn)) << "SCORES did not show the level's best times";
    player.Press("Escape");
    EXPECT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
