// The whole game races shipped levels from injected keys, in 2D and 3D, and
// writes what it shows to build/RaceFrames/ to look at.
#include "App/KeScrambler.h"
#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Environment/BvSceneResources.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeScreen.h"
#include "Screen/Shader/KeFirstDraws.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "engine/Screen/WindowCapture.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kFolder = std::string(BLINKVALE_DATA_DIR) + "/../RaceFrames/";

class RaceScreenOnScreen : public gametest::GameOnScreen {
protected:
    void SetUp() override
    {
        m_shippedMaps = true;
        m_fixedFrameTime = 1.0f / 60.0f;
        GameOnScreen::SetUp();
    }

    OvEnvironmentManager& Map() { return *m_coordinator->Environment(); }
    OvGameplayManager& Race() { return *m_coordinator->Gameplay(); }

    // Tour play of a shipped level, started as the level browser starts it.
    void StartLevel(const std::string& file, bool threeD)
    {
        m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, threeD);
        m_coordinator->Options()->SetOn(BvOptions::Flag::ShowHud, true);
        bool found = false;
        for (int32_t tour = 0; tour < Map().TourCount() && !found; ++tour) {
            Map().SelectTour(tour);
            const std::vector<std::string> levels = Map().CurrentTourLevels();
            const auto at = std::find(levels.begin(), levels.end(), file);
            if (at != levels.end()) {
                Map().LoadLevel(static_cast<int32_t>(at - levels.begin()), false);
                found = true;
            }
        }
        ASSERT_TRUE(found) << file;
        m_coordinator->UiContainer()->MenuManager()->LevelBrowser()->StartSession(false);
    }

    // Frames of 17 ms with these keys down; jump pressed every jumpEvery frames.
    void Run(int32_t frames, std::initializer_list<KeKey> down = {}, int32_t jumpEvery = 0)
    {
        for (int32_t i = 0; i < frames && m_app->AppState() == BvAppStateRace; ++i) {
            std::vector<KeKey> keys(down);
            if (jumpEvery > 0 && i % jumpEvery == 0) {
                keys.push_back(KeKey::Up);
            }
            FrameWith(keys);
        }
    }

    void FrameWith(const std::vector<KeKey>& keys)
    {
        switch (keys.size()) {
        case 0: Frame(); break;
        case 1: Frame({keys[0]}); break;
        default: Frame({keys[0], keys[1]}); break;
        }
    }

    // The window's pixels that are not the menus' picture.
    int64_t PixelsUnlikeTheMenus() const
    {
        const KeScreen& screen = *m_app->Screen();
        const std::vector<uint32_t> shown = testenv::CaptureWindow(screen.Window(), screen.Width(), screen.Height());
        if (shown.empty()) {
            return 0;
        }
        int64_t unlike = 0;
        for (int32_t y = 0; y < screen.Height(); ++y) {
            for (int32_t x = 0; x < screen.Width(); ++x) {
                const uint32_t drawn = screen.Pixels()[y * screen.Pitch() + x] & 0xFFFFFFu;
                unlike += (shown[static_cast<size_t>(y * screen.Width() + x)] & 0xFFFFFFu) != drawn ? 1 : 0;
            }
        }
        return unlike;
    }

    // What the window shows, as a picture.
    void Write(const std::string& name) const { WriteWindow(kFolder + name + ".png"); }

    // Races right and jumping to the Finish; true when the results came.
    bool RaceToTheFinish(int32_t maxFrames = 900)
    {
        Run(maxFrames, {KeKey::Right}, 25);
        return m_app->AppState() == BvAppStateResults;
    }

    void WriteBestRun(const std::string& scorePath, const OvGameplayManager& run)
    {
        int32_t count = 0;
        const std::string table = "u" + Map().LevelId() + "@GHOST:" + std::to_string(run.FinalTime()) + ";";
        testenv::WriteTextFile(testenv::UserDataFolder() / scorePath,
                               ScrambleText(kDataFileScrambleLevel, count, table) + "\n" +
                                   ScrambleText(kDataFileScrambleLevel, count, run.GetRecording().ToLine()));
    }
};

TEST_F(RaceScreenOnScreen, TheTutorialCountsDownRacesWithItsGhostAndEndsInTheResults)
{
    for (const bool threeD : {false, true}) {
        const std::string view = threeD ? "3D" : "2D";
        SCOPED_TRACE(view);
        StartLevel("Tutorial.map", threeD);
        Run(40);
        EXPECT_TRUE(Race().CountdownRunning());
        Write("TutorialCountdown" + view);
        if (threeD) {
            // The 2D attempts left a best run: its ghost races here.
            Run(290);
            Run(20, {KeKey::Right});
            Write("TutorialRacingWithGhost3D");
        }
        ASSERT_TRUE(RaceToTheFinish());
        EXPECT_TRUE(Race().IsFinished());
        if (threeD) {
            break;
        }
        // The results screen would close the notice of the level it unlocked.
        m_coordinator->UiContainer()->Popup()->SetActive(false);
        // The run just made becomes the best run, and the next attempt races its ghost.
        const OvGameplayManager& first = Race();
        WriteBestRun("Maps/FirstSteps/Tutorial.dat", first);
        StartLevel("Tutorial.map", threeD);
        Run(320);
        ASSERT_TRUE(Race().RaceRunning());
        Run(20, {KeKey::Right});
        EXPECT_FALSE(Race().LoadedRecording().Empty());
        Write("TutorialRacingWithGhost" + view);
        Frame({KeKey::Escape});
        Frame();
        EXPECT_TRUE(m_coordinator->UiContainer()->Popup()->IsActive());
        Write("ExitPrompt" + view);
        Frame({KeKey::Escape});
        Frame();
        EXPECT_FALSE(Race().IsPaused());
        ASSERT_TRUE(RaceToTheFinish());
    }
}

TEST_F(RaceScreenOnScreen, FlipVisionTurnsThePictureAndACowEndsTheRaceInGrey)
{
    for (const bool threeD : {false, true}) {
        const std::string view = threeD ? "3D" : "2D";
        SCOPED_TRACE(view);
        StartLevel("UpsideDown.map", threeD);
        Run(130);
        Run(40, {KeKey::Right});
        EXPECT_TRUE(Race().FlipScreen());
        Write("FlipVision" + view);

        StartLevel("CowCountry.map", threeD);
        Run(130);
        for (int32_t i = 0; i < 300 && Race().LivePlayer()->IsAlive(); ++i) {
            Run(1, {KeKey::Right});
        }
        ASSERT_FALSE(Race().LivePlayer()->IsAlive());
        Run(5);
        Write("DeathScreen" + view);
        // Space restarts the attempt on a new manager.
        Frame({KeKey::Space});
        EXPECT_EQ(m_app->AppState(), BvAppStateRace);
        EXPECT_TRUE(Race().LivePlayer()->IsAlive());
        EXPECT_TRUE(Race().CountdownRunning());
    }
}

// The lines a program's build prints for each of its pieces.
int32_t BuildPieces(const std::string& printed)
{
    int32_t pieces = 0;
    for (const char* piece : {"Compiling shader : ", "Linking program"}) {
        for (size_t at = printed.find(piece); at != std::string::npos; at = printed.find(piece, at + 1)) {
            ++pieces;
        }
    }
    return pieces;
}

// While the 3D view is chosen the menus build the block programs, a piece a
// frame, and while it is not they build none; the first 3D race then finds
// them built and builds none of its own.
TEST_F(RaceScreenOnScreen, TheMenusBuildTheBlockProgramsAPieceAFrameAndTheFirst3DRaceBuildsNone)
{
    const BvSceneResources& scene = Map().Scene();
    ASSERT_TRUE(scene.Exists());
    m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, false);
    testing::internal::CaptureStdout();
    for (int32_t i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(BuildPieces(testing::internal::GetCapturedStdout()), 0);
    EXPECT_EQ(scene.LinkedPrograms(), 0);

    m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, true);
    // Far more than the pieces take here, for a loaded machine, where the
    // driver's compile threads may fall behind the menus' frames.
    constexpr int32_t kMostMenuFrames = 2000;
    int32_t frames = 0;
    int32_t pieces = 0;
    for (; frames < kMostMenuFrames && !scene.AllLinked(); ++frames) {
        testing::internal::CaptureStdout();
        Frame();
        const int32_t printed = BuildPieces(testing::internal::GetCapturedStdout());
        EXPECT_LE(printed, 1) << "frame " << frames;
        pieces += printed;
    }
    ASSERT_TRUE(scene.AllLinked()) << "after " << frames << " menu frames";
    // Three pieces a program.
    EXPECT_EQ(pieces, 3 * scene.LinkedPrograms());

    testing::internal::CaptureStdout();
    StartLevel("Tutorial.map", true);
    Run(60);
    EXPECT_EQ(BuildPieces(testing::internal::GetCapturedStdout()), 0);
    EXPECT_TRUE(Race().CountdownRunning());
}

// Every cell of the level holds something, every kind of tile in turn (each
// block, decoration and special), but the racer's row and the rows above it,
// which hold decorations, so that the racer stays clear of the rest.
void FillWithEveryKind(OvEnvironmentManager& map)
{
    const int32_t n = map.GridSize();
    int32_t startY = n - 1;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            startY = map.GetCell(x, y) == BvTile::Start ? y : startY;
        }
    }
    const auto blocks = static_cast<int32_t>(map.BlockSprites().size());
    const auto decorations = static_cast<int32_t>(map.DecorationSprites().size());
    const std::vector<BvTileCode> specials = {BvTile::Fire,    BvTile::Finish,         BvTile::JumpImpulse,
                                              BvTile::SpeedUp, BvTile::FlipVision,     BvTile::RedGateKey,
                                              BvTile::RedGate, BvTile::DiscoConfusion, BvTile::Enemy};
    int32_t next = 0;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x, ++next) {
            if (map.GetCell(x, y) == BvTile::Start) {
                continue;
            }
            BvTileCode code = BvTile::FirstDecoration + next % decorations;
            if (y > startY || y <= startY - 4) {
                // Code 0 is empty: blocks run from 1.
                code =
                    next % 3 == 0 ? specials[static_cast<size_t>(next / 3) % specials.size()] : 1 + next % (blocks - 1);
            }
            map.SetCell(x, y, code);
        }
    }
}

// The draws are watched from the game's start on.
class RaceScreenFirstDrawsOnScreen : public RaceScreenOnScreen {
protected:
    void SetUp() override
    {
        KeFirstDraws::Forget();
        KeFirstDraws::Watch(true);
        RaceScreenOnScreen::SetUp();
    }
    void TearDown() override
    {
        RaceScreenOnScreen::TearDown();
        KeFirstDraws::Watch(false);
        KeFirstDraws::Forget();
    }
};

// The game in the 3D view makes the scene target and its resolve's first
// draw as it starts, and the menus go on to make the shadow map, to build the
// programs and to draw each once in each state a race draws it in, a piece a
// frame. The first 3D race then makes no target and draws nothing in a state
// for the first time, from its first frame to its finish, and neither does a
// race on a level of every kind of tile.
TEST_F(RaceScreenFirstDrawsOnScreen, TheMenusDrawAheadAndTheFirst3DRaceDrawsNothingForTheFirstTime)
{
    const BvSceneResources& scene = Map().Scene();
    ASSERT_TRUE(scene.Exists());
    EXPECT_TRUE(scene.HasSceneTarget());
    EXPECT_EQ(Map().Rehearsal().Made(), 1);
    m_coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, true);
    // Menus that stand still present only the frames that change them.
    m_coordinator->Options()->SetOn(BvOptions::Flag::AnimatedBackground, false);
    // Far more than the rehearsal takes here (about 80), for a loaded machine,
    // where the driver's compile threads may fall behind the menus' frames.
    constexpr int32_t kMostMenuFrames = 3000;
    int32_t frames = 0;
    for (; frames < kMostMenuFrames && !Map().PreparedFor3D(); ++frames) {
        const int64_t before = KeFirstDraws::Count();
        Frame();
        EXPECT_LE(KeFirstDraws::Count() - before, 1) << "menu frame " << frames;
        EXPECT_EQ(PixelsUnlikeTheMenus(), 0) << "menu frame " << frames;
    }
    ASSERT_TRUE(Map().PreparedFor3D()) << "after " << frames << " menu frames";
    EXPECT_TRUE(scene.AllLinked());
    EXPECT_EQ(scene.TargetsMade(), 2);
    EXPECT_GT(Map().Rehearsal().Draws(), 0);

    const int64_t firstDraws = KeFirstDraws::Count();
    StartLevel("Tutorial.map", true);
    Frame();
    EXPECT_EQ(scene.TargetsMade(), 2);
    EXPECT_EQ(KeFirstDraws::Since(firstDraws), std::vector<std::string>{}) << "in the race's first frame";
    ASSERT_TRUE(RaceToTheFinish());
    EXPECT_EQ(KeFirstDraws::Since(firstDraws), std::vector<std::string>{}) << "in the race";

    m_coordinator->UiContainer()->Popup()->SetActive(false);
    StartLevel("ForestHeart.map", true);
    FillWithEveryKind(Map());
    Run(200, {KeKey::Right}, 25);
    EXPECT_EQ(KeFirstDraws::Since(firstDraws), std::vector<std::string>{}) << "in the race of every kind";
    EXPECT_EQ(scene.TargetsMade(), 2);
}

} // namespace
