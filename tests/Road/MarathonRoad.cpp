// A Marathon as one player meets it: the first of its levels raced to the
// Finish opens the next at once under the notice of the level it unlocked;
// nothing runs behind the notice, the countdown comes once it is gone, and
// the level that was raced is open afterwards as the one after it is.
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Road/RoadCountdown.h"
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace road {
namespace {
namespace fs = std::filesystem;

// The players screen's START once a name is typed (MENU, ADD PLAYER, START).
constexpr int32_t kStartX = 530;
constexpr int32_t kButtonsY = 599;
constexpr int kRaceLimitMs = 25000;
// The race time the game writes at the top left, above the best time, whose
// gold pulses.
constexpr Rect kRaceClock{0, 0, 220, 27};
constexpr int32_t kChanged = 48;
// Looks at the notice, a little apart: longer than a countdown on any machine
// that draws a frame in that time.
constexpr int32_t kNoticeLooks = 120;
constexpr int kNoticeLookApartMs = 30;
// Looks in a row that show the notice: longer than the next level's fade-in.
constexpr int32_t kSettledLooks = 12;
constexpr int32_t kBlocksOf20 = 32;

const char* const kTours[] = {"FirstSteps", "DeepForest"};

int32_t Differing(const RoadPicture& a, const RoadPicture& b)
{
    int32_t count = 0;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            count += ChannelDistance(a.At(x, y), b.At(x, y)) > kChanged ? 1 : 0;
        }
    }
    return count;
}

std::vector<std::string> LevelsInOrder(const fs::path& tour)
{
    return BvTourFile::Parse(ReadDataLines(BytesOf(tour / "tour.dat"))).levels;
}

void WriteLevel(const fs::path& file, const BvLevelFile& level)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << FormatDataLines(level.Lines(), true);
}

// Every level of the shipped tours takes TUTORIAL's floor and is locked, so
// that the racer can finish whatever the Marathon draws and every finish
// unlocks something: the last level of the last tour with levels becomes a
// 20 x 20 one, which a Marathon of 10 x 10 levels never draws.
testing::AssertionResult LockEveryLevelOnTheTutorialFloor(const fs::path& maps)
{
    const std::optional<BvLevelFile> tutorial = LevelOf(maps / "FirstSteps" / "Tutorial.map");
    if (!tutorial) {
        return testing::AssertionFailure() << "no TUTORIAL to take the floor from";
    }
    for (const char* tour : kTours) {
        const std::vector<std::string> levels = LevelsInOrder(maps / tour);
        if (levels.empty()) {
            return testing::AssertionFailure() << "the tour " << tour << " lists no level";
        }
        for (const std::string& name : levels) {
            std::optional<BvLevelFile> level = LevelOf(maps / tour / name);
            if (!level) {
                return testing::AssertionFailure() << "the level " << name << " cannot be read";
            }
            level->grid = tutorial->grid;
            level->blockSize = tutorial->blockSize;
            level->locked = true;
            if (std::string(tour) == kTours[1] && name == levels.back()) {
                level->blockSize = kBlocksOf20;
            }
            WriteLevel(maps / tour / name, *level);
        }
    }
    return testing::AssertionSuccess();
}

std::vector<std::string> UnlockedLevels(const fs::path& maps)
{
    std::vector<std::string> open;
    for (const char* tour : kTours) {
        for (const std::string& name : LevelsInOrder(maps / tour)) {
            const std::optional<BvLevelFile> level = LevelOf(maps / tour / name);
            if (level && !level->locked) {
                open.push_back(std::string(tour) + "/" + name);
            }
        }
    }
    return open;
}
} // namespace

TEST(MarathonRoad, TheNextLevelWaitsBehindTheUnlockNoticeAndCountsDownOnceItIsGone)
{
    RoadPlayer player("Marathon");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const fs::path maps = player.UserFolder() / "Maps";
    ASSERT_TRUE(LockEveryLevelOnTheTutorialFloor(maps));

    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::ToggleThreeD(player));
    player.Click(steps::kMenuX, steps::kPartyY);
    ASSERT_TRUE(player.WaitForScreen(screens::kPartyPlayers));
    player.Type("Ann");
    player.Click(kStartX, kButtonsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kVersusChosen));
    player.Press("Right");
    ASSERT_TRUE(player.WaitForScreen(screens::kMarathonChosen));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kMarathonSizes));
    // 10 x 10 only, as the screen opens; the turn prompt names the player.
    player.Press("Return");
    ASSERT_TRUE(player.LooksUntil(
        [](const RoadPicture& picture) { return !RoadPlayer::Shows(picture, screens::kMarathonSizes); }));
    ASSERT_TRUE(player.WaitForScreen(screens::kMarathonTurnPrompt));
    player.Press("Return");
    ASSERT_TRUE(RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kLevelUnlocked, kRaceLimitMs).screenCame)
        << "the first level's finish showed no notice over the next one";

    // The notice comes over the finished level's last frame; the next level
    // then fades in behind it. Once the notice has shown through the fade,
    // the next level stands still behind it: its clock does not start.
    int32_t showing = 0;
    ASSERT_TRUE(player.LooksUntil([&](const RoadPicture& picture) {
        showing = RoadPlayer::Shows(picture, screens::kLevelUnlocked) ? showing + 1 : 0;
        return showing >= kSettledLooks;
    })) << "the notice did not stay over the next level";
    const RoadPicture first = player.Shot("NoticeOverTheNextLevel");
    int32_t looks = 0;
    int32_t ranAt = 0;
    while (looks < kNoticeLooks && ranAt == 0) {
        RoadPlayer::Wait(kNoticeLookApartMs);
        const RoadPicture picture = player.Look();
        ++looks;
        if (!RoadPlayer::Shows(picture, screens::kLevelUnlocked)) {
            break;
        }
        if (Differing(picture.Crop(kRaceClock), first.Crop(kRaceClock)) > 0) {
            ranAt = looks;
            picture.WritePng(player.FrameFolder() / "ClockRanBehindTheNotice.png");
        }
    }
    player.Shot("NoticeLookedAt");
    EXPECT_EQ(ranAt, 0) << "the race clock ran behind the notice at look " << ranAt;
    EXPECT_EQ(looks, kNoticeLooks) << "the notice went by itself";

    player.Press("Return");
    EXPECT_TRUE(player.LooksUntil([](const RoadPicture& picture) {
        return !RoadPlayer::Shows(picture, screens::kLevelUnlocked) && ShowsCountdownDigit(picture);
    })) << "no countdown once the notice was gone";
    player.Shot("CountdownAfterTheNotice");

    // The level raced and the one it unlocked are open; nothing else is.
    EXPECT_EQ(UnlockedLevels(maps).size(), 2u) << "open: " << testing::PrintToString(UnlockedLevels(maps));
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
