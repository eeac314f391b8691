/*
 * Draws the level flat into the back buffer, starting from a background surface kept between
 * frames. Solid blocks are painted into that surface only when the map has changed, while special
 * tiles are blitted to the screen on each RenderMap. Decorations are just noted in m_deferred
 * there and drawn by DrawDecorations2D, which has to be called afterwards and so puts them over
 * whatever was drawn in between.
 */
#include "Environment/BvMapView2D.h"

#include "Core/BvCharacterTables.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvClientEnvironmentManager.h"
#include "Environment/BvFireAnimation.h"
#include "Environment/BvMapSprites.h"
#include "Screen/KeRenderState.h"
#include "Screen/Surface/KeImage.h"

namespace {
// A block size without an entry, or with an empty list, gives null, which Blit skips.
KeImage* FirstOf(const BvImageTable& table, int32_t blockSize)
{
    const auto found = table.find(blockSize);
    return found == table.end() || found->second.empty() ? nullptr : found->second.front();
}

// Null means nothing to draw, so callers can pass on the result of a picture lookup unchecked.
void Blit(KeSurface& target, const KeImage* picture, int32_t x, int32_t y)
{
    if (picture != nullptr) {
        target.BlitKeyed(*picture, x, y, false, KeSurface::KeyColor);
    }
}
} // namespace

void BvMapView2D::RenderMap()
{
    BvClientEnvironmentManager& env = m_environment;
    if (env.Target().openGL) {
        KeRenderState::ClearColourAndDepth();
    }
    KeSurface& screen = *env.Target().backBuffer;
    screen.CopyFrom(*env.Background2D());
    m_deferred.clear();
    const bool mapChanged = env.MapChanged();
    // Blocks painted now reach the screen from the next frame on.
    if (mapChanged) {
        // Has to come before the cell loop, which paints the blocks into the same surface;
        // afterwards it would lay the tiles over them.
        FillBackground2D();
    }
    const int32_t n = env.GridSize();
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const BvTileCode code = env.GetCell(x, y);
            if (code > 0) {
                DrawCell(screen, x, y, code, mapChanged);
            }
        }
    }
    // Cleared only after the whole grid is painted. Until it is set again, the background surface
    // is reused as it is.
    env.SetMapChanged(false);
}

void BvMapView2D::DrawCell(KeSurface& screen, int32_t x, int32_t y, BvTileCode code, bool mapChanged)
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t b = env.BlockSize();
    // Special tiles go straight to the screen, at the cell times the block size: with 32-pixel
    // blocks, cell (3, 2) lands at pixel (96, 64).
    if (code >= BvTile::DiscoConfusion) {
        Blit(screen, SpecialPicture(code, x, y), x * b, y * b);
        return;
    }
    const BvMapSprites& sprites = env.Sprites();
    // The list holds the six plain blocks and one per tileset row: with 10 rows, codes up to 15
    // are blocks and 16 falls through to the next test. RenderMap passes only codes above 0, so
    // the index cannot be negative.
    if (code < static_cast<BvTileCode>(sprites.Blocks().size())) {
        if (mapChanged) {
            Blit(*env.Background2D(), BvMapSprites::Picture(*sprites.Blocks()[static_cast<size_t>(code)], b), x * b,
                 y * b);
        }
        return;
    }
    if (code >= BvTile::FirstDecoration &&
        code - BvTile::FirstDecoration < static_cast<BvTileCode>(sprites.Decorations().size())) {
        // Only the position is kept, not the code. A code that fits none of the three tests draws
        // nothing.
        m_deferred.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
}

KeImage* BvMapView2D::SpecialPicture(BvTileCode code, int32_t x, int32_t y) const
{
    const BvClientEnvironmentManager& env = m_environment;
    const BvMapSprites& sprites = env.Sprites();
    const int32_t b = env.BlockSize();
    switch (code) {
    // In a race the gameplay draws the player and the live enemies itself.
    case BvTile::Start: return env.InRace() ? nullptr : FirstOf(PlayerImageTable, b);
    case BvTile::Enemy: return env.InRace() ? nullptr : FirstOf(EnemyImageTable, b);
    case BvTile::Finish: return BvMapSprites::Picture(*sprites.Finish(), b);
    // Neighbouring fire cells show different frames.
    case BvTile::Fire:
        // Cells are numbered column by column: in a grid of 10, cell (2, 3) is 23 and (2, 4) is
        // 24, so successive cells of a column take successive frames. The remainder has to stay
        // within the frames that FireFrame accepts.
        return BvMapSprites::Picture(*sprites.FireFrame((env.GridSize() * x + y) % BvFireAnimation::FrameCount), b);
    case BvTile::JumpImpulse: return BvMapSprites::Picture(*sprites.JumpImpulse(), b);
    case BvTile::SpeedUp: return BvMapSprites::Picture(*sprites.SpeedUp(), b);
    case BvTile::FlipVision: return BvMapSprites::Picture(*sprites.FlipVision(), b);
    case BvTile::RedGateKey: return BvMapSprites::Picture(*sprites.RedGateKey(), b);
    case BvTile::RedGate: return BvMapSprites::Picture(*sprites.RedGate(), b);
    case BvTile::DiscoConfusion: return BvMapSprites::Picture(*sprites.Disco(), b);
    default: return nullptr;
    }
}

void BvMapView2D::FillBackground2D()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t b = env.BlockSize();
    const KeImage* tile = env.Sprites().Background(b);
    KeSurface& background = *env.Background2D();
    const int32_t n = env.GridSize();
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            Blit(background, tile, b * x, b * y);
        }
    }
}

void BvMapView2D::DrawDecorations2D()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t b = env.BlockSize();
    const std::vector<BvBlockSprite*>& decorations = env.Sprites().Decorations();
    KeSurface& screen = *env.Target().backBuffer;
    // The list is read but not emptied, so a second call draws the same cells again; RenderMap
    // clears it.
    for (const auto& [fx, fy] : m_deferred) {
        const auto x = static_cast<int32_t>(fx);
        const auto y = static_cast<int32_t>(fy);
        // Code 169 gives index 19, while a cell that has become a solid block gives a negative one
        // and is skipped.
        const BvTileCode index = env.GetCell(x, y) - BvTile::FirstDecoration;
        // The cell may have changed since the map was drawn.
        if (index >= 0 && index < static_cast<BvTileCode>(decorations.size())) {
            Blit(screen, BvMapSprites::Picture(*decorations[static_cast<size_t>(index)], b), x * b, y * b);
        }
    }
}
