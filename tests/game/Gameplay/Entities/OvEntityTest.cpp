#include "Gameplay/Entities/OvEntity.h"

#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"
#include "game/Gameplay/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using racetest::Floor;
using racetest::RaceWorld;
using rendertest::Cell;

namespace {
constexpr uint32_t kKey = KeSurface::KeyColor;

std::vector<Cell> With(std::vector<Cell> cells, const std::vector<Cell>& more)
{
    cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

// Stands on the floor for a frame (taking what lies there), then jumps once
// and returns the highest rise.
float JumpApex(RaceWorld& world, float floorY)
{
    RaceWorld::Place(world.Player(), 64.0f, floorY);
    world.Frame();
    float highest = floorY;
    for (int frame = 0; frame < 400; ++frame) {
        world.Frame({.jump = frame == 0});
        highest = std::min(highest, world.Player().Y());
    }
    return floorY - highest;
}

// Every pixel of every fire frame at the block size becomes the key.
void ClearFireFrames(RaceWorld& world, int32_t blockSize)
{
    for (int32_t frame = 0; frame < 6; ++frame) {
        KeImage* picture = BvMapSprites::Picture(*world.Map().Sprites().FireFrame(frame), blockSize);
        std::fill(picture->Pixels(), picture->Pixels() + blockSize * blockSize, kKey);
    }
}
} // namespace

TEST(OvEntityPhysics, JumpApexMatchesTheClosedFormOfTheStepwiseMotion)
{
    struct Case {
        int32_t blockSize;
        float frameTime;
        bool impulse;
        float apex;
    };
    const Case cases[] = {
        {64, 1.0f / 60.0f, false, 90.650f}, {64, 0.01f, false, 92.400f},        {64, 1.0f / 30.0f, false, 86.333f},
        {64, 1.0f / 60.0f, true, 327.667f}, {32, 1.0f / 60.0f, false, 45.325f},
    };
    for (const Case& c : cases) {
        const int32_t n = c.blockSize == 64 ? 10 : 20;
        std::vector<Cell> cells = Floor(n);
        // A Jump Impulse where the player stands, taken in the first step.
        if (c.impulse) {
            cells.push_back({1, n - 2, BvTile::JumpImpulse});
        }
        RaceWorld world(cells, c.blockSize, c.frameTime);
        world.StartRacing();
        const auto floorY = static_cast<float>((n - 2) * c.blockSize);
        EXPECT_NEAR(JumpApex(world, floorY), c.apex, 0.001f) << c.blockSize << " " << c.frameTime;
        // Landed: snapped onto the floor, at rest, standing on it, and the landing was heard.
        EXPECT_EQ(world.Player().Y(), floorY);
        EXPECT_EQ(world.Player().VerticalSpeed(), 0.0f);
        EXPECT_FALSE(world.Player().IsJumping());
        EXPECT_EQ(world.Player().StandingTile(), 1);
        EXPECT_EQ(world.Player().JumpSpeed(), c.impulse ? 1004.0f : 534.0f);
        EXPECT_EQ(world.Count("Jump"), 1);
        EXPECT_EQ(world.Count("Hit"), 1);
    }
}

TEST(OvEntityPhysics, ACeilingStopsTheRiseButKeepsTheSpeedAndNoJumpFollowsBeforeTheLanding)
{
    // A block one cell above the player's head: the rise reaches it in the tenth step.
    RaceWorld world(With(Floor(), {{1, 6, 2}}));
    world.StartRacing();
    RaceWorld::Place(world.Player(), 64.0f, 512.0f);
    int frames = 0;
    while (world.Count("RoofHit") == 0 && frames < 30) {
        world.Frame({.jump = true});
        ++frames;
    }
    ASSERT_EQ(frames, 10);
    EXPECT_EQ(world.Player().Y(), 448.0f);
    EXPECT_FLOAT_EQ(world.Player().VerticalSpeed(), -534.0f + 25.0f * 10.0f);
    EXPECT_TRUE(world.Player().IsJumping());
    // Pressed under the ceiling until gravity turns the speed, then down: no
    // second jump before the landing, however long jump is held.
    while (world.Count("Hit") == 0 && frames < 100) {
        world.Frame({.jump = true});
        ++frames;
        ASSERT_EQ(world.Count("Jump"), 1) << frames;
    }
    EXPECT_EQ(world.Count("RoofHit"), 1);
    EXPECT_EQ(world.Player().Y(), 512.0f);
    world.Frame({.jump = true});
    EXPECT_EQ(world.Count("Jump"), 2);
}

TEST(OvEntityPhysics, ThePlayAreaEdgesStopAndSnapTheTopCountingAsACeiling)
{
    struct Case {
        float x, y;
        bool jump, left, right;
        float snappedX, snappedY;
        const char* sound;
    };
    const Case cases[] = {
        {570.0f, 512.0f, false, false, true, 576.0f, 512.0f, "Hit"},
        {8.0f, 512.0f, false, true, false, 0.0f, 512.0f, "Hit"},
        {64.0f, 30.0f, true, false, false, 64.0f, 0.0f, "RoofHit"},
    };
    for (const Case& c : cases) {
        RaceWorld world(Floor());
        world.StartRacing();
        RaceWorld::Place(world.Player(), c.x, c.y);
        for (int frame = 0; frame < 4; ++frame) {
            world.Frame({.jump = c.jump && frame == 0, .left = c.left, .right = c.right});
        }
        EXPECT_EQ(world.Player().X(), c.snappedX) << c.sound;
        EXPECT_EQ(world.Player().Y(), c.snappedY) << c.sound;
        EXPECT_EQ(world.Count(c.sound), 1) << c.x;
    }
}

TEST(OvEntityPhysics, LeftAndRightTogetherCancelWhileGravityActs)
{
    RaceWorld world(Floor());
    world.StartRacing();
    RaceWorld::Place(world.Player(), 200.0f, 100.0f);
    world.Frame({.left = true, .right = true});
    world.Frame({.left = true, .right = true});
    EXPECT_EQ(world.Player().X(), 200.0f);
    EXPECT_GT(world.Player().Y(), 100.0f);
}

TEST(OvEntityPhysics, BeforeTheCountdownEndsThePlayerFallsAndLandsButNeitherRunsNorJumps)
{
    RaceWorld world(Floor());
    world.Race().StartCountdown();
    RaceWorld::Place(world.Player(), 200.0f, 300.0f);
    for (int frame = 0; frame < 60; ++frame) {
        world.Player().SetInputs({.jump = true, .right = true});
        world.AdvanceClock();
        // Held from the start of the countdown, so it never ends it.
        world.Race().UpdateRace(world.FrameTime());
    }
    ASSERT_FALSE(world.Race().RaceRunning());
    EXPECT_EQ(world.Player().X(), 200.0f);
    EXPECT_EQ(world.Player().Y(), 512.0f);
    EXPECT_EQ(world.Count("Jump"), 0);
}

TEST(OvEntityPhysics, NoFrameCarriesAnActorThroughAOneCellWall)
{
    RaceWorld world(With(Floor(), {{3, 8, 2}}), 64, 0.5f);
    world.StartRacing();
    RaceWorld::Place(world.Player(), 64.0f, 512.0f);
    for (int frame = 0; frame < 10; ++frame) {
        world.Frame({.right = true});
        ASSERT_LT(world.Player().X(), 192.0f) << frame;
        ASSERT_LE(world.Player().Y(), 512.0f) << frame;
    }
    EXPECT_EQ(world.Player().X(), 128.0f);
}
// A long frame carries the falling player diagonally a block's worth: each
// axis alone misses the step, the two together would end deep in its corner.
TEST(OvEntityPhysics, AStepIntoABlocksCornerStopsAtItsSideAndTheFallGoesOn)
{
    struct Case {
        float x;
        bool left, right;
        Cell step;
        float side;
    };
    const Case cases[] = {
        {130.0f, false, true, {4, 8, 2}, 192.0f},
        {190.0f, true, false, {1, 8, 2}, 128.0f},
    };
    for (const Case& c : cases) {
        RaceWorld world(With(Floor(), {c.step}), 64, 0.25f);
        world.StartRacing();
        RaceWorld::Place(world.Player(), c.x, 440.0f);
        world.Player().SetVerticalSpeed(114.0f);
        world.Frame({.left = c.left, .right = c.right});
        EXPECT_EQ(world.Player().X(), c.side) << c.x;
        EXPECT_FLOAT_EQ(world.Player().Y(), 440.0f + 64.0f - 0.001f) << c.x;
        EXPECT_TRUE(world.Player().BlockedHorizontally());
        EXPECT_FALSE(world.Player().BlockedVertically());
        // Down beside the step onto the floor, still against its side.
        world.Frame({.left = c.left, .right = c.right});
        EXPECT_EQ(world.Player().X(), c.side) << c.x;
        EXPECT_EQ(world.Player().Y(), 512.0f) << c.x;
        EXPECT_EQ(world.Count("Hit"), 1);
    }
}

TEST(OvEntityTiles, EachPickupActsOnLiveAndNonLiveActorsAsItShould)
{
    struct Case {
        BvTileCode code;
        bool live;
        bool cellTaken;
        const char* sound;
        std::function<bool(RaceWorld&, const OvPlayer&)> effect;
    };
    const auto gate = [](RaceWorld& w) { return w.Map().GetCell(6, 8); };
    const Case cases[] = {
        {BvTile::DiscoConfusion, true, true, "Confusion",
         [](RaceWorld& w, const OvPlayer&) { return w.Map().DiscoActive(); }},
        {BvTile::DiscoConfusion, false, false, nullptr,
         [](RaceWorld& w, const OvPlayer&) { return !w.Map().DiscoActive(); }},
        {BvTile::RedGateKey, true, true, "OpenGates", [&](RaceWorld& w, const OvPlayer&) { return gate(w) == 0; }},
        {BvTile::RedGateKey, false, false, nullptr,
         [&](RaceWorld& w, const OvPlayer&) { return gate(w) == BvTile::RedGate && w.Map().GatesFlag(); }},
        {BvTile::FlipVision, true, true, "FlipScreen",
         [](RaceWorld& w, const OvPlayer&) { return w.Race().FlipScreen(); }},
        {BvTile::FlipVision, false, false, nullptr,
         [](RaceWorld& w, const OvPlayer&) { return !w.Race().FlipScreen(); }},
        {BvTile::SpeedUp, true, true, "SpeedUp", [](RaceWorld&, const OvPlayer& p) { return p.RunSpeed() == 600.0f; }},
        {BvTile::SpeedUp, false, false, nullptr, [](RaceWorld&, const OvPlayer& p) { return p.RunSpeed() == 600.0f; }},
        {BvTile::JumpImpulse, true, true, "SuperJump",
         [](RaceWorld&, const OvPlayer& p) { return p.JumpSpeed() == 1004.0f; }},
        {BvTile::JumpImpulse, false, false, nullptr,
         [](RaceWorld&, const OvPlayer& p) { return p.JumpSpeed() == 1004.0f; }},
        {BvTile::Enemy, true, false, nullptr, [](RaceWorld&, const OvPlayer& p) { return p.IsAlive(); }},
        {BvTile::Finish, true, false, nullptr,
         [](RaceWorld& w, const OvPlayer& p) { return w.Race().IsFinished() && !p.IsFinished(); }},
        {BvTile::Finish, false, false, nullptr,
         [](RaceWorld& w, const OvPlayer& p) { return !w.Race().IsFinished() && p.IsFinished(); }},
        {BvTile::Fire, true, false, "Fire",
         [](RaceWorld& w, const OvPlayer& p) { return !p.IsAlive() && w.Race().RaceStopped(); }},
        {BvTile::Fire, false, false, nullptr, [](RaceWorld&, const OvPlayer& p) { return p.IsAlive(); }},
    };
    for (const Case& c : cases) {
        // The Enemy cell must spawn no cow here: the cell is set after the race was made.
        RaceWorld world(With(Floor(), {{6, 8, BvTile::RedGate}}));
        world.Map().SetCell(2, 8, c.code);
        world.StartRacing();
        OvPlayer& actor = *world.Race().Players()[c.live ? 0 : 1];
        RaceWorld::Place(actor, 128.0f, 512.0f);
        actor.Update(world.FrameTime());
        SCOPED_TRACE(testing::Message() << c.code << (c.live ? " live" : " not live"));
        EXPECT_EQ(world.Map().GetCell(2, 8), c.cellTaken ? 0 : c.code);
        EXPECT_TRUE(c.effect(world, actor));
        EXPECT_EQ(world.sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
}

TEST(OvEntityTiles, AFireFrameOfKeyPixelsNeverBurnsAndOneOpaquePixelDoes)
{
    for (const bool opaque : {false, true}) {
        RaceWorld world(With(Floor(), {{2, 8, BvTile::Fire}}));
        ClearFireFrames(world, 64);
        if (opaque) {
            // The frame of cell (2, 8) is (10 x 2 + 8) mod 6.
            BvMapSprites::Picture(*world.Map().Sprites().FireFrame(4), 64)->Pixels()[40 * 64 + 50] = 0xFFFF0000;
        }
        world.StartRacing();
        RaceWorld::Place(world.Player(), 128.0f, 512.0f);
        world.Frame();
        EXPECT_EQ(world.Player().IsAlive(), !opaque);
        EXPECT_EQ(world.Count("Fire"), opaque ? 1 : 0);
    }
}

TEST(OvEntityTiles, TheFinishCountsOnlyPastItsMarginOnEachAxis)
{
    struct Case {
        int32_t blockSize;
        float x, y;
        bool touches;
    };
    // The Finish cell is (5, 5); the margin is 20 at block size 64 and 10 at 32.
    const Case cases[] = {
        {64, 276.0f, 320.0f, false}, {64, 276.5f, 320.0f, true},  {64, 364.0f, 320.0f, false},
        {64, 363.5f, 320.0f, true},  {64, 320.0f, 276.0f, false}, {64, 320.0f, 383.9f, false},
        {32, 138.0f, 160.0f, false}, {32, 138.5f, 160.0f, true},  {32, 160.0f, 182.0f, false},
    };
    for (const Case& c : cases) {
        RaceWorld world({}, c.blockSize);
        RaceWorld::Place(world.Player(), c.x, c.y);
        EXPECT_EQ(world.Player().TouchesTile(c.x, c.y, 5.0f, 5.0f), c.touches)
            << c.blockSize << " " << c.x << ", " << c.y;
    }
}

// Cells are visited column by column: a Fire cell after the Finish, or a cow
// met at the start of the step, still kills the player, and a dead run must not finish.
TEST(OvEntityTiles, APlayerKilledInTheStepOfTheFinishDoesNotFinish)
{
    const std::vector<Cell> fireAfter = {{3, 8, BvTile::Finish}, {4, 8, BvTile::Fire}};
    const std::vector<Cell> cowOnFinish = {{3, 8, BvTile::Finish}, {4, 8, BvTile::Enemy}};
    for (const auto& cells : {fireAfter, cowOnFinish}) {
        RaceWorld world(With(Floor(), cells));
        world.StartRacing();
        RaceWorld::Place(world.Player(), 224.0f, 512.0f);
        world.Frame();
        EXPECT_FALSE(world.Player().IsAlive());
        EXPECT_FALSE(world.Race().IsFinished());
    }
}

// A race the coordinator does not hold yet (as one made to take the place of
// its own) is the one its actors stop.
TEST(OvEntityRace, AnActorStopsTheRaceThatMadeItNotTheCoordinators)
{
    RaceWorld world(Floor());
    world.StartRacing();
    OvGameplayManager other(world.Coordinator(), world.Map());
    other.LivePlayer()->Kill();
    EXPECT_TRUE(other.RaceStopped());
    EXPECT_FALSE(other.LivePlayer()->IsAlive());
    EXPECT_FALSE(world.Race().RaceStopped());
    EXPECT_TRUE(world.Player().IsAlive());
}

// The frame time the race step hands its actors moves them, not the
// application's: here the game timed no frame at all.
TEST(OvEntityRace, ActorsMoveByTheFrameTimeTheirRaceHandsThem)
{
    RaceWorld world(With(Floor(), {{5, 7, BvTile::Enemy}}));
    world.StartRacing();
    world.SetFrameTime(0.0f);
    RaceWorld::Place(world.Player(), 64.0f, 512.0f);
    const OvEnemy& cow = *world.Race().Enemies().front();
    const float cowX = cow.X();
    world.Player().SetInputs({.right = true});
    world.Race().UpdateRace(0.1f);
    EXPECT_FLOAT_EQ(world.Player().X(), 94.0f);
    EXPECT_FLOAT_EQ(std::abs(cow.X() - cowX), 30.0f);
}

TEST(OvEntityOverlap, ThePixelTestLooksOnlyAtTheCoveredPartLessItsLastColumnAndRow)
{
    RaceWorld world({});
    OvPlayer& player = world.Player();
    player.SetPosition(100.0f, 100.0f);
    std::vector<uint32_t> pixels(64 * 64, kKey);
    struct Case {
        float otherX, otherY;
        int32_t pixelX, pixelY;
        bool overlaps;
    };
    const Case cases[] = {
        {120.0f, 130.0f, 0, 0, true},  {120.0f, 130.0f, 43, 33, false}, {120.0f, 130.0f, 42, 32, true},
        {80.0f, 70.0f, 19, 29, false}, {80.0f, 70.0f, 20, 30, true},    {80.0f, 70.0f, 63, 63, false},
        {164.0f, 100.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::fill(pixels.begin(), pixels.end(), kKey);
        pixels[static_cast<size_t>(c.pixelY * 64 + c.pixelX)] = 0xFF000000;
        bool overlapX = false;
        bool overlapY = false;
        EXPECT_EQ(player.Overlaps(c.otherX, c.otherY, 64.0f, 64.0f, true, pixels.data(), &overlapX, &overlapY),
                  c.overlaps)
            << c.otherX << ", " << c.otherY << " pixel " << c.pixelX << ", " << c.pixelY;
        EXPECT_EQ(overlapX && overlapY, c.otherX < 164.0f);
    }
}

// An actor wider than the object it is tested against can lie beyond the
// object's pixels: an internal error, not an answer.
TEST(OvEntityOverlapDeathTest, APixelTestOutsideTheOtherObjectsPixelsHalts)
{
    RaceWorld world({});
    RaceWorld::Place(world.Player(), 100.0f, 100.0f);
    const std::vector<uint32_t> pixels(16 * 16, kKey);
    EXPECT_DEATH(world.Player().Overlaps(140.0f, 100.0f, 16.0f, 16.0f, true, pixels.data(), nullptr, nullptr),
                 "inside");
}
