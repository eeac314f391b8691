// The first level as a new player meets it: raced to the Finish, the name
// kept, the best time shown, and the best run replayed by the ghost.
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace road {
namespace {
constexpr int kRaceLimitMs = 20000;
// How far the ghost may be from where the racer was at the same race time:
// the frames of the two attempts fall at other moments.
// On a loaded machine a frame may take a tenth of a second or more, and each
// attempt has its own: the ghost is near, not at, the racer's place of the
// same moment.
constexpr int64_t kSameMomentMs = 150;
constexpr double kSamePlacePx = 32.0;
// The ghost is judged only at moments between two looks at the racer at most
// this far apart: between a loaded machine's sparser looks the racer's path
// (a jump's arc) is not known well enough.
constexpr int64_t kLongestLookGapMs = 120;
// Moments enough to judge the replay by.
constexpr int kLeastMomentsJudged = 10;
// The ghost replays the run's keys on its own frames: where one attempt had
// frames of a tenth of a second and the other did not, a jump's arc comes out
// lower or higher for a few moments. A replay that follows the run stands
// where the racer was at nearly every moment; one that does not, at few.
constexpr double kLeastShareOnThePath = 0.8;

bool RacerSeenAround(const std::vector<Sighting>& racer, int64_t ms)
{
    const auto after =
        std::lower_bound(racer.begin(), racer.end(), ms, [](const Sighting& seen, int64_t at) { return seen.ms < at; });
    return after != racer.begin() && after != racer.end() && after->ms - std::prev(after)->ms <= kLongestLookGapMs;
}

// Whether the ghost at that moment stands where the racer stood about then.
bool WhereTheRacerWas(const std::vector<Sighting>& racer, const Sighting& ghost)
{
    std::vector<Sighting> then;
    for (const Sighting& seen : racer) {
        if (std::abs(seen.ms - ghost.ms) <= kSameMomentMs) {
            then.push_back(seen);
        }
    }
    return !then.empty() && DistanceToPath(then, ghost.at) <= kSamePlacePx;
}
} // namespace

TEST(TutorialRoad, RacedToTheFinishTheNameKeptTheBestTimeShownAndTheGhostReplaysTheRun)
{
    RoadPlayer player("Tutorial");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    ASSERT_TRUE(player.WaitForScreen(screens::kNoBestTime));

    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialHold));
    const RaceSeen first = RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kLevelUnlocked, kRaceLimitMs);
    ASSERT_TRUE(first.countdownEnded) << "no countdown came";
    ASSERT_TRUE(player.WaitForScreen(screens::kLevelUnlocked)) << "the racer did not reach the Finish";
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kNameEntry));
    player.Type("Ann");
    player.Press("Return");
    const std::filesystem::path scores = player.UserFolder() / "Maps" / "FirstSteps" / "Tutorial.dat";
    EXPECT_TRUE(FileComesToHold(scores, "@Ann:", RoadPlayer::kScreenWaitMs)) << FirstLineOf(scores);
    player.Shot("NameKept");

    ASSERT_TRUE(steps::ClickButton(player, steps::kResultsMenuX, steps::kResultsButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    EXPECT_FALSE(RoadPlayer::Shows(player.Shot("BestTimeShown"), screens::kNoBestTime));

    player.Press("Return");
    const int64_t runMs = first.racer.back().ms;
    const RaceSeen second = WatchTheGhost(player, first.scene, static_cast<int>(runMs) + 1000);
    player.Shot("GhostRan");
    ASSERT_TRUE(second.countdownEnded);
    ASSERT_FALSE(second.ghost.empty()) << "no ghost was drawn";
    int judged = 0;
    int onThePath = 0;
    std::string off;
    for (const Sighting& ghost : second.ghost) {
        if (ghost.ms > runMs) {
            break;
        }
        if (!RacerSeenAround(first.racer, ghost.ms)) {
            continue;
        }
        ++judged;
        if (WhereTheRacerWas(first.racer, ghost)) {
            ++onThePath;
        } else {
            off += " " + std::to_string(ghost.ms) + " ms (" + std::to_string(ghost.at.x) + ", " +
                   std::to_string(ghost.at.y) + ")";
        }
    }
    EXPECT_GE(judged, kLeastMomentsJudged) << "the racer was seen too seldom to judge the ghost by";
    EXPECT_GE(onThePath, kLeastShareOnThePath * judged)
        << onThePath << " of " << judged << " moments on the racer's path; off at" << off;
    WritePaths(player.FrameFolder() / "Paths.txt", {{"racer", first.racer}, {"ghost", second.ghost}});
    const Point end = first.racer.back().at;
    EXPECT_TRUE(std::any_of(second.ghost.begin(), second.ghost.end(),
                            [&](const Sighting& ghost) {
                                return std::abs(ghost.at.x - end.x) <= kSamePlacePx &&
                                       std::abs(ghost.at.y - end.y) <= kSamePlacePx;
                            }))
        << "the ghost never came where the run ended (" << end.x << ", " << end.y << ")";
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
