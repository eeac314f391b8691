/*
 * Keeps two prerendered surfaces, the tile pattern and the layer of settled blocks, beside a grid
 * that owns the settled blocks and a list that owns those in flight. Step copies the layer to the
 * screen, then spawns or releases blocks, and Move hands a block that lands to Settle, which puts
 * it in both the grid and the layer. These two must change together: a cell emptied in the grid
 * has to be painted with the key colour in the layer, or its block stays visible.
 */
#include "Menus/BvMenuBackground.h"

#include "App/KeRandom.h"
#include "Menus/BvFallingBlock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr float kSpawnInterval = 0.2f;
// Blocks leave the screen below this during a collapse.
constexpr float kBottom = 640.0f;
constexpr int32_t kLastRow = BvMenuBackground::kCells - 1;
} // namespace

BvMenuBackground::BvMenuBackground(int32_t width, int32_t height, const KeSurface& tile)
    : m_pattern(width, height), m_settled(width, height)
{
    // The key colour is what Step's keyed copy leaves out, so an empty layer lets the pattern show
    // through.
    m_settled.Fill(KeSurface::KeyColor);
    // 20 tiles each way, from 0 to 608 in steps of 32, cover 640 x 640 pixels.
    for (int32_t x = 0; x <= 608; x += kCell) {
        for (int32_t y = 0; y <= 608; y += kCell) {
            m_pattern.BlitKeyed(tile, x, y, false, KeSurface::KeyColor);
        }
    }
}

BvMenuBackground::~BvMenuBackground()
{
    Clear();
}

void BvMenuBackground::DrawPattern(KeSurface& screen) const
{
    screen.CopyFrom(m_pattern);
}

void BvMenuBackground::DrawPattern(KeSurface& screen, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    // A rectangle at x = -10 and 50 wide is cut to columns 0 to 39. One wholly outside gives left
    // >= right or top >= bottom, and the loops copy nothing.
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min({x + width, screen.Width(), m_pattern.Width()});
    const int32_t bottom = std::min({y + height, screen.Height(), m_pattern.Height()});
    uint32_t* to = screen.Pixels();
    const uint32_t* from = m_pattern.Pixels();
    for (int32_t row = top; row < bottom; ++row) {
        for (int32_t column = left; column < right; ++column) {
            to[row * screen.Pitch() + column] = from[row * m_pattern.Pitch() + column];
        }
    }
}

void BvMenuBackground::Clear()
{
    for (auto& column : m_grid) {
        for (std::unique_ptr<BvFallingBlock>& cell : column) {
            cell.reset();
        }
    }
    m_falling.clear();
    m_collapse = false;
    m_settled.Fill(KeSurface::KeyColor);
}

void BvMenuBackground::Step(KeSurface& screen, float seconds, bool collapseKey)
{
    screen.BlitKeyed(m_settled, 0, 0, false, KeSurface::KeyColor);
    if (collapseKey) {
        m_collapse = true;
    }
    std::vector<int32_t> freeColumns;
    for (int32_t column = 0; column < kCells; ++column) {
        // Row 0 is the top cell, so a column counts as free until its pile reaches it.
        if (m_grid[column][0] == nullptr) {
            freeColumns.push_back(column);
        }
    }
    if (!m_collapse) {
        if (freeColumns.empty()) {
            m_collapse = true;
        } else {
            if (m_spawnTimer > kSpawnInterval) {
                Spawn(freeColumns);
            }
            // Added after the check: with frames of 0.1 s from a timer of 0, the fourth frame
            // spawns. The time spent collapsing is not counted.
            m_spawnTimer += seconds;
        }
    }
    // Not an else: a collapse begun just above, by the key or by full columns, releases its first
    // blocks in this same frame.
    if (m_collapse) {
        ReleaseLowest(seconds);
        if (Emptied()) {
            Clear();
        }
    }
    // A block that leaves the list is not skipped over: the next takes its place.
    for (size_t i = 0; i < m_falling.size();) {
        if (Move(m_falling[i], seconds, screen)) {
            m_falling.erase(m_falling.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void BvMenuBackground::Spawn(const std::vector<int32_t>& freeColumns)
{
    const int32_t column = freeColumns[static_cast<size_t>(KeRand()) % freeColumns.size()];
    const int32_t type = KeRand() % 5;
    m_falling.push_back(
        std::make_unique<BvFallingBlock>(static_cast<float>(column * kCell), -static_cast<float>(kCell), type, kCell));
    m_spawnTimer = 0.0f;
}

// At most one block per column, each with a chance that grows with the frame
// time, so the pile empties at the same pace whatever the frame rate.
void BvMenuBackground::ReleaseLowest(float seconds)
{
    // A frame of 0.035 s gives 3 chances in 10; one under 0.01 s is raised to 1, and from 0.1 s on
    // the release is certain.
    const int32_t chance = std::clamp(static_cast<int32_t>(std::floor(seconds * 100.0f)), 1, 10);
    for (int32_t column = 0; column < kCells; ++column) {
        for (int32_t row = kLastRow; row >= 0; --row) {
            std::unique_ptr<BvFallingBlock>& block = m_grid[column][row];
            if (block == nullptr) {
                continue;
            }
            if (KeRand() % 10 < chance) {
                m_settled.Rect(column * kCell, row * kCell, kCell, kCell, KeSurface::KeyColor, true, false, 1.0f);
                // The move leaves the cell empty, and Step's loop moves the block on in this same
                // frame.
                m_falling.push_back(std::move(block));
            }
            // Reached whether the block was released or not, so those above it wait for a later
            // frame.
            break;
        }
    }
}

bool BvMenuBackground::Emptied() const
{
    if (!m_falling.empty()) {
        return false;
    }
    return std::all_of(m_grid.begin(), m_grid.end(), [](const auto& column) { return column[0] == nullptr; });
}

bool BvMenuBackground::Move(std::unique_ptr<BvFallingBlock>& block, float seconds, KeSurface& screen)
{
    block->Fall(screen, m_collapse, seconds);
    if (m_collapse) {
        if (block->Y() > kBottom) {
            block.reset();
            return true;
        }
        return false;
    }
    // The clamp keeps the grid index valid for a block placed beyond either side.
    const int32_t column = std::clamp(static_cast<int32_t>(std::floor(block->X() / kCell)), 0, kLastRow);
    if (m_grid[column][kLastRow] == nullptr) {
        // The floor row starts at 19 * 32 = 608; a block past it is set back to exactly that
        // height.
        if (block->Y() > static_cast<float>(kLastRow * kCell)) {
            Settle(std::move(block), column, kLastRow);
            return true;
        }
        return false;
    }
    // Row 0 is never a support; the first occupied cell whose top the block's
    // bottom edge has passed holds it, however far it fell in this frame.
    for (int32_t row = 1; row < kCells; ++row) {
        const BvFallingBlock* below = m_grid[column][row].get();
        // With a support in row 15, at 480, a block beyond 448 settles in row 14.
        if (below != nullptr && block->Y() + kCell > below->Y()) {
            Settle(std::move(block), column, row - 1);
            return true;
        }
    }
    return false;
}

// Over a full column a second block in flight lands in row 0 as well; the
// one there goes, its pixels (the same in the same place) stay in the layer.
void BvMenuBackground::Settle(std::unique_ptr<BvFallingBlock> block, int32_t column, int32_t row)
{
    // Aligned before it is drawn, since ReleaseLowest later wipes exactly this cell's square from
    // the layer.
    block->SetY(static_cast<float>(row * kCell));
    m_grid[column][row] = std::move(block);
    m_grid[column][row]->Draw(m_settled);
}

void BvMenuBackground::PlaceSettled(int32_t column, int32_t row, int32_t type)
{
    // The height of 0 is only a start value, as Settle sets the one that belongs to the row.
    Settle(std::make_unique<BvFallingBlock>(static_cast<float>(column * kCell), 0.0f, type, kCell), column, row);
}

void BvMenuBackground::Drop(int32_t column, float y, int32_t type)
{
    m_falling.push_back(std::make_unique<BvFallingBlock>(static_cast<float>(column * kCell), y, type, kCell));
}
