#include "Environment/BvMapView3D.h"

#include "Core/BvAppState.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvLevelMesh.h"
#include "Environment/BvMapSprites.h"
#include "Environment/BvWorldMapping.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "RendererTestSupport.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeTargetSwitch.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/BvLevelPasses.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using rendertest::RaceEnvironment;
using rendertest::RendererFixture;

namespace {
constexpr int32_t kSide = 640;

struct Rgb {
    int32_t r, g, b;
};

Rgb ColourOf(uint32_t pixel)
{
    return {static_cast<int32_t>((pixel >> 16) & 0xFF), static_cast<int32_t>((pixel >> 8) & 0xFF),
            static_cast<int32_t>(pixel & 0xFF)};
}

class BvMapView3DTest : public testenv::GlTest {
protected:
    void SetUp() override
    {
        testenv::GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_fixture = std::make_unique<RendererFixture>(rendertest::FixtureCells());
        m_fixture->FillCharacterTables();
        m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, true);
        testing::internal::CaptureStdout();
        m_shadowProgram = KeShader::MakeShadowMap();
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        target.openGL = true;
        target.shadowProgram = m_shadowProgram.get();
        m_environment = std::make_unique<RaceEnvironment>(m_fixture->Coordinator(), target);
        m_log = testing::internal::GetCapturedStdout();
        m_fixture->Coordinator().SetEnvironmentForTests(m_environment.get());
    }

    void TearDown() override
    {
        if (m_fixture) {
            m_fixture->Coordinator().SetEnvironmentForTests(nullptr);
        }
        m_environment.reset();
        m_shadowProgram.reset();
        m_fixture.reset();
        KePrimitives::ReleaseBuffers();
        testenv::GlTest::TearDown();
    }

    // A fresh environment on the same target, the coordinator's from now on.
    void NewEnvironment()
    {
        const BvRenderTarget target = m_environment->Target();
        m_fixture->Coordinator().SetEnvironmentForTests(nullptr);
        m_environment = std::make_unique<RaceEnvironment>(m_fixture->Coordinator(), target);
        m_fixture->Coordinator().SetEnvironmentForTests(m_environment.get());
    }

    // One frame of the level in 3D as the coordinator's frame draws it: its
    // level step (with the state's overlay when the coordinator holds a race
    // or an editor), then the scene finished; the scene as it ends up.
    std::unique_ptr<KeSurface> Frame(BvAppState state, bool shadows)
    {
        m_fixture->App().SetAppState(state);
        m_fixture->Options().SetOn(BvOptions::Flag::Shadows, shadows);
        const BvLevelPasses::RedrawFlags flags =
            m_fixture->Coordinator().DrawLevel(state, true, shadows && state != BvAppStateLevelEditor);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_environment->FinishScene(flags.mapChanged, flags.pickPass);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return std::unique_ptr<KeSurface>(m_environment->Scene().SceneTarget()->ReadPixels());
    }

    // The pixel of a picture of the scene where the front face of cell (x, y) shows.
    uint32_t FrontOf(const KeSurface& scene, float x, float y) const
    {
        const int32_t n = m_environment->GridSize();
        const float s = HalfCellSide(n);
        const glm::vec3 centre = TileToWorld(n, s, false, x, y) + glm::vec3(0.0f, 0.0f, s);
        const glm::vec4 clip = m_environment->View3D().CameraViewProjection() * glm::vec4(centre, 1.0f);
        const auto px = static_cast<int32_t>((clip.x / clip.w + 1.0f) * 0.5f * kSide);
        const auto py = static_cast<int32_t>((1.0f - clip.y / clip.w) * 0.5f * kSide);
        return scene.Pixels()[py * scene.Pitch() + px];
    }

    // A level of the shipped tours, by its file's name.
    static bool LoadShipped(RaceEnvironment& store, const std::string& name)
    {
        for (int32_t tour = 0; tour < store.TourCount(); ++tour) {
            store.SelectTour(tour);
            const std::vector<std::string> levels = store.CurrentTourLevels();
            const auto found = std::find(levels.begin(), levels.end(), name);
            if (found != levels.end()) {
                store.LoadLevel(static_cast<int32_t>(found - levels.begin()), false);
                return true;
            }
        }
        return false;
    }

    // The flames follow the clock.
    void PutOutTheFlames()
    {
        const int32_t n = m_environment->GridSize();
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                if (m_environment->GetCell(x, y) == BvTile::Fire) {
                    m_environment->SetCell(x, y, BvTile::Blank);
                }
            }
        }
    }

    // The race's camera on the player in the middle of the level, glided in.
    void PlayerInTheMiddle()
    {
        m_environment->race.hasGameplay = true;
        m_environment->race.hasPlayer = true;
        m_environment->race.playerX = 4.5f * 64.0f;
        m_environment->race.playerY = 4.5f * 64.0f;
        m_environment->SetCameraZoom(0.0f);
    }

    std::unique_ptr<RendererFixture> m_fixture;
    std::unique_ptr<KeShader> m_shadowProgram;
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<RaceEnvironment> m_environment;
    std::string m_log;
};
} // namespace

TEST_F(BvMapView3DTest, APickPassReadBackNamesTheCellUnderEveryPixel)
{
    // The first editor frame redraws the map and is kept; the next draws the pick picture.
    Frame(BvAppStateLevelEditor, true);
    ASSERT_NE(m_environment->CapturedFrame(), nullptr);
    EXPECT_EQ(m_environment->PickPicture(), nullptr);
    Frame(BvAppStateLevelEditor, true);
    const KeSurface* pick = m_environment->PickPicture();
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pick->Width(), kSide);
    for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
            const uint32_t pixel = FrontOf(*pick, static_cast<float>(x), static_cast<float>(y));
            EXPECT_EQ(static_cast<int32_t>((pixel >> 16) & 0xFF) / 10, x) << x << ", " << y;
            EXPECT_EQ(static_cast<int32_t>((pixel >> 8) & 0xFF) / 10, y) << x << ", " << y;
        }
    }
    // Around the level, where the border stands in normal frames: no cell.
    for (const auto& [px, py] : {std::pair{2, 2}, {kSide - 3, kSide / 2}, {kSide / 2, kSide - 3}}) {
        EXPECT_EQ(pick->Pixels()[py * pick->Pitch() + px], 0xFFFFFFFFu) << px << ", " << py;
    }
    // A frame without a map change draws no pick picture again.
    EXPECT_FALSE(m_environment->PickPass());
}

TEST_F(BvMapView3DTest, ARaceFrameShowsTheCubesWhereTheWorldMappingPutsThem)
{
    PlayerInTheMiddle();
    std::unique_ptr<KeSurface> lit;
    std::unique_ptr<KeSurface> shaded;
    for (const bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "with shadows" : "without shadows");
        std::unique_ptr<KeSurface> scene = Frame(BvAppStateRace, shadows);
        const Rgb orange = ColourOf(FrontOf(*scene, 0, 9));
        const Rgb blue = ColourOf(FrontOf(*scene, 1, 9));
        const Rgb green = ColourOf(FrontOf(*scene, 2, 9));
        const Rgb empty = ColourOf(FrontOf(*scene, 4, 5));
        EXPECT_GT(orange.r, orange.b + 60);
        EXPECT_GT(blue.b, blue.r + 60);
        EXPECT_GT(green.g, green.r + 60);
        // Behind an empty cell the background tile shows.
        EXPECT_GT(empty.g, empty.r + 40);
        (shadows ? shaded : lit) = std::move(scene);
    }
    // Shadows only ever take light away, and they do take some.
    int64_t litSum = 0;
    int64_t shadedSum = 0;
    for (int32_t i = 0; i < lit->PixelCount(); ++i) {
        const Rgb a = ColourOf(lit->Pixels()[i]);
        const Rgb b = ColourOf(shaded->Pixels()[i]);
        litSum += a.r + a.g + a.b;
        shadedSum += b.r + b.g + b.b;
    }
    EXPECT_LT(shadedSum, litSum);
}

// Without shadows the opaque draws leave the shadow lookups out: the race
// and the editor look as they do with the lookups, to the pixel.
TEST_F(BvMapView3DTest, FramesWithoutShadowsLookTheSameWithoutTheShadowLookups)
{
    for (const BvAppState state : {BvAppStateRace, BvAppStateLevelEditor}) {
        SCOPED_TRACE(state == BvAppStateRace ? "race" : "editor");
        std::unique_ptr<KeSurface> pictures[2];
        for (const bool lookups : {false, true}) {
            NewEnvironment();
            m_environment->View3D().KeepLookupsWithoutShadows(lookups);
            PutOutTheFlames();
            PlayerInTheMiddle();
            Frame(state, false);
            pictures[lookups ? 1 : 0] = Frame(state, false);
        }
        int64_t differing = 0;
        for (int32_t i = 0; i < pictures[0]->PixelCount(); ++i) {
            differing += pictures[0]->Pixels()[i] != pictures[1]->Pixels()[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

// With shadows on, the backdrop runs the shadow lookups only where a caster
// or its shadow lies, and is not drawn where the level's opaque cubes hide
// it; the level's front faces, which nothing stands in front of, and the
// squares on their plane go without the lookups; the opaque backdrop is not
// blended. The race looks as the reference picture without these shortcuts
// does, to the pixel, wherever the camera stands, on both sizes of grid (the light
// stands higher over the finer one); where the camera sees the backdrop
// beyond the level's shadows some of it goes without them, and the border
// ring hides some of it wherever the camera stands.
TEST_F(BvMapView3DTest, TheRaceLooksAsTheReferencePictureDoesWhereverTheCameraStands)
{
    struct Place {
        bool shipped;
        float cell;
    };
    for (const Place place : {Place{false, 4.5f}, Place{false, 0.0f}, Place{false, 9.0f}, Place{true, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << (place.shipped ? "20 x 20, " : "10 x 10, ") << place.cell);
        if (place.shipped) {
            RendererFixture::UseShippedMaps();
        }
        std::unique_ptr<KeSurface> pictures[2];
        int64_t lookupPixels[2] = {};
        int64_t backdropPixels[2] = {};
        int64_t lookupFree[2] = {};
        for (const bool reference : {false, true}) {
            NewEnvironment();
            m_environment->View3D().DrawReferencePicture(reference);
            if (place.shipped) {
                ASSERT_TRUE(LoadShipped(*m_environment, "ForestHeart.map"));
            }
            PutOutTheFlames();
            PlayerInTheMiddle();
            const auto block = static_cast<float>(m_environment->BlockSize());
            m_environment->race.playerX = place.cell * block;
            m_environment->race.playerY = place.cell * block;
            Frame(BvAppStateRace, true);
            const BvMapView3D& view = m_environment->View3D();
            const int64_t before = view.BackdropLookupPixels();
            const int64_t drawnBefore = view.BackdropPixels();
            const int64_t freeBefore = view.LookupFreeDraws();
            m_environment->race.playerX += block / 8.0f;
            pictures[reference ? 1 : 0] = Frame(BvAppStateRace, true);
            lookupPixels[reference ? 1 : 0] = view.BackdropLookupPixels() - before;
            backdropPixels[reference ? 1 : 0] = view.BackdropPixels() - drawnBefore;
            lookupFree[reference ? 1 : 0] = view.LookupFreeDraws() - freeBefore;
        }
        int64_t differing = 0;
        for (int32_t i = 0; i < pictures[0]->PixelCount(); ++i) {
            differing += pictures[0]->Pixels()[i] != pictures[1]->Pixels()[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
        // The front faces and at least one square.
        EXPECT_GT(lookupFree[0], 1);
        EXPECT_EQ(lookupFree[1], 0);
        EXPECT_EQ(lookupPixels[1], int64_t{kSide} * kSide);
        EXPECT_EQ(backdropPixels[1], int64_t{kSide} * kSide);
        EXPECT_LT(backdropPixels[0], backdropPixels[1]);
        if (place.cell != 4.5f) {
            EXPECT_LT(lookupPixels[0], lookupPixels[1]);
        }
    }
}

TEST_F(BvMapView3DTest, QueuedCubesKeepTheirModelUntilTheirCellChanges)
{
    PlayerInTheMiddle();
    Frame(BvAppStateRace, false);
    BvModelCache& cache = const_cast<BvMapView3D&>(m_environment->View3D()).Cache();
    // The Finish at (8, 1).
    ASSERT_NE(cache.Find(9, 2), nullptr);
    // Spinning pickups and decorations are never cached.
    EXPECT_EQ(cache.Find(3, 3), nullptr);
    EXPECT_EQ(cache.Find(1, 9), nullptr);
    m_environment->SetCell(8, 1, BvTile::Blank);
    EXPECT_EQ(cache.Find(9, 2), nullptr);
}

TEST_F(BvMapView3DTest, TheLevelsCubesAreMadeOnceAndAgainOnlyWhenACellChanges)
{
    PlayerInTheMiddle();
    const BvLevelMesh& mesh = m_environment->View3D().LevelMesh();
    Frame(BvAppStateRace, true);
    Frame(BvAppStateRace, true);
    EXPECT_EQ(mesh.Builds(), 1);
    // Blocks of every kind and the border ring, in a few calls: the front
    // faces and the others of each kind of texture.
    EXPECT_GT(mesh.Faces(), 44 * 2);
    EXPECT_LE(mesh.Ranges(), 8);
    // A gate opened, as a pickup taken or a placement in the editor, is a cell changed.
    m_environment->OpenRedGates();
    Frame(BvAppStateRace, true);
    EXPECT_EQ(mesh.Builds(), 2);
    Frame(BvAppStateRace, true);
    EXPECT_EQ(mesh.Builds(), 2);
    m_environment->SetBlockSize(32);
    Frame(BvAppStateRace, true);
    EXPECT_EQ(mesh.Builds(), 3);
}

// The shadow map and the scene target are made for a 3D frame and kept
// while the 3D view is chosen, in a frame without a scene (the menus) too; a
// frame without a scene in the 2D view gives them back, and the next 3D frame
// makes them again; the programs stay linked. A race reads back nothing: the
// held frame and the pick picture are the editor's.
TEST_F(BvMapView3DTest, TheFrameTargetsLiveWhileThe3DViewIsChosen)
{
    PlayerInTheMiddle();
    Frame(BvAppStateRace, true);
    Frame(BvAppStateRace, true);
    const BvSceneResources& scene = m_environment->Scene();
    EXPECT_TRUE(scene.HasFrameTargets());
    EXPECT_EQ(m_environment->CapturedFrame(), nullptr);
    EXPECT_EQ(m_environment->PickPicture(), nullptr);
    const int32_t linked = scene.LinkedPrograms();
    const int64_t made = scene.TargetsMade();
    m_fixture->App().SetAppState(BvAppStateMenus);
    m_environment->FinishScene(false, false);
    EXPECT_TRUE(scene.HasFrameTargets());
    EXPECT_EQ(scene.TargetsMade(), made);
    m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, false);
    m_environment->FinishScene(false, false);
    EXPECT_FALSE(scene.HasFrameTargets());
    EXPECT_EQ(scene.LinkedPrograms(), linked);
    m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, true);
    const std::unique_ptr<KeSurface> again = Frame(BvAppStateRace, true);
    EXPECT_GT(scene.TargetsMade(), made);
    // The orange block at (0, 9) is there again, on its backdrop uploaded again.
    const Rgb orange = ColourOf(FrontOf(*again, 0, 9));
    EXPECT_GT(orange.r, orange.b + 60);
    const Rgb backdrop = ColourOf(again->Pixels()[2 * again->Pitch() + kSide / 2]);
    EXPECT_GT(backdrop.r + backdrop.g + backdrop.b, 0);
}

// A block program that the menus have not built ahead is built by the 3D
// frame that first draws with it, and a frame with shadows never needs the
// variants without.
TEST_F(BvMapView3DTest, TheProgramsAreLinkedWhenAFrameFirstDrawsWithThem)
{
    EXPECT_TRUE(m_environment->Scene().Exists());
    EXPECT_EQ(m_environment->Scene().LinkedPrograms(), 0);
    EXPECT_EQ(m_log.find("Shaders/BlockShader"), std::string::npos);
    PlayerInTheMiddle();
    testing::internal::CaptureStdout();
    Frame(BvAppStateRace, true);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Compiling shader : Shaders/BlockShader/BlockShader.frag"), std::string::npos);
    const int32_t withShadows = m_environment->Scene().LinkedPrograms();
    EXPECT_GT(withShadows, 0);
    Frame(BvAppStateRace, true);
    EXPECT_EQ(m_environment->Scene().LinkedPrograms(), withShadows);
    Frame(BvAppStateRace, false);
    EXPECT_GT(m_environment->Scene().LinkedPrograms(), withShadows);
}

// Two opaque plain blocks side by side hide the face each turns to the other;
// the same blocks apart show all their faces.
TEST_F(BvMapView3DTest, AFaceBetweenTwoOpaqueCubesIsLeftOut)
{
    m_environment->ClearGrid();
    const BvLevelMesh& mesh = m_environment->View3D().LevelMesh();
    const auto facesWith = [&](int32_t secondX) {
        m_environment->ClearGrid();
        m_environment->SetCell(3, 4, 2);
        m_environment->SetCell(secondX, 4, 2);
        Frame(BvAppStateRace, false);
        return mesh.Faces();
    };
    const int32_t apart = facesWith(6);
    const int32_t together = facesWith(4);
    EXPECT_EQ(apart - together, 2);
    // Against the border ring a cell's outer face goes, and the ring's face turned to it.
    const int32_t atTheEdge = facesWith(0);
    EXPECT_EQ(apart - atTheEdge, 2);
}

// Pictures to look at: build/RendererFrames/, of a shipped level.
TEST_F(BvMapView3DTest, WritesAShippedLevelsFramesAsPictures)
{
    RendererFixture::UseShippedMaps();
    NewEnvironment();
    RaceEnvironment& environment = *m_environment;
    ASSERT_TRUE(LoadShipped(environment, "ForestHeart.map"));
    ASSERT_EQ(environment.GridSize(), 20);
    const std::string folder = std::string(BLINKVALE_DATA_DIR) + "/../RendererFrames/";
    rendertest::WritePng(*Frame(BvAppStateLevelEditor, false), folder + "ForestHeart3DEditor.png");
    PlayerInTheMiddle();
    environment.race.playerX = environment.StartX() * static_cast<float>(environment.BlockSize());
    environment.race.playerY = environment.StartY() * static_cast<float>(environment.BlockSize());
    rendertest::WritePng(*Frame(BvAppStateRace, true), folder + "ForestHeart3DRace.png");

    KeSurface screen(kSide, kSide);
    BvRenderTarget target;
    target.backBuffer = &screen;
    RaceEnvironment flat(m_fixture->Coordinator(), target);
    ASSERT_TRUE(LoadShipped(flat, "ForestHeart.map"));
    m_fixture->App().SetAppState(BvAppStateLevelEditor);
    for (int i = 0; i < 2; ++i) {
        flat.RenderMap();
        flat.DrawDecorations2D();
    }
    rendertest::WritePng(screen, folder + "ForestHeart2D.png");
}

// The 2D view keeps the level's blocks painted on its background picture,
// which is the 3D view's backdrop too, behind and around the level: a level
// raced in 3D after one drawn in 2D (the view turned on in the options) shows
// the backdrop of a view that never drew in 2D, not the 2D blocks enlarged.
TEST_F(BvMapView3DTest, TheBackdropShowsNoBlockThe2DViewPaintedOnIt)
{
    const auto raceIn3D = [this] {
        m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, true);
        m_environment->LoadLevel(0, false);
        PutOutTheFlames();
        PlayerInTheMiddle();
        Frame(BvAppStateRace, true);
        return Frame(BvAppStateRace, true);
    };
    m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, false);
    m_environment->LoadLevel(0, false);
    m_environment->RenderMap();
    const KeSurface& backdrop = *m_environment->Background2D();
    ASSERT_FALSE(rendertest::CellShows(backdrop, 0, 9, 64, *m_environment->Sprites().Background(64)));
    const std::unique_ptr<KeSurface> after2D = raceIn3D();
    EXPECT_TRUE(rendertest::CellShows(backdrop, 0, 9, 64, *m_environment->Sprites().Background(64)));

    NewEnvironment();
    const std::unique_ptr<KeSurface> only3D = raceIn3D();
    int64_t differing = 0;
    for (int32_t i = 0; i < only3D->PixelCount(); ++i) {
        differing += after2D->Pixels()[i] != only3D->Pixels()[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

// A race frame whose live player stands at x: the race's overlay draws its
// cube. The race the environment is told of has no player, so the camera
// stays; with the clock held and frames of no time nothing else moves, and
// only the cube and its shadow change from frame to frame.
class BvMapView3DRedrawTest : public BvMapView3DTest {
protected:
    void SetUp() override
    {
        BvMapView3DTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_fixture->App().SetFrameTime(0.0f);
        NewRace();
    }

    void TearDown() override
    {
        if (m_fixture) {
            m_fixture->Coordinator().SetGameplayForTests(nullptr);
        }
        m_race.reset();
        BvMapView3DTest::TearDown();
    }

    // A race on the current environment, reading the test's keys.
    void NewRace()
    {
        m_fixture->Coordinator().SetGameplayForTests(nullptr);
        m_race = std::make_unique<OvGameplayManager>(m_fixture->Coordinator(), *m_environment);
        m_race->SetInputActions(std::make_unique<BvInputActions>(&m_keys.input));
        m_race->SetScreenInput(&m_keys.input);
        m_fixture->Coordinator().SetGameplayForTests(m_race.get());
    }

    std::unique_ptr<KeSurface> FrameWithCubeAt(float x)
    {
        const auto block = static_cast<float>(m_environment->BlockSize());
        m_race->LivePlayer()->SetPosition(x * block, 4.0f * block);
        m_keys.Next();
        return Frame(BvAppStateRace, true);
    }
    // Past the frame that redraws the map and the one after it, which draw no
    // overlay. The flames, whose frame follows the clock, are put out.
    std::unique_ptr<KeSurface> SettledWithCubeAt(float x)
    {
        PutOutTheFlames();
        FrameWithCubeAt(x);
        FrameWithCubeAt(x);
        return FrameWithCubeAt(x);
    }
    static int64_t Differing(const KeSurface& a, const KeSurface& b)
    {
        int64_t differing = 0;
        for (int32_t i = 0; i < a.PixelCount(); ++i) {
            differing += a.Pixels()[i] != b.Pixels()[i] ? 1 : 0;
        }
        return differing;
    }
    static constexpr int64_t kWholeScene = static_cast<int64_t>(kSide) * kSide;

    testenv::ManualClock m_clock;
    InputFrames m_keys;
    std::unique_ptr<OvGameplayManager> m_race;
};

TEST_F(BvMapView3DRedrawTest, AnUnchangedSceneIsNeitherDrawnNorResolvedAgain)
{
    const std::unique_ptr<KeSurface> first = SettledWithCubeAt(3.0f);
    const BvMapView3D& view = m_environment->View3D();
    const int64_t drawn = view.DrawnScenePixels();
    const int64_t draws = KeDrawStats::DrawCalls();
    const std::unique_ptr<KeSurface> again = FrameWithCubeAt(3.0f);
    EXPECT_EQ(view.DrawnScenePixels(), drawn);
    EXPECT_EQ(KeDrawStats::DrawCalls(), draws);
    EXPECT_EQ(Differing(*first, *again), 0);
}

// Drawn again only around where the cube was and is (and its shadow), the
// scene shows what a whole frame of a fresh view shows, to the pixel: the
// rasteriser gives a pixel the same value whatever part of the target a
// draw is clipped to.
TEST_F(BvMapView3DRedrawTest, AMovedCubeIsDrawnAgainOnlyWhereItWasAndIsAndTheSceneIsAsAWholeFrame)
{
    SettledWithCubeAt(3.0f);
    const BvMapView3D& view = m_environment->View3D();
    const int64_t drawn = view.DrawnScenePixels();
    const int64_t wholeDraws = view.WholeSceneDraws();
    const std::unique_ptr<KeSurface> moved = FrameWithCubeAt(5.5f);
    EXPECT_EQ(view.WholeSceneDraws(), wholeDraws);
    EXPECT_GT(view.DrawnScenePixels(), drawn);
    EXPECT_LT(view.DrawnScenePixels() - drawn, kWholeScene / 2);

    NewEnvironment();
    NewRace();
    const std::unique_ptr<KeSurface> whole = SettledWithCubeAt(5.5f);
    EXPECT_EQ(Differing(*moved, *whole), 0);
}

// On a driver whose workarounds wait before each framebuffer switch and take
// the shadow map's changed parts (where the cube was and is) as one, their
// union is cleared and drawn in one run through the casters: fewer draws, and
// not one pixel otherwise.
TEST_F(BvMapView3DRedrawTest, TheDriverWorkaroundsDrawTheShadowMapsPartsAsOneAndChangeNoPixel)
{
    struct Restore {
        ~Restore()
        {
            KeTargetSwitch::Release();
            KeDriverWorkarounds::SetCurrent({});
        }
    } restore;
    std::unique_ptr<KeSurface> moved[2];
    int64_t draws[2] = {};
    for (const bool on : {false, true}) {
        KeDriverWorkarounds::SetCurrent({.waitBeforeTargetSwitch = on, .keepRecentFences = on, .oneShadowPart = on});
        NewEnvironment();
        NewRace();
        SettledWithCubeAt(3.0f);
        const int64_t before = KeDrawStats::DrawCalls();
        moved[on ? 1 : 0] = FrameWithCubeAt(5.5f);
        draws[on ? 1 : 0] = KeDrawStats::DrawCalls() - before;
    }
    EXPECT_LT(draws[1], draws[0]);
    EXPECT_EQ(Differing(*moved[0], *moved[1]), 0);
}
