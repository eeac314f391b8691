#include "Gameplay/OvGameplayManager.h"

#include "Gameplay/Entities/OvPlayer.h"
#include "RaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using racetest::RaceWorld;

namespace {
struct TutorialRun {
    bool finished = false;
    int64_t raceTimeMs = 0;
    std::vector<std::pair<float, float>> positions;
};

// The shipped first level through the real map store and manager: wait out
// the countdown with no input, then run right with jump held for the first
// 1.5 s of racing, until the Finish or 10 s.
TutorialRun RaceTheTutorial(float frameTime)
{
    RaceWorld world(RaceWorld::ShippedMaps{}, frameTime);
    EXPECT_TRUE(world.LoadLevelNamed("Tutorial.map"));
    EXPECT_EQ(world.Map().GetLevelName(), "TUTORIAL");
    OvGameplayManager& race = world.Race();
    EXPECT_EQ(world.Player().X(), world.Map().StartX() * 64.0f);
    EXPECT_EQ(world.Player().Y(), world.Map().StartY() * 64.0f);
    race.StartCountdown();
    TutorialRun run;
    for (int frame = 0; frame < 2000 && !race.IsFinished(); ++frame) {
        const bool racing = race.RaceRunning();
        const bool jump = racing && race.GetRaceTimeMs() < 1500;
        world.Frame({.jump = jump, .right = racing});
        run.positions.emplace_back(world.Player().X(), world.Player().Y());
        if (race.RaceRunning() && race.GetRaceTimeMs() > 10000) {
            break;
        }
    }
    run.finished = race.IsFinished() && world.Player().IsAlive();
    run.raceTimeMs = race.GetRaceTimeMs();
    return run;
}
} // namespace

TEST(OvGameplayManagerTutorial, AScriptedRunFinishesInAboutTwoSecondsAtEveryFrameTime)
{
    for (const float frameTime : {1.0f / 60.0f, 1.0f / 30.0f, 0.01f}) {
        const TutorialRun run = RaceTheTutorial(frameTime);
        EXPECT_TRUE(run.finished) << frameTime;
        EXPECT_NEAR(static_cast<double>(run.raceTimeMs), 1900.0, 100.0) << frameTime;
    }
}

TEST(OvGameplayManagerTutorial, TwoRunsAtOneFrameTimeMoveAlike)
{
    const TutorialRun first = RaceTheTutorial(1.0f / 60.0f);
    const TutorialRun second = RaceTheTutorial(1.0f / 60.0f);
    EXPECT_EQ(first.positions, second.positions);
    EXPECT_EQ(first.raceTimeMs, second.raceTimeMs);
}

// The coordinator hands the environment every race it makes: a level read
// after the race was replaced places, sizes and populates the new one, and
// never reaches the freed one.
TEST(OvGameplayManagerLinks, ALevelReadAfterTheRaceWasReplacedReachesTheNewRace)
{
    RaceWorld world(rendertest::FixtureCells());
    world.Coordinator().ReplaceGameplay();
    world.AdoptResetRace();
    OvGameplayManager& race = world.Race();
    world.Player().SetPosition(0.0f, 0.0f);
    world.Player().SetSize(1.0f, 1.0f);
    race.SpawnEnemies({});
    world.Map().LoadLevel(0, false);
    // The fixture level's Start and its one cow.
    EXPECT_EQ(world.Player().X(), 64.0f);
    EXPECT_EQ(world.Player().Y(), 512.0f);
    EXPECT_EQ(world.Player().Width(), 64.0f);
    EXPECT_EQ(race.Enemies().size(), 1u);
}
