// The first level as a new player meets it: raced to the Finish, the name
// kept, the best time shown, and the best run replayed by the ghost.
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"
#include "Support/LoadProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace road {
namespace {
constexpr int kRaceLimitMs = 20000;
// How far the ghost may be from where the racer was at the same race time:
// the frames of the two attempts fall at other moments, and each attempt's
// race time counts from the look that first saw its countdown over. The ghost
// is near, not at, the racer's place of the same moment. On a machine with a
// processor to spare; a loaded one's longer frames and sparser looks stretch
// the moment by the slowdown measured over both attempts.
constexpr int64_t kSameMomentMs = 150;
constexpr double kSamePlacePx = 32.0;
// The ghost is judged only at moments between two looks at the racer at most
// this far apart (stretched as the moment is): between sparser looks the
// racer's path (a jump's arc) is not known well enough.
constexpr int64_t kLongestLookGapMs = 120;
// Moments enough to judge the replay by. A loaded machine's looks see fewer
// in one replay: R races the level again and the ghost replays the run anew,
// up to this many times, counted in replays, not in time.
constexpr int kLeastMomentsJudged = 10;
constexpr int kMostReplaysWatched = 6;
// The ghost replays the run's keys on its own frames: where one attempt had
// frames of a tenth of a second and the other did not, a jump's arc comes out
// lower or higher for a few moments. A replay that follows the run stands
// where the racer was at nearly every moment; one that does not, at few.
constexpr double kLeastShareOnThePath = 0.8;

int64_t StretchedMs(int64_t ms, double slowdown)
{
    return static_cast<int64_t>(static_cast<double>(ms) * slowdown);
}

bool RacerSeenAround(const std::vector<Sighting>& racer, int64_t ms, double slowdown)
{
    const auto after =
        std::lower_bound(racer.begin(), racer.end(), ms, [](const Sighting& seen, int64_t at) { return seen.ms < at; });
    return after != racer.begin() && after != racer.end() &&
           after->ms - std::prev(after)->ms <= StretchedMs(kLongestLookGapMs, slowdown);
}

// Whether the ghost at that moment stands where the racer stood about then.
bool WhereTheRacerWas(const std::vector<Sighting>& racer, const Sighting& ghost, double slowdown)
{
    std::vector<Sighting> then;
    for (const Sighting& seen : racer) {
        if (std::abs(seen.ms - ghost.ms) <= StretchedMs(kSameMomentMs, slowdown)) {
            then.push_back(seen);
        }
    }
    return !then.empty() && DistanceToPath(then, ghost.at) <= kSamePlacePx;
}

// The ghost's moments of one replay judged against the racer's run.
struct Judged {
    int moments = 0;
    int onThePath = 0;
    std::string off;
};

void JudgeTheReplay(const std::vector<Sighting>& racer, const std::vector<Sighting>& ghost, double slowdown,
                    Judged& judged)
{
    const int64_t runMs = racer.back().ms;
    for (const Sighting& seen : ghost) {
        if (seen.ms > runMs) {
            break;
        }
        if (!RacerSeenAround(racer, seen.ms, slowdown)) {
            continue;
        }
        ++judged.moments;
        if (WhereTheRacerWas(racer, seen, slowdown)) {
            ++judged.onThePath;
        } else {
            judged.off += " " + std::to_string(seen.ms) + " ms (" + std::to_string(seen.at.x) + ", " +
                          std::to_string(seen.at.y) + ")";
        }
    }
}
} // namespace

TEST(TutorialRoad, RacedToTheFinishTheNameKeptTheBestTimeShownAndTheGhostReplaysTheRun)
{
    RoadPlayer player("Tutorial");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    const testenv::LoadProbe probe;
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
    Judged judged;
    std::vector<Sighting> ghost;
    for (int replay = 0; replay < kMostReplaysWatched && judged.moments < kLeastMomentsJudged; ++replay) {
        if (replay > 0) {
            player.Press("r");
        }
        const RaceSeen second = WatchTheGhost(player, first.scene, static_cast<int>(runMs) + 1000);
        player.Shot("GhostRan");
        ASSERT_TRUE(second.countdownEnded);
        ASSERT_FALSE(second.ghost.empty()) << "no ghost was drawn";
        JudgeTheReplay(first.racer, second.ghost, probe.Slowdown(), judged);
        ghost.insert(ghost.end(), second.ghost.begin(), second.ghost.end());
    }
    WritePaths(player.FrameFolder() / "Paths.txt", {{"racer", first.racer}, {"ghost", ghost}});
    if (probe.Overloaded()) {
        // The ghost replays the run's keys on its own frames, which an
        // overloaded machine makes long and uneven: its jumps take other arcs
        // and it may miss a step. There it is judged only to run from the Start.
        std::printf("the machine %.1f times slower than with a processor to spare: the ghost's path is not judged\n",
                    probe.Slowdown());
        const int32_t startX = first.racer.front().at.x;
        EXPECT_TRUE(std::any_of(ghost.begin(), ghost.end(), [&](const Sighting& seen) {
            return seen.at.x >= startX + kSamePlacePx;
        })) << "the ghost never left the Start";
        EXPECT_EQ(player.Game().Stop(), 0);
        return;
    }
    EXPECT_GE(judged.moments, kLeastMomentsJudged) << "the racer was seen too seldom to judge the ghost by";
    EXPECT_GE(judged.onThePath, kLeastShareOnThePath * judged.moments)
        << judged.onThePath << " of " << judged.moments << " moments on the racer's path; off at" << judged.off
        << "; the machine " << probe.Slowdown() << " times slower than with a processor to spare";
    const Point end = first.racer.back().at;
    EXPECT_TRUE(std::any_of(ghost.begin(), ghost.end(),
                            [&](const Sighting& seen) {
                                return std::abs(seen.at.x - end.x) <= kSamePlacePx &&
                                       std::abs(seen.at.y - end.y) <= kSamePlacePx;
                            }))
        << "the ghost never came where the run ended (" << end.x << ", " << end.y << ")";
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
