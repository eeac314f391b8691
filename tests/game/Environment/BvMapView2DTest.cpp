/*
 * Renders the fixture level in 2D and compares single cells of the screen with pictures composed
 * by hand. Special tiles are drawn straight onto the frame; solid blocks are painted into the kept
 * background picture after a map change and so show one frame later; decorations wait for a
 * separate call after the map. The tests therefore count frames with care: one for special tiles,
 * two for blocks.
 */
#include "Environment/BvMapView2D.h"

#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "RendererTestSupport.h"
#include "Screen/Surface/KeImage.h"

#include <gtest/gtest.h>

#include <memory>

using rendertest::CellShows;
using rendertest::RaceEnvironment;
using rendertest::RendererFixture;

namespace {
constexpr int32_t kBlock = 64;

class BvMapView2DTest : public testing::Test {
protected:
    BvMapView2DTest() : m_fixture(rendertest::FixtureCells()), m_screen(640, 640)
    {
        // Fills the player and enemy picture tables, which the start and enemy checks read.
        m_fixture.FillCharacterTables();
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<RaceEnvironment>(m_fixture.Coordinator(), target);
    }

    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            m_environment->RenderMap();
        }
    }

    // The background tile with the picture keyed over it, as a cell shows it.
    KeSurface Composite(const KeSurface* picture) const
    {
        // Starts from the background because pixels of the key colour in the picture let it show
        // through.
        KeSurface cell(kBlock, kBlock);
        cell.CopyFrom(*Sprites().Background(kBlock));
        if (picture != nullptr) {
            cell.BlitKeyed(*picture, 0, 0, true, KeSurface::KeyColor);
        }
        return cell;
    }

    bool ShowsBackground(int32_t x, int32_t y) const { return CellShows(m_screen, x, y, kBlock, Composite(nullptr)); }
    const BvMapSprites& Sprites() const { return m_environment->Sprites(); }

    RendererFixture m_fixture;
    KeSurface m_screen;
    std::unique_ptr<RaceEnvironment> m_environment;
};
} // namespace

TEST_F(BvMapView2DTest, SpecialTilesAreDrawnEveryFrameAndStartAndEnemyOnlyOutsideARace)
{
    struct Case {
        int32_t x, y;
        const KeSurface* picture;
    };
    // The fire at (3, 9) gives 39 mod 6 = 3 and the one at (4, 9) gives 49 mod 6 = 1.
    const Case specials[] = {
        {8, 1, Sprites().Finish()->Surface64()},
        // Fire cells show frame (10 x + y) mod 6.
        {3, 9, Sprites().FireFrame(3)->Surface64()},
        {4, 9, Sprites().FireFrame(1)->Surface64()},
        {2, 2, Sprites().JumpImpulse()->Surface64()},
        {3, 2, Sprites().SpeedUp()->Surface64()},
        {4, 2, Sprites().FlipVision()->Surface64()},
        {5, 2, Sprites().RedGateKey()->Surface64()},
        {6, 5, Sprites().RedGate()->Surface64()},
        {7, 2, Sprites().Disco()->Surface64()},
    };
    for (const BvAppState state : {BvAppStateLevelEditor, BvAppStateRace}) {
        m_fixture.App().SetAppState(state);
        Frames(1);
        for (const Case& c : specials) {
            EXPECT_TRUE(CellShows(m_screen, c.x, c.y, kBlock, Composite(c.picture))) << c.x << ", " << c.y;
        }
        const bool race = state == BvAppStateRace;
        // In a race the map leaves the start and enemy cells as plain background.
        EXPECT_TRUE(CellShows(m_screen, 1, 8, kBlock, Composite(race ? nullptr : PlayerImageTable[64][0])));
        EXPECT_TRUE(CellShows(m_screen, 5, 8, kBlock, Composite(race ? nullptr : EnemyImageTable[64][0])));
    }
}

TEST_F(BvMapView2DTest, SolidBlocksReachTheScreenOnlyAfterAMapChange)
{
    const KeSurface* orange = Sprites().Blocks()[1]->Surface64();
    const KeSurface* forestRow = Sprites().Blocks()[21]->Surface64();
    Frames(1);
    // The first frame shows the background before the blocks are painted into it, and has already
    // cleared the changed flag; the second frame brings them to the screen.
    EXPECT_TRUE(ShowsBackground(0, 9));
    EXPECT_FALSE(m_environment->MapChanged());
    Frames(1);
    EXPECT_TRUE(CellShows(m_screen, 0, 9, kBlock, Composite(orange)));
    EXPECT_TRUE(CellShows(m_screen, 9, 9, kBlock, Composite(forestRow)));

    // Setting a cell does not mark the map as changed. Two frames are drawn so that the missing
    // block cannot be put down to the one-frame delay.
    m_environment->SetCell(4, 4, 1);
    Frames(2);
    EXPECT_TRUE(ShowsBackground(4, 4));
    m_environment->SetMapChanged(true);
    Frames(2);
    EXPECT_TRUE(CellShows(m_screen, 4, 4, kBlock, Composite(orange)));
}

TEST_F(BvMapView2DTest, CodesThatNameNothingDrawNothing)
{
    m_environment->SetCell(5, 0, -3);
    m_environment->SetCell(6, 0, 1000);
    m_environment->SetMapChanged(true);
    Frames(2);
    for (int32_t x = 0; x <= 6; ++x) {
        EXPECT_TRUE(ShowsBackground(x, 0)) << "code " << m_environment->GetCell(x, 0);
    }
    // The exact list shows that neither bad code was queued as a decoration: it holds just the
    // cells (0, 8) and (9, 8) of the fixture.
    const std::vector<std::pair<float, float>> decorations = {{0.0f, 8.0f}, {9.0f, 8.0f}};
    EXPECT_EQ(m_environment->DeferredDecorations(), decorations);
}

TEST_F(BvMapView2DTest, DecorationsAreDrawnOverWhatTheFrameDrewAfterTheMap)
{
    Frames(2);
    // What the race draws after the map (the player standing there, say).
    m_screen.Rect(0, 8 * kBlock, kBlock, kBlock, 0x123456, true, true, 1.0f);
    m_environment->DrawDecorations2D();
    // The decoration's key pixels must show the colour painted after the map, not the background
    // tile.
    KeSurface expected(kBlock, kBlock);
    expected.Fill(0x123456);
    expected.BlitKeyed(*Sprites().Decorations()[0]->Surface64(), 0, 0, true, KeSurface::KeyColor);
    EXPECT_TRUE(CellShows(m_screen, 0, 8, kBlock, expected));
    // Nothing was painted over this cell, so its decoration, the last of the 40, lies on the
    // background.
    EXPECT_TRUE(CellShows(m_screen, 9, 8, kBlock, Composite(Sprites().Decorations()[39]->Surface64())));
}

TEST_F(BvMapView2DTest, ALoadedLevelRepaintsTheBackgroundOnTheNextFrames)
{
    Frames(2);
    // Removes the block from the grid in memory; loading the level puts it back, as the last check
    // shows.
    m_environment->SetCell(0, 9, 0);
    m_environment->LoadLevel(0, false);
    EXPECT_TRUE(m_environment->MapChanged());
    Frames(1);
    // The block painted before the load is gone from the background picture; the reloaded one
    // appears a frame later.
    EXPECT_TRUE(ShowsBackground(0, 9));
    Frames(1);
    EXPECT_TRUE(CellShows(m_screen, 0, 9, kBlock, Composite(Sprites().Blocks()[1]->Surface64())));
}
