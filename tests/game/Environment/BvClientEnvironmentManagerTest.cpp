/*
 * Runs the environment manager on the software path, on a fixture level and a 640 x 640 surface:
 * what it loads, which block types it generates, when the map is marked changed and when the fire
 * steps. The death tests then cover start-up failures, matching exit code 1 and the message. The
 * environment is built on first use, so a test can prepare the clock, files or variables before
 * start-up reads them.
 */
#include "Environment/BvClientEnvironmentManager.h"

#include "App/KeRandom.h"
#include "Core/BvOptions.h"
#include "Environment/BvBlockSprite.h"
#include "RendererTestSupport.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/Surface/PngFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using rendertest::RaceEnvironment;
using rendertest::RendererFixture;

namespace {
class BvClientEnvironmentManagerTest : public testing::Test {
protected:
    BvClientEnvironmentManagerTest() : m_fixture(rendertest::FixtureCells()), m_screen(640, 640) {}

    // Built on the first call and kept for the test. In the death tests that first call happens
    // inside the child process, so a start-up that exits does not take the test run with it.
    RaceEnvironment& Environment()
    {
        if (!m_environment) {
            BvRenderTarget target;
            target.backBuffer = &m_screen;
            m_environment = std::make_unique<RaceEnvironment>(m_fixture.Coordinator(), target);
        }
        return *m_environment;
    }

    // Destroyed in reverse order: the environment goes first, while the screen and the coordinator
    // it was given still exist.
    RendererFixture m_fixture;
    KeSurface m_screen;
    std::unique_ptr<RaceEnvironment> m_environment;
};
using BvClientEnvironmentManagerDeathTest = BvClientEnvironmentManagerTest;

// A copy of the data folder in which one picture is replaced by a small one.
fs::path DataFolderWith(const std::string& picture, uint32_t width, uint32_t height)
{
    // The parts are copied by relative path, so the working folder must be the data folder when
    // this is called.
    const fs::path folder = testenv::MakeTemporaryFolder("data");
    for (const char* part : {"Assets", "Shaders", "Lang"}) {
        fs::copy(part, folder / part, fs::copy_options::recursive);
    }
    const fs::path small = pngfixture::Write(
        "small.png", pngfixture::Plain(PNG_COLOR_TYPE_RGB, 8, width, height, std::vector<uint8_t>(width * height * 3)));
    fs::copy_file(small, folder / picture, fs::copy_options::overwrite_existing);
    return folder;
}
} // namespace

TEST_F(BvClientEnvironmentManagerTest, LoadsARecordForEveryKindOfTileWithoutOpenGL)
{
    RaceEnvironment& environment = Environment();
    // The shipped tileset has 16 rows, the decoration sheet 5 rows of 8.
    const std::vector<BvBlockSprite*> blocks = environment.BlockSprites();
    // Six plain blocks and one record for each of the 16 tileset rows make 22; the decorations are
    // 5 x 8 = 40.
    ASSERT_EQ(blocks.size(), 22u);
    EXPECT_EQ(environment.DecorationSprites().size(), 40u);
    const std::vector<BvBlockSprite*>& plain = environment.Sprites().PlainBlocks();
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), blocks.begin()));
    EXPECT_FALSE(blocks[6]->OwnsSurfaces());
    EXPECT_EQ(blocks[6]->Texture()->FaceMapLength(), 6);
    EXPECT_EQ(environment.BackgroundSurface(16)->Width(), 16);
    EXPECT_EQ(environment.BackgroundSurface(32)->Width(), 64);
    // On the software path nothing of OpenGL exists, and nothing calls it.
    EXPECT_FALSE(environment.Scene().Exists());
    EXPECT_EQ(blocks[1]->Texture()->TextureName(0), 0u);
    // The option alone does not bring the 3D view: the target was made without OpenGL, so the
    // frame below still takes the 2D path.
    m_fixture.Options().SetOn(BvOptions::Flag::ThreeD, true);
    EXPECT_FALSE(environment.ThreeDShown());
    m_fixture.App().SetAppState(BvAppStateRace);
    environment.RenderMap();
    environment.FinishScene(true, true);
    EXPECT_EQ(environment.PickPicture(), nullptr);
    // The map store's start-up ran: the fixture level is loaded.
    EXPECT_EQ(environment.GetCell(8, 1), BvTile::Finish);
    EXPECT_EQ(environment.DefaultTourName(), "NEW TOUR");
}

TEST_F(BvClientEnvironmentManagerTest, GeneratedBlocksArePlainBlocksOnly)
{
    KeSeedRandom(3);
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) {
        seen.insert(Environment().GeneratedBlockType());
    }
    // Six plain blocks are loaded, but index 0 is never generated. The fixed seed makes the 500
    // draws repeatable.
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(BvClientEnvironmentManagerTest, OpeningTheGatesAlwaysRedrawsTheMap)
{
    RaceEnvironment& environment = Environment();
    environment.RenderMap();
    environment.OpenRedGates();
    EXPECT_EQ(environment.GetCell(6, 5), BvTile::Blank);
    EXPECT_TRUE(environment.MapChanged());
    environment.RenderMap();
    // No red gate is left by now, and the frame before has used up the changed flag, so the flag
    // seen next comes from this second call.
    environment.OpenRedGates();
    EXPECT_TRUE(environment.MapChanged());
}

TEST_F(BvClientEnvironmentManagerTest, FireAnimatesWithoutAPlayerAndFreezesWhileTheRaceMournsOne)
{
    testenv::ManualClock clock(50000);
    RaceEnvironment& environment = Environment();
    // Counts the frames in which the fire's last update moves. With a 7 ms minimum, a step is not
    // due after one 5 ms frame but is after two, at 10 ms, so 10 frames give 5 steps.
    const auto stepsIn = [&](int32_t frames) {
        const int64_t before = environment.Fire().LastUpdate();
        int32_t steps = 0;
        for (int32_t frame = 0; frame < frames; ++frame) {
            clock.Advance(5);
            const int64_t last = environment.Fire().LastUpdate();
            environment.AnimateFire(64, false);
            steps += environment.Fire().LastUpdate() != last ? 1 : 0;
        }
        return before == environment.Fire().LastUpdate() ? 0 : steps;
    };
    // 5 ms frames: one step every second frame.
    EXPECT_EQ(stepsIn(10), 5);
    // A race whose clock runs but whose player list is empty.
    environment.race.hasGameplay = true;
    environment.race.clockRunning = true;
    EXPECT_EQ(stepsIn(10), 5);
    // The freeze needs a player who is dead and a race clock that runs; stopping the clock below
    // is enough to set the flames going again.
    environment.race.hasPlayer = true;
    environment.race.playerAlive = false;
    EXPECT_EQ(stepsIn(10), 0);
    environment.race.clockRunning = false;
    EXPECT_EQ(stepsIn(10), 5);
}

// EXPECT_EXIT runs its statement in a child process, so the environment built there and the
// variable set there never reach the parent, and the next case starts from an unbuilt environment.
TEST_F(BvClientEnvironmentManagerDeathTest, FatalErrorsEndTheProgram)
{
    EXPECT_EXIT(Environment().ReportError("Level data broken"), testing::ExitedWithCode(1),
                "Critical Error: Level data broken");
    // A user "Maps" without any tour in it.
    EXPECT_EXIT(
        {
            fs::remove_all(testenv::UserDataFolder() / "Maps");
            fs::create_directories(testenv::UserDataFolder() / "Maps");
            Environment();
        },
        testing::ExitedWithCode(1), "Halt: Tour data not found: Critical error: Tour data was not found.");
    // A user folder that cannot be made says so, and where.
    testenv::ScopedFolder base("base");
    // A plain file in the middle of the path makes creating the folder fail with "Not a
    // directory".
    testenv::WriteTextFile(base.Path() / "file", "not a folder");
    // The child of the death test makes a folder of its own: the pattern
    // matches the part of the path below it.
    EXPECT_EXIT(
        {
            setenv("XDG_DATA_HOME", (base.Path() / "file" / "share").c_str(), 1);
            Environment();
        },
        testing::ExitedWithCode(1),
        "Error: Could not make the user folder: The folder for the game's files could not be made: "
        "[^ ]*/file/share/Blinkvale/ \\(Not a directory\\)");
}

TEST_F(BvClientEnvironmentManagerDeathTest, ASheetSmallerThanTheSheetItIsCountedOnIsReported)
{
    // Each size falls short of the counted grid. 384 x 64 is a single row of 64-pixel tiles where
    // 16 rows are counted; 64 x 160 has the 5 rows of 32 but 2 columns instead of 8.
    struct Case {
        const char* picture;
        uint32_t width, height;
    };
    // The tileset is counted on its 32-pixel sheet, the decorations on their 64-pixel sheet.
    const Case cases[] = {
        {"Assets/Blocks/Tileset_Forest_64.png", 384, 64},
        {"Assets/Blocks/Tileset_Forest_16.png", 16, 16},
        {"Assets/Decorations/Forest_Decorations_32.png", 64, 160},
    };
    for (const Case& c : cases) {
        const fs::path folder = DataFolderWith(c.picture, c.width, c.height);
        // The child alone changes its working folder; the parent stays in the data folder, from
        // which the next case copies.
        EXPECT_EXIT(
            {
                fs::current_path(folder);
                Environment();
            },
            testing::ExitedWithCode(1), std::string("Bad picture file: The picture '") + c.picture)
            << c.picture;
        fs::remove_all(folder);
    }
}
