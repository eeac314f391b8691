#include "Gameplay/Entities/OvEnemy.h"

#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "game/Gameplay/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using racetest::Floor;
using racetest::RaceWorld;
using rendertest::Cell;

namespace {
// The floor, a pillar for the player out of the cows' way, the given cells
// and one Enemy cell per cow in the top right corner, away from the player's
// start (the tests then put the cows where they need them).
std::vector<Cell> Meadow(const std::vector<Cell>& cells, int32_t cows)
{
    std::vector<Cell> all = Floor();
    all.push_back({4, 1, 2});
    all.insert(all.end(), cells.begin(), cells.end());
    for (int32_t i = 0; i < cows; ++i) {
        all.push_back({9 - i, 0, BvTile::Enemy});
    }
    return all;
}

// A race that runs, with the player standing on the pillar.
void StartOnPillar(RaceWorld& world)
{
    world.StartRacing();
    RaceWorld::Place(world.Player(), 256.0f, 0.0f);
}

// A cow standing at (x, 512) that walks that way from its next step on. It
// starts blocked, as when created, which turns it on its first step.
OvEnemy& Walk(RaceWorld& world, size_t index, float x, int32_t direction)
{
    OvEnemy& cow = *world.Race().Enemies()[index];
    cow.SetPosition(x, 512.0f);
    cow.Reset();
    cow.SetDirection(1 - direction);
    return cow;
}

void Frames(RaceWorld& world, int count)
{
    for (int i = 0; i < count; ++i) {
        world.Frame();
    }
}
} // namespace

TEST(OvEnemy, AWallOrAnEdgeStopsACowWithOneHitSnapsItAndTurnsItBack)
{
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        float x;
        int32_t direction;
        float snappedX;
    };
    const Case cases[] = {
        {"wall", {{5, 8, 2}}, 250.0f, OvEnemy::Right, 256.0f},
        {"left edge", {}, 8.0f, OvEnemy::Left, 0.0f},
        {"right edge", {}, 570.0f, OvEnemy::Right, 576.0f},
    };
    for (const Case& c : cases) {
        RaceWorld world(Meadow(c.cells, 1));
        StartOnPillar(world);
        OvEnemy& cow = Walk(world, 0, c.x, c.direction);
        Frames(world, 2);
        EXPECT_EQ(cow.X(), c.snappedX) << c.what;
        EXPECT_TRUE(cow.BlockedHorizontally()) << c.what;
        Frames(world, 8);
        EXPECT_EQ(world.Count("Hit"), 1) << c.what;
        EXPECT_EQ(cow.Direction(), 1 - c.direction) << c.what;
        EXPECT_EQ(cow.Y(), 512.0f) << c.what;
        EXPECT_NE(cow.X(), c.snappedX) << c.what;
    }
}

TEST(OvEnemy, TwoCowsThatMeetUndoTheirStepMooOnceEachAndTurnBack)
{
    RaceWorld world(Meadow({}, 2));
    StartOnPillar(world);
    OvEnemy& a = Walk(world, 0, 128.0f, OvEnemy::Right);
    OvEnemy& b = Walk(world, 1, 196.0f, OvEnemy::Left);
    // Four pixels apart: the first step meets, and both are put back where they stood.
    world.Frame();
    EXPECT_EQ(a.X(), 128.0f);
    EXPECT_EQ(b.X(), 196.0f);
    EXPECT_EQ(world.Count("Cow"), 2);
    EXPECT_EQ(a.Touched(), std::vector<OvEnemy*>{&b});
    EXPECT_EQ(b.Touched(), std::vector<OvEnemy*>{&a});
    Frames(world, 5);
    EXPECT_EQ(world.Count("Cow"), 2);
    EXPECT_EQ(a.Direction(), OvEnemy::Left);
    EXPECT_EQ(b.Direction(), OvEnemy::Right);
    EXPECT_LT(a.X(), 128.0f);
    EXPECT_GT(b.X(), 196.0f);
    EXPECT_TRUE(a.Touched().empty());
}

TEST(OvEnemy, ACowThatCannotMoveOnePixelAnyWayStaysSilentAtANewContact)
{
    // Cow a against a wall on its left, cow b overlapping it from the right.
    RaceWorld world(Meadow({{1, 8, 2}}, 2));
    StartOnPillar(world);
    OvEnemy& a = Walk(world, 0, 128.0f, OvEnemy::Right);
    OvEnemy& b = Walk(world, 1, 190.0f, OvEnemy::Left);
    world.Frame();
    EXPECT_EQ(a.Touched(), std::vector<OvEnemy*>{&b});
    EXPECT_EQ(b.Touched(), std::vector<OvEnemy*>{&a});
    EXPECT_EQ(world.Count("Cow"), 0);
}

TEST(OvEnemy, RedGatesHoldCowsUntilThePlayerTakesTheKey)
{
    for (const bool keyTaken : {false, true}) {
        RaceWorld world(Meadow({{5, 8, BvTile::RedGate}, {8, 2, 2}, {8, 1, BvTile::RedGateKey}}, 1));
        StartOnPillar(world);
        if (keyTaken) {
            RaceWorld::Place(world.Player(), 512.0f, 64.0f);
        }
        OvEnemy& cow = Walk(world, 0, 250.0f, OvEnemy::Right);
        float furthest = 0.0f;
        for (int frame = 0; frame < 10; ++frame) {
            world.Frame();
            furthest = std::max(furthest, cow.X());
        }
        EXPECT_EQ(world.Map().GetCell(5, 8), keyTaken ? 0 : BvTile::RedGate);
        EXPECT_EQ(furthest > 256.0f, keyTaken);
        EXPECT_EQ(world.Count("Hit"), keyTaken ? 0 : 1);
    }
}

TEST(OvEnemy, CowsPassOverPickupsAndFireTakingNothing)
{
    RaceWorld world(Meadow({{3, 8, BvTile::SpeedUp}, {4, 8, BvTile::Fire}, {5, 8, BvTile::Finish}}, 1));
    StartOnPillar(world);
    OvEnemy& cow = Walk(world, 0, 150.0f, OvEnemy::Right);
    Frames(world, 40);
    EXPECT_GT(cow.X(), 340.0f);
    EXPECT_EQ(cow.RunSpeed(), 300.0f);
    EXPECT_EQ(world.Map().GetCell(3, 8), BvTile::SpeedUp);
    EXPECT_FALSE(world.Race().IsFinished());
    EXPECT_TRUE(world.sounds.empty());
}

TEST(OvEnemy, CowsFreezeWhileTheRaceIsPausedAndAfterThePlayersDeath)
{
    for (const bool paused : {true, false}) {
        RaceWorld world(Meadow({}, 1));
        StartOnPillar(world);
        OvEnemy& cow = Walk(world, 0, 250.0f, OvEnemy::Left);
        cow.SetVerticalSpeed(100.0f);
        if (paused) {
            world.Race().PauseRace();
        } else {
            world.Player().SetAlive(false);
        }
        Frames(world, 5);
        EXPECT_EQ(cow.X(), 250.0f) << paused;
        EXPECT_EQ(cow.Y(), 512.0f) << paused;
        EXPECT_EQ(cow.VerticalSpeed(), 100.0f) << paused;
        EXPECT_EQ(world.Player().Y(), 0.0f) << paused;
    }
}
