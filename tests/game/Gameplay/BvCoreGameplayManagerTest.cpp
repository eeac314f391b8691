/*
 * Checks the race manager below the screen: its clocks, its players and cows, the view it gives to
 * the map, and the memory use of a race step. Time moves when a test advances the world's clock,
 * and UpdateRace or a frame then lets the manager act on it. The usual order is countdown, running
 * race, and a stop or death that fixes the final time. Pauses and the random levels mode carry
 * time across these stages.
 */
#include "Gameplay/BvCoreGameplayManager.h"

#include "Core/BvGameMode.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "RaceTestSupport.h"
#include "Support/AllocationCounter.h"
#include "Top/BvCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using racetest::Floor;
using racetest::RaceWorld;

namespace {
// The countdown started, and one frame with no input (a control held since
// the manager was made counts as held until it is released).
void CountdownRunning(RaceWorld& world)
{
    world.Race().StartCountdown();
    world.Race().UpdateRace(world.FrameTime());
}
} // namespace

TEST(BvCoreGameplayManagerClock, TheCountdownEndsOnlyOnceItsLimitIsPassed)
{
    struct Case {
        const char* level;
        uint64_t ms;
        bool ends;
    };
    // The limit itself still belongs to the countdown: 2000 ms does not end it, 2001 does. The
    // longer limit of 5000 ms goes with the exact name TUTORIAL; "Tutorial" gets the ordinary one
    // and ends at 2001.
    const Case cases[] = {
        {"Meadow", 2000, false},   {"Meadow", 2001, true},   {"TUTORIAL", 2001, false},
        {"TUTORIAL", 5000, false}, {"TUTORIAL", 5001, true}, {"Tutorial", 2001, true},
    };
    for (const Case& c : cases) {
        RaceWorld world(Floor());
        world.Map().AssignLevelName(c.level);
        CountdownRunning(world);
        world.Clock().Advance(c.ms);
        world.Race().UpdateRace(world.FrameTime());
        EXPECT_EQ(world.Race().RaceRunning(), c.ends) << c.level << " " << c.ms;
        EXPECT_EQ(world.Race().CountdownRunning(), !c.ends) << c.level << " " << c.ms;
        EXPECT_EQ(world.Race().CountdownElapsed(), static_cast<int64_t>(c.ms));
        EXPECT_EQ(world.Race().GetRaceTimeMs(), 0);
    }
}

TEST(BvCoreGameplayManagerClock, OnlyAFreshPressEndsTheCountdownEarly)
{
    RaceWorld world(Floor());
    OvGameplayManager& race = world.Race();
    race.StartCountdown();
    // Held from before the countdown started: it does not end it, however long.
    for (int frame = 0; frame < 10; ++frame) {
        world.Frame({.right = true});
    }
    EXPECT_FALSE(race.RaceRunning());
    // A frame with nothing held is needed before the jump, because a press counts as fresh only
    // after the controls were let go.
    world.Frame();
    EXPECT_FALSE(race.RaceRunning());
    world.Frame({.jump = true});
    EXPECT_TRUE(race.RaceRunning());
    EXPECT_EQ(race.GetRaceTimeMs(), 0);
    world.Clock().Advance(250);
    // No frame ran in between, so the race time comes from the clock and is not added up frame by
    // frame.
    EXPECT_EQ(race.GetRaceTimeMs(), 250);
}

TEST(BvCoreGameplayManagerClock, APauseLeavesTheRaceAndTheFinalTimeWholeAndAStoppedRaceStands)
{
    RaceWorld world(Floor());
    OvGameplayManager& race = world.Race();
    world.StartRacing();
    world.Clock().Advance(1000);
    EXPECT_EQ(race.GetRaceTimeMs(), 1000);
    race.PauseRace();
    world.Clock().Advance(5000);
    world.Race().UpdateRace(world.FrameTime());
    EXPECT_EQ(race.GetRaceTimeMs(), 1000);
    race.ResumeRace();
    world.Clock().Advance(500);
    EXPECT_EQ(race.GetRaceTimeMs(), 1500);
    // A second pause and resume adds to what was carried.
    race.PauseRace();
    world.Clock().Advance(700);
    race.ResumeRace();
    // Only the running stretches add up: 1000 + 500 + 100 = 1600 ms. The 5000 and 700 ms spent in
    // pauses are left out.
    world.Clock().Advance(100);
    race.StopRace();
    EXPECT_EQ(race.FinalTime(), 1600);
    // The player finished, alive, with the race running: the time stands all the same.
    world.Clock().Advance(3000);
    EXPECT_EQ(race.GetRaceTimeMs(), 1600);
}

TEST(BvCoreGameplayManagerClock, ThePausedCountdownKeepsWhatRan)
{
    RaceWorld world(Floor());
    OvGameplayManager& race = world.Race();
    CountdownRunning(world);
    world.Clock().Advance(1500);
    race.PauseRace();
    world.Clock().Advance(10000);
    race.UpdateRace(world.FrameTime());
    EXPECT_FALSE(race.RaceRunning());
    EXPECT_EQ(race.CountdownElapsed(), 1500);
    race.ResumeRace();
    // 1500 ms before the pause and 501 after it make 2001, the first value past the limit.
    world.Clock().Advance(501);
    race.UpdateRace(world.FrameTime());
    EXPECT_TRUE(race.RaceRunning());
}

TEST(BvCoreGameplayManagerClock, TheRandomLevelsModeCarriesTheTimeFromLevelToLevel)
{
    RaceWorld world(Floor());
    world.Coordinator().Session().gameMode = BvGameModeRandomLevels;
    world.Coordinator().Session().carriedRaceTime = 10000;
    world.NewRace();
    // The carried time shows before the race has even started, so the clock does not drop to 0
    // between levels.
    EXPECT_EQ(world.Race().GetRaceTimeMs(), 10000);
    world.StartRacing();
    world.Clock().Advance(1234);
    EXPECT_EQ(world.Race().GetRaceTimeMs(), 11234);
    world.Race().StopRace();
    EXPECT_EQ(world.Coordinator().Session().carriedRaceTime, 11234);
    world.NewRace();
    EXPECT_EQ(world.Race().GetRaceTimeMs(), 11234);
    world.StartRacing();
    world.Clock().Advance(100);
    // A death shows the final time, in which the carried time counts once.
    world.Player().Kill();
    world.Clock().Advance(100);
    // 11234 ms carried plus 100 ms run give 11334. Adding the carried time again to a final time
    // that already holds it would show 22568.
    EXPECT_EQ(world.Race().GetRaceTimeMs(), 11334);
    EXPECT_EQ(world.Coordinator().Session().carriedRaceTime, 11334);
    world.Coordinator().Session().gameMode = BvGameModeNormal;
}

TEST(BvCoreGameplayManagerClock, OneHeldReadingServesAWholeFrame)
{
    RaceWorld world(Floor());
    OvGameplayManager& race = world.Race();
    world.StartRacing();
    world.Clock().Advance(40);
    // While a reading is held, every question about the time gets the same answer: 40 ms although
    // the clock has moved on by 9. After the release the missing 9 ms appear.
    race.HoldClock(race.Now());
    world.Clock().Advance(9);
    EXPECT_EQ(race.GetRaceTimeMs(), 40);
    race.ReleaseClock();
    EXPECT_EQ(race.GetRaceTimeMs(), 49);
}

TEST(BvCoreGameplayManagerActors, AResetMakesThePlayersOnceAndSpawnsTheCowsOfTheLevel)
{
    std::vector<rendertest::Cell> cells = Floor();
    cells.push_back({3, 8, BvTile::Enemy});
    cells.push_back({6, 8, BvTile::Enemy});
    RaceWorld world(cells);
    OvGameplayManager& race = world.Race();
    ASSERT_EQ(race.Players().size(), 2u);
    EXPECT_TRUE(race.Players()[0]->IsLive());
    EXPECT_FALSE(race.Players()[1]->IsLive());
    ASSERT_EQ(race.Enemies().size(), 2u);
    // The cow of cell 6 starts at 6 * 64 = 384, so cows stand in the order of their cells.
    EXPECT_EQ(race.Enemies()[1]->X(), 384.0f);
    EXPECT_EQ(race.Enemies()[1]->Width(), 64.0f);
    OvPlayer* first = race.LivePlayer();
    race.ResetRace();
    EXPECT_EQ(race.Players().size(), 2u);
    // A reset reuses the player objects, so pointers to them stay valid across it.
    EXPECT_EQ(race.LivePlayer(), first);
    race.SpawnEnemies({});
    EXPECT_TRUE(race.GetEnemies().empty());
    race.SpawnEnemies({{10.0f, 20.0f}});
    // Each call replaces the cows of the one before, so only the cow at (64, 128) is left; an
    // empty list removes them all.
    race.SpawnEnemies({{64.0f, 128.0f}});
    ASSERT_EQ(race.Enemies().size(), 1u);
    EXPECT_EQ(race.Enemies()[0]->Y(), 128.0f);
}

TEST(BvCoreGameplayManagerActors, APlayerPositionFromOutsideNamesOnlyAnExistingPlayer)
{
    RaceWorld world(Floor());
    OvGameplayManager& race = world.Race();
    race.SetPlayerPosition(1, 10, 20);
    EXPECT_EQ(race.Players()[1]->X(), 10.0f);
    EXPECT_EQ(race.Players()[1]->Y(), 20.0f);
    // Two players exist, so the valid indexes are 0 and 1. The number just below, the one just
    // above and one far outside must change nothing.
    for (const int32_t index : {-1, 2, 1000000}) {
        race.SetPlayerPosition(index, 30, 40);
    }
    EXPECT_EQ(race.Players()[0]->X(), 0.0f);
    EXPECT_EQ(race.Players()[1]->X(), 10.0f);
}

TEST(BvCoreGameplayManagerActors, TheRaceScreenSeesThePlayerAndTheFlags)
{
    RaceWorld world(Floor());
    EXPECT_FALSE(world.Map().Race().clockRunning);
    world.StartRacing();
    RaceWorld::Place(world.Player(), 128.0f, 512.0f);
    world.Frame();
    world.Race().ToggleFlipScreen();
    // No frame runs after the toggle, so the view has to show the flag's present value and not one
    // stored with the last frame.
    const BvRaceView view = world.Map().Race();
    EXPECT_TRUE(view.hasGameplay);
    EXPECT_TRUE(view.clockRunning);
    EXPECT_TRUE(view.flipVision);
    EXPECT_TRUE(view.hasPlayer);
    EXPECT_EQ(view.playerX, 128.0f);
    EXPECT_EQ(view.playerY, 512.0f);
    EXPECT_TRUE(view.playerAlive);
    EXPECT_EQ(view.tileUnderFeet, 1);
}

TEST(BvCoreGameplayManagerActors, ARaceStepAllocatesNothing)
{
    if (!testenv::AllocationsCounted()) {
        GTEST_SKIP() << "this sanitizer's runtime brings its own operator new: allocations are not counted";
    }
    // Three cows meeting and turning between two walls, the player running and jumping on a ledge.
    std::vector<rendertest::Cell> cells = Floor();
    // Code 2 at (0, 8) and (9, 8) makes the walls that hold the cows in. Row 3 is the ledge,
    // closed on the right by the block at (4, 2), with a speed-up tile above it within reach of a
    // jump.
    for (const rendertest::Cell cell : std::vector<rendertest::Cell>{{0, 8, 2},
                                                                     {9, 8, 2},
                                                                     {2, 8, BvTile::Enemy},
                                                                     {4, 8, BvTile::Enemy},
                                                                     {6, 8, BvTile::Enemy},
                                                                     {0, 3, 2},
                                                                     {1, 3, 2},
                                                                     {2, 3, 2},
                                                                     {3, 3, 2},
                                                                     {4, 3, 2},
                                                                     {4, 2, 2},
                                                                     {3, 1, BvTile::SpeedUp}}) {
        cells.push_back(cell);
    }
    RaceWorld world(cells);
    int32_t heard = 0;
    world.Race().SetSoundListener([&heard](const char*, float, float) { ++heard; });
    world.StartRacing();
    RaceWorld::Place(world.Player(), 64.0f, 128.0f);
    // One whole frame runs before counting starts, so whatever is set up on first use is not
    // charged to the race step.
    world.Frame();
    // The race step alone; the screen's texts around it are made anew.
    const uint64_t before = testenv::AllocationsOnThisThread();
    for (int frame = 0; frame < 120; ++frame) {
        // Right is held throughout and a jump comes every 20 frames, which gives six presses in
        // 120 steps.
        world.StepRace({.jump = frame % 20 == 0, .right = true});
    }
    EXPECT_EQ(testenv::AllocationsOnThisThread(), before);
    // A player who died early, or a race without a sound, would leave little work to measure, and
    // the allocation count would then prove nothing.
    EXPECT_TRUE(world.Player().IsAlive());
    EXPECT_GT(heard, 0);
}
