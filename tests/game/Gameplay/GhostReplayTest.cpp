#include "RaceFixture.h"

#include "Gameplay/Entities/OvPlayer.h"

#include "Input/KeKey.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
// Right held from before the start, and from a frame on jump tapped on the
// Up arrow every few frames: what the user does in each frame.
struct Script {
    int32_t firstJump;
    int32_t jumpEvery;

    void Apply(InputFrames& keys, int32_t frame) const
    {
        keys.Hold({KeKey::Right});
        keys.Hold({KeKey::Up}, frame >= firstJump && (frame - firstJump) % jumpEvery == 0);
    }
};

using Path = std::vector<std::pair<float, float>>;

// Both attempts run in the race screen's own frame, as in the game.
class GhostReplayTest : public racetest::RaceFixture {
protected:
    // A scripted run to the Finish, saved as the level's best; the live
    // player's place after every frame.
    Path RecordBestRun(const std::string& level, const Script& script)
    {
        LoadLevel(level);
        OvGameplayManager& race = NewAttempt();
        race.StartCountdown();
        Path path;
        for (int32_t frame = 0; frame < 2000 && !race.IsFinished(); ++frame) {
            script.Apply(m_keys, frame);
            Frame();
            path.emplace_back(race.LivePlayer()->X(), race.LivePlayer()->Y());
        }
        EXPECT_TRUE(race.IsFinished()) << level << ": the script does not reach the Finish";
        race.StopRace();
        EXPECT_EQ(OvGameplayManager::RankOfTime(race.GetScoreTable(), race.FinalTime()), 1);
        race.SaveScore(race.GetRecording(), true, false, "ann", true);
        return path;
    }

    // The next attempt, the live player idle or running the script too: the
    // first frame in which the ghost is not where the best run was, or -1.
    int32_t FirstFrameOffThePath(const Path& path, const Script* live)
    {
        OvGameplayManager& race = NewAttempt();
        EXPECT_FALSE(race.LoadedRecording().Empty());
        race.StartCountdown();
        for (int32_t frame = 0; frame < static_cast<int32_t>(path.size()); ++frame) {
            if (live != nullptr) {
                live->Apply(m_keys, frame);
            } else {
                m_keys.Hold({KeKey::Right, KeKey::Up}, false);
            }
            Frame();
            const OvPlayer* ghost = race.Ghost();
            if (std::pair(ghost->X(), ghost->Y()) != path[static_cast<size_t>(frame)]) {
                ADD_FAILURE() << "frame " << frame << ": ghost at (" << ghost->X() << ", " << ghost->Y()
                              << "), the best run at (" << path[static_cast<size_t>(frame)].first << ", "
                              << path[static_cast<size_t>(frame)].second << ")";
                return frame;
            }
        }
        return -1;
    }
};
} // namespace

TEST_F(GhostReplayTest, TheNextAttemptsGhostReplaysTheBestRunExactly)
{
    const Script script{.firstJump = 0, .jumpEvery = 9};
    const Path path = RecordBestRun("Tutorial.map", script);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(FirstFrameOffThePath(path, nullptr), -1);
}

TEST_F(GhostReplayTest, TheGhostGetsThePickupsTheLivePlayerTookBeforeIt)
{
    // The countdown ends at frame 125; on "FULL SPEED" the jump over the gap
    // leaves from its edge.
    const std::pair<const char*, Script> runs[] = {{"FullSpeed.map", {.firstJump = 140, .jumpEvery = 7}},
                                                   {"HighJump.map", {.firstJump = 0, .jumpEvery = 7}}};
    for (const auto& [level, script] : runs) {
        const Path path = RecordBestRun(level, script);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(FirstFrameOffThePath(path, &script), -1) << level;
        // The live player took the pickup: only the ghost saw it.
        EXPECT_TRUE(Race().IsFinished()) << level;
    }
}

// On a slower machine than the run's the replay's frames are longer: a tap of
// the run (down in one frame, up in the next) can fall whole into one frame of
// the replay, and must still make the ghost jump.
TEST_F(GhostReplayTest, ATapThatOneFrameOfTheReplaySpansWholeStillJumpsTheGhost)
{
    LoadLevel("Tutorial.map");
    BvInputRecording tap;
    tap.Set(0, BvInputRecording::RightPressed);
    // At the first step's face, due together in the frame of race time 1020.
    tap.Set(1000, BvInputRecording::JumpPressed);
    tap.Set(1005, BvInputRecording::JumpReleased);
    NewAttempt().SaveScore(tap, true, true, "ann", true);
    SetFrameTime(0.03f);
    OvGameplayManager& race = NewAttempt();
    ASSERT_FALSE(race.LoadedRecording().Empty());
    race.StartCountdown();
    float highest = race.Ghost()->Y();
    for (int32_t frame = 0; frame < 250; ++frame) {
        m_keys.Hold({KeKey::Right, KeKey::Up}, false);
        Frame();
        highest = std::min(highest, race.Ghost()->Y());
    }
    // Standing on the floor its top is at 448: the jump takes it well above.
    EXPECT_LT(highest, 400.0f);
}
