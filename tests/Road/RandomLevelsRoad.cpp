// The random levels as a player meets them: a run of generated levels, each
// drawn where the racer stands on it, with the countdown of an ordinary level.
#include "Road/RoadPlayer.h"
#include "Road/RoadRandomLevels.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

namespace road {
namespace {
constexpr int kLevelsInARow = 3;
// An ordinary level counts down 2 s; the tutorial's 5 s. As the road sees it
// on a machine with a processor to spare; a loaded one's sparser looks and
// frames stretch it by the slowdown measured meanwhile.
constexpr int64_t kLongestCountdownMs = 3500;
// A generated level the racer cannot finish is no fault of the game: it gives
// the level up and starts another run.
constexpr int kAttempts = 8;
// The generator keeps the Start below the HUD's texts, so the racer is seen
// at rest on every level.
constexpr int kMostLevelsUnseen = 0;

void PlayLevelsInARow(RoadPlayer& player, const std::string& view)
{
    int unseen = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        player.Click(steps::kMenuX, steps::kRandomLevelsY);
        int level = 0;
        bool countdownSeen = false;
        for (; level < kLevelsInARow; ++level) {
            const GeneratedLevelSeen seen = PlayGeneratedLevel(player, level + 1 < kLevelsInARow, countdownSeen);
            countdownSeen = seen.finished;
            SCOPED_TRACE(view + " level " + std::to_string(level + 1));
            ASSERT_TRUE(seen.countdownCame);
            if (!seen.racer.has_value()) {
                ++unseen;
                ASSERT_LE(unseen, kMostLevelsUnseen) << "the racer was not seen at rest";
                break;
            }
            ASSERT_TRUE(seen.finish.has_value()) << "the Finish was not seen";
            EXPECT_TRUE(seen.standsOnDrawn)
                << "the racer stands at (" << seen.racer->at.x << ", " << seen.racer->at.y << ") on nothing drawn";
            EXPECT_LE(seen.countdownMs, static_cast<int64_t>(kLongestCountdownMs * seen.countdownSlowdown))
                << "the machine " << seen.countdownSlowdown << " times slower than with a processor to spare";
            EXPECT_FALSE(seen.tutorialTextsShown);
            if (level + 1 < kLevelsInARow && !seen.finished) {
                break;
            }
        }
        ASSERT_TRUE(steps::LeaveTheRace(player));
        ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
        if (level == kLevelsInARow) {
            return;
        }
    }
    FAIL() << "no run of " << kLevelsInARow << " levels was finished in " << kAttempts << " attempts";
}
} // namespace

TEST(RandomLevelsRoad, EachLevelOfARunIsDrawnWhereTheRacerStandsIn2D)
{
    RoadPlayer player("RandomLevels2D");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::ToggleThreeD(player));
    PlayLevelsInARow(player, "2D");
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(RandomLevelsRoad, EachLevelOfARunIsDrawnWhereTheRacerStandsIn3D)
{
    RoadPlayer player("RandomLevels3D");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    PlayLevelsInARow(player, "3D");
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
