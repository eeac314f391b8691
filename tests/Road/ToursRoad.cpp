// The tours as a player changes them: the first tour deleted from its
// settings, and a level of the tour that took its place raced, also after a
// restart; a new tour locked in its settings takes no new level; and the first
// tour's folder removed by hand.
#include "Road/RoadCountdown.h"
#include "Road/RoadFiles.h"
#include "Road/RoadPicture.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace road {
namespace {
// The tour editor's four buttons, and the YES of the question before a
// delete, which its two sentences push down.
constexpr int32_t kBackX = 80;
constexpr int32_t kSaveX = 240;
constexpr int32_t kDeleteX = 400;
constexpr int32_t kNewX = 560;
// The middle of the tour editor's LOCKED box.
constexpr int32_t kLockedBoxX = 110;
constexpr int32_t kLockedBoxY = 260;
constexpr int32_t kButtonsY = 599;
constexpr int32_t kYesX = 375;
constexpr int32_t kYesY = 392;
constexpr int32_t kPopupButtonTop = 377;
// The YES of the question before a lock, of three lines.
constexpr int32_t kLockYesY = 370;
constexpr int32_t kLockYesTop = 358;
// Long enough for a refused button to have opened what it would open.
constexpr int kRefusedWaitMs = 1500;
// The countdown after a level was chosen; a level refused starts none.
constexpr int kCountdownWaitMs = 8000;
constexpr int kLinesOfTourFile = 8;

// The tour's file holds the line as the game reads it.
bool TourFileHolds(const std::filesystem::path& tourFile, const std::string& line)
{
    for (size_t i = 0; i < kLinesOfTourFile; ++i) {
        if (LineOf(tourFile, i) == line) {
            return true;
        }
    }
    return false;
}

size_t LevelFilesIn(const std::filesystem::path& folder)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        count += entry.path().extension() == ".map" ? 1 : 0;
    }
    return count;
}

// From the browser's level row: the first level chosen, its countdown seen,
// and the race left again for the browser.
testing::AssertionResult RacesTheFirstLevel(RoadPlayer& player)
{
    player.Press("Return");
    // The lock's mark over a refused level is outlined too: the browser must be gone.
    const auto counting = [](const RoadPicture& picture) {
        return !RoadPlayer::Shows(picture, screens::kBrowser) && ShowsCountdownDigit(picture);
    };
    if (!player.LooksUntil(counting, kCountdownWaitMs)) {
        return testing::AssertionFailure() << "no race began on the level";
    }
    if (!steps::LeaveTheRace(player) || !player.WaitForScreen(screens::kBrowser)) {
        return testing::AssertionFailure() << "the race did not lead back to the browser";
    }
    return testing::AssertionSuccess();
}
} // namespace

TEST(ToursRoad, DeletingTheFirstTourLeavesALevelToRaceAlsoAfterARestart)
{
    RoadPlayer player("Tours");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    player.Press("Up");
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kTourSettings));
    ASSERT_TRUE(steps::ClickButton(player, kDeleteX, kButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kDeleteFirstTourQuestion)) << "the question does not say what happens";
    ASSERT_TRUE(steps::ClickLit(player, kYesX, kYesY, kPopupButtonTop));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstTourDeepForest));
    player.Press("Return");
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstTourDeepForest));
    const std::filesystem::path maps = player.UserFolder() / "Maps";
    EXPECT_FALSE(std::filesystem::exists(maps / "FirstSteps"));
    EXPECT_TRUE(TourFileHolds(maps / "DeepForest" / "tour.dat", "l0")) << "DEEP FOREST is still locked in its file";
    ASSERT_TRUE(RacesTheFirstLevel(player));

    ASSERT_EQ(player.Game().Stop(), 0);
    ASSERT_TRUE(steps::StartedToTheBrowser(player));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstTourDeepForest));
    EXPECT_TRUE(RacesTheFirstLevel(player)) << "after the restart";
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(ToursRoad, ANewTourLockedInItsSettingsTakesNoNewLevel)
{
    RoadPlayer player("ToursLocked");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    player.Press("Up");
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kTourSettings));
    ASSERT_TRUE(steps::ClickButton(player, kNewX, kButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kNewTourBanner));
    player.Click(kLockedBoxX, kLockedBoxY);
    ASSERT_TRUE(steps::ClickButton(player, kSaveX, kButtonsY));
    ASSERT_TRUE(steps::ClickLit(player, kYesX, kLockYesY, kLockYesTop));
    ASSERT_TRUE(player.WaitForScreen(screens::kTourSavedNotice));
    player.Press("Return");
    ASSERT_TRUE(steps::ClickButton(player, kBackX, kButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
    const size_t levels = LevelFilesIn(player.UserFolder() / "Maps");
    EXPECT_TRUE(player.WaitForScreen(screens::kNewDisabled)) << "NEW is enabled on the tour the player locked";
    player.Click(kNewX, kButtonsY);
    RoadPlayer::Wait(kRefusedWaitMs);
    EXPECT_TRUE(player.WaitForScreen(screens::kBrowser)) << "NEW opened the editor";
    EXPECT_EQ(LevelFilesIn(player.UserFolder() / "Maps"), levels) << "NEW wrote a level into the locked tour";
    EXPECT_EQ(player.Game().Stop(), 0);
}

// The first tour's folder removed by hand while the game was closed: the
// start leaves the tour out of the list, says so, makes nothing in its
// place, and leaves a level to race as a delete would.
TEST(ToursRoad, ATourFolderRemovedByHandLeavesTheListAndNothingIsMadeInItsPlace)
{
    RoadPlayer player("ToursFolderGone");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const std::filesystem::path maps = player.UserFolder() / "Maps";
    std::filesystem::remove_all(maps / "FirstSteps");

    ASSERT_TRUE(steps::StartedToTheBrowser(player));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstTourDeepForest));
    ASSERT_TRUE(RacesTheFirstLevel(player));
    EXPECT_EQ(player.Game().Stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(maps / "NewTour"));
    EXPECT_FALSE(std::filesystem::exists(maps / "FirstSteps"));
    EXPECT_EQ(LineOf(maps / "tours.dat", 1), "DeepForest");
    EXPECT_NE(BytesOf(player.Game().Log()).find("Left tour Maps/FirstSteps out of the tour list: its folder is gone."),
              std::string::npos);
}

} // namespace road
