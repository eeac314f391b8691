/*
 * Draws the race into a software surface and checks single pixels and whole faces. The fixture
 * adds a cow to a small level, fills the character tables and starts a new race, so that the
 * pictures are in place before anything is drawn. DrawEyes paints into the face pictures in the
 * character table itself, which is why the tests read the result from there and not from the
 * screen. Time comes from a clock that the tests move by hand, so blinks fall on known
 * milliseconds.
 */
#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvGameMode.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/Surface/KeImage.h"
#include "Top/BvCoordinator.h"
#include "game/Gameplay/RaceScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using racetest::RaceScreenTest;

namespace {

std::vector<rendertest::Cell> WithACow()
{
    std::vector<rendertest::Cell> cells = racetest::StartAndFinish();
    cells.push_back({4, 8, BvTile::Enemy});
    return cells;
}

// Drops the top byte, so pixels that differ only there count as equal.
uint32_t Rgb(const KeSurface& surface, int32_t x, int32_t y)
{
    return surface.Pixels()[y * surface.Pitch() + x] & 0xFFFFFF;
}

// The default character's face as it should look: white, both eyes moved by
// (dx, dy), the blink frame over them.
bool FaceShows(const KeSurface& face, int32_t size, int32_t dx, int32_t dy, int32_t frame)
{
    KeSurface expected(size, size);
    expected.Fill(0xFFFFFFFF);
    const KeImage eye(nullptr, 0, 0, nullptr,
                      size == 64 ? "Assets/Characters/Eye.png" : "Assets/Characters/Eye_32.png");
    const std::string folder = size == 64 ? "" : "32/";
    const KeImage lid(nullptr, 0, 0, nullptr,
                      "Assets/Characters/DefaultAnimation/" + folder + std::to_string(frame) + ".png");
    // At 64 pixels the eyes start at (16, 20) and (42, 20), so a shift of (3, 3) puts them at (19,
    // 23) and (45, 23). The small face has its own positions, not exact halves: 22, not 21.
    const int32_t y = size == 64 ? 20 : 10;
    for (const int32_t x : size == 64 ? std::vector<int32_t>{16, 42} : std::vector<int32_t>{8, 22}) {
        expected.BlitKeyed(eye, x + dx, y + dy, false, KeSurface::KeyColor);
    }
    expected.BlitKeyed(lid, 0, 0, false, KeSurface::KeyColor);
    for (int32_t py = 0; py < size; ++py) {
        for (int32_t px = 0; px < size; ++px) {
            if (Rgb(face, px, py) != Rgb(expected, px, py)) {
                return false;
            }
        }
    }
    return true;
}

class RaceDrawTest : public RaceScreenTest {
protected:
    RaceDrawTest() : RaceScreenTest(WithACow())
    {
        world.Fixture().FillCharacterTables();
        // Comes after the tables are filled, so this race begins with the pictures available.
        NewRace();
    }

    KeSurface& Screen() { return world.Screen(); }
    // A reference to the shared picture, so a test that paints on it changes what the race draws.
    KeImage& Face(int32_t size) { return *PlayerImageTable[size].front(); }
};

TEST_F(RaceDrawTest, CowsAndPlayerAreKeyedAndTheGhostIsBlendedOnlyWithARun)
{
    // The cow's picture is opaque: a keyed corner shows the keyed blit.
    KeImage& cowPicture = *EnemyImageTable[64].front();
    for (int32_t i = 0; i < 8; ++i) {
        cowPicture.SetPixel(i, KeSurface::KeyColor);
    }
    BvInputRecording run;
    run.Record(0, BvInputRecording::RightPressed);
    // The screen is refilled before every draw, since a ghost left from the call before would
    // otherwise still be seen. The pixel read lies at (30, 5) within the ghost's picture.
    const auto ghostShows = [this](BvGameMode mode, const BvInputRecording& recording) {
        world.Coordinator().Session().gameMode = mode;
        Race().SetScoreData({}, recording, "");
        Race().Ghost()->SetPosition(5.0f * 64.0f, 2.0f * 64.0f);
        Screen().Fill(0x00202020);
        Race().Draw();
        return Rgb(Screen(), 5 * 64 + 30, 2 * 64 + 5);
    };
    // The blend comes to 22.4 + 76.5 = 98.9, so 98, 99 and 100 pass.
    const uint32_t ghost = ghostShows(BvGameModeNormal, run);
    // 0.3 of white over 0x20.
    EXPECT_NEAR(static_cast<double>(ghost & 0xFF), 0x20 * 0.7 + 255 * 0.3, 1.5);
    EXPECT_EQ(ghostShows(BvGameModeNormal, {}), 0x202020u);
    EXPECT_EQ(ghostShows(BvGameModeRandomLevels, run), 0x202020u);
    // The screen still holds the last draw, and the player and cow checks below read it.
    world.Coordinator().Session().gameMode = BvGameModeNormal;

    const OvPlayer& player = world.Player();
    const auto px = RoundToInt(player.X());
    const auto py = RoundToInt(player.Y());
    EXPECT_EQ(Rgb(Screen(), px + 30, py + 5), Rgb(*Race().PlayerImage(), 30, 5));
    ASSERT_EQ(Race().Enemies().size(), 1u);
    const OvEnemy& cow = *Race().Enemies().front();
    const KeImage& cowImage = *Race().CowImage();
    int32_t keyed = 0;
    int32_t shown = 0;
    for (int32_t y = 0; y < cowImage.Height(); ++y) {
        for (int32_t x = 0; x < cowImage.Width(); ++x) {
            const uint32_t source = cowImage.Pixels()[y * cowImage.Pitch() + x];
            const uint32_t onScreen = Rgb(Screen(), RoundToInt(cow.X()) + x, RoundToInt(cow.Y()) + y);
            // Compares the whole pixel, top byte included, with the key; a keyed pixel must have
            // left the grey background.
            if (source == KeSurface::KeyColor) {
                keyed += onScreen == 0x202020u ? 1 : 0;
            } else {
                shown += onScreen == (source & 0xFFFFFF) ? 1 : 0;
            }
        }
    }
    // Both counts need only be above zero, so the test asks for some keyed and some copied pixels,
    // not for a full match.
    EXPECT_GT(keyed, 0);
    EXPECT_GT(shown, 0);
}

TEST_F(RaceDrawTest, TheEyesLookWhereThePlayerSteersExceptInTheEditor)
{
    world.StartRacing();
    // Past the blink that the race's first frame began: the eyes are open.
    world.Clock().Advance(250);
    // Puts the player in the air at cell (4, 2), and two frames let the fall begin. Falling while
    // Right is held should move the eyes both down and right.
    world.Player().SetPosition(4.0f * 64.0f, 2.0f * 64.0f);
    world.Frame();
    world.Frame();
    ASSERT_TRUE(world.Player().IsFalling());
    frames.Hold({KeKey::Right});
    frames.Next();
    Race().DrawEyes(0);
    EXPECT_TRUE(FaceShows(Face(64), 64, 3, 3, 0));
    EXPECT_TRUE(FaceShows(Face(32), 32, 1, 1, 0));
    world.App().SetAppState(BvAppStateLevelEditor);
    Race().DrawEyes(0);
    EXPECT_TRUE(FaceShows(Face(64), 64, 0, 0, 0));
    // Back to the race state, so that only the skin number can keep the next face unchanged.
    world.App().SetAppState(BvAppStateRace);
    // Any other skin keeps its picture.
    Face(64).Fill(0xFF000000);
    Race().DrawEyes(1);
    // With Right still held, the left eye would start at (19, 23), so this pixel lies just inside
    // its corner.
    EXPECT_EQ(Rgb(Face(64), 20, 24), 0u);
}

TEST_F(RaceDrawTest, EveryTwoSecondsTheLidsCloseAndOpenIn200Ms)
{
    struct Step {
        uint64_t ms;
        int32_t frame;
        bool blinking;
    };
    // Times count from the start value. The lids go through frames 0, 2, 5, 2 and 0 in about 50 ms
    // steps. The next blink is not yet due at 4000 but has begun at 4203, about two seconds after
    // the first one ended, not after it started.
    const Step steps[] = {
        {1000, 0, false}, {2001, 0, true},  {2051, 2, true},  {2101, 5, true}, {2151, 2, true},
        {2195, 0, true},  {2202, 0, false}, {4000, 0, false}, {4203, 0, true}, {4253, 2, true},
    };
    const uint64_t loaded = start;
    // The steps must stay in rising order, because whether a blink is running carries over from
    // one draw to the next.
    for (const Step& step : steps) {
        world.Clock().Set(loaded + step.ms);
        Race().DrawEyes(0);
        EXPECT_TRUE(FaceShows(Face(64), 64, 0, 0, step.frame)) << step.ms;
        EXPECT_EQ(Race().Blinking(), step.blinking) << step.ms;
    }
}

} // namespace
