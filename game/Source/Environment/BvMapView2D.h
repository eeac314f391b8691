#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"

#include <cstdint>
#include <utility>
#include <vector>

class BvClientEnvironmentManager;
class KeImage;
class KeSurface;

// The level on software surfaces: the background tiles and the solid blocks
// live in the 2D background, which is copied to the back buffer every frame
// and repainted only when the map changed; the special tiles are drawn over
// it every frame, and the decorations last, over the player and the enemies.
class BvMapView2D {
public:
    explicit BvMapView2D(BvClientEnvironmentManager& environment) : m_environment(environment) {}

    void RenderMap();
    void FillBackground2D();
    void DrawDecorations2D();

    // The decoration cells of this frame, in drawing order.
    const std::vector<std::pair<float, float>>& Deferred() const { return m_deferred; }

private:
    // The picture of a special tile (or the player or enemy standing in for
    // the Start and Enemy cells outside a race); none for other codes.
    KeImage* SpecialPicture(BvTileCode code, int32_t x, int32_t y) const;
    void DrawCell(KeSurface& screen, int32_t x, int32_t y, BvTileCode code, bool mapChanged);

    BvClientEnvironmentManager& m_environment;
    std::vector<std::pair<float, float>> m_deferred;
};
