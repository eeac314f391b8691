#pragma once

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Screen/Surface/KeSurface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BvFallingBlock;

// The menus' backdrop: a tile pattern rendered once, over which plain blocks
// drop into a 20 x 20 grid of 32-pixel cells and pile up until no column has
// room (or F12 is pressed); then the pile collapses out of the bottom of the
// screen and piling starts again. Settled blocks are drawn once, into a layer
// of their own, so a frame costs one keyed copy of that layer however high
// the pile is.
class BvMenuBackground {
public:
    static constexpr int32_t kCells = 20;
    static constexpr int32_t kCell = kSmallBlockSize;

    // Surfaces of the given size; the tile repeated over them at every 32 pixels.
    BvMenuBackground(int32_t width, int32_t height, const KeSurface& tile);
    BvMenuBackground(const BvMenuBackground&) = delete;
    BvMenuBackground& operator=(const BvMenuBackground&) = delete;
    ~BvMenuBackground();

    // The tile pattern over the whole screen.
    void DrawPattern(KeSurface& screen) const;
    // The tile pattern over one rectangle of the screen (clipped to both),
    // hiding whatever fell or piled there.
    void DrawPattern(KeSurface& screen, int32_t x, int32_t y, int32_t width, int32_t height) const;
    // One frame of piling or collapsing, drawn on the screen.
    void Step(KeSurface& screen, float seconds, bool collapseKey);
    // Every block gone, piling from empty.
    void Clear();

    bool Collapsing() const { return m_collapse; }
    float SpawnTimer() const { return m_spawnTimer; }
    const std::vector<std::unique_ptr<BvFallingBlock>>& Falling() const { return m_falling; }
    // The settled block of a cell, or none.
    const BvFallingBlock* Cell(int32_t column, int32_t row) const { return m_grid[column][row].get(); }
    const KeSurface& SettledLayer() const { return m_settled; }
    // Puts a block straight into a cell, as if it had fallen there.
    void PlaceSettled(int32_t column, int32_t row, int32_t type);
    // Puts a block in flight over a column, as if it had been spawned.
    void Drop(int32_t column, float y, int32_t type);

private:
    void Spawn(const std::vector<int32_t>& freeColumns);
    void ReleaseLowest(float seconds);
    bool Emptied() const;
    // Moves one block; true when it left the falling list.
    bool Move(std::unique_ptr<BvFallingBlock>& block, float seconds, KeSurface& screen);
    void Settle(std::unique_ptr<BvFallingBlock> block, int32_t column, int32_t row);

    float m_spawnTimer = 0.0f;
    std::vector<std::unique_ptr<BvFallingBlock>> m_falling;
    std::array<std::array<std::unique_ptr<BvFallingBlock>, kCells>, kCells> m_grid;
    bool m_collapse = false;
    KeSurface m_pattern;
    KeSurface m_settled;
};
