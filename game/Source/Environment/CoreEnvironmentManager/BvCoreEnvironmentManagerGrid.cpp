// The map store's grid: its cells and block size, passability, the Start and
// the Enemy cells, and the random level generator.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvLevelGenerator.h"

// ---- Virtual operations

void BvCoreEnvironmentManager::ClearGrid()
{
    m_grid.Fill(BvTile::Blank);
}

void BvCoreEnvironmentManager::SetBlockSize(int32_t size)
{
    m_blockSize = size;
    // Any size other than kBigBlockSize gets the full array side. Cells already stored are neither
    // moved nor cleared, so with big blocks those past m_gridSize stay in m_grid, out of reach of
    // loops that stop there.
    m_gridSize = size == kBigBlockSize ? kBigBlockCells : BvTileGrid::Size;
}

int32_t BvCoreEnvironmentManager::GeneratedBlockType()
{
    return 1;
}

void BvCoreEnvironmentManager::OpenRedGates()
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) == BvTile::RedGate) {
                // The gate is erased from the grid itself, so the cell then passes even a strict
                // IsPassable.
                m_grid.Set(x, y, BvTile::Blank);
            }
        }
    }
}

BvTileCode BvCoreEnvironmentManager::GetCell(int32_t x, int32_t y) const
{
    return m_grid.Get(x, y);
}

void BvCoreEnvironmentManager::SetCell(int32_t x, int32_t y, BvTileCode code)
{
    m_grid.Set(x, y, code);
}

// ---- The grid

void BvCoreEnvironmentManager::ToggleBlockSize()
{
    SetBlockSize(m_blockSize == kSmallBlockSize ? kBigBlockSize : kSmallBlockSize);
}

bool BvCoreEnvironmentManager::IsPassable(int32_t x, int32_t y, bool strict) const
{
    // The bounds test comes before the cell is read, and everything outside the grid counts as
    // blocked.
    if (x < 0 || y < 0 || x >= m_gridSize || y >= m_gridSize) {
        return false;
    }
    const BvTileCode code = m_grid.Get(x, y);
    if (BvTile::IsSolid(code)) {
        return false;
    }
    if (code != BvTile::RedGate) {
        return true;
    }
    // Only a red gate gets here: it lets through a non-strict query while m_gatesFlag is set, and
    // blocks a strict one whatever the flag says.
    return !strict && m_gatesFlag;
}

std::vector<std::pair<float, float>> BvCoreEnvironmentManager::EnemySpawnPositions() const
{
    std::vector<std::pair<float, float>> positions;
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) == BvTile::Enemy) {
                // Cell indices are scaled by the block size: with blocks of 64, cell (3, 2) gives
                // (192, 128).
                positions.emplace_back(static_cast<float>(m_blockSize * x), static_cast<float>(m_blockSize * y));
            }
        }
    }
    return positions;
}

bool BvCoreEnvironmentManager::AllCellsEqual(BvTileCode code) const
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) != code) {
                return false;
            }
        }
    }
    return true;
}

void BvCoreEnvironmentManager::FillGrid(BvTileCode code)
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            // Each cell goes through the virtual SetCell, so an override sees every change, unlike
            // the direct fill in ClearGrid.
            SetCell(x, y, code);
        }
    }
}

void BvCoreEnvironmentManager::ClearStartCells()
{
    // Covers the whole array rather than m_gridSize, so a Start left beyond the big-block area
    // goes too.
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            if (m_grid.Get(x, y) == BvTile::Start) {
                SetCell(x, y, BvTile::Blank);
            }
        }
    }
}

void BvCoreEnvironmentManager::GenerateLevel()
{
    BvLevelGenerator(*this).Generate();
}

// ---- Helpers

void BvCoreEnvironmentManager::PrepareLevelEntities()
{
    if (!m_noPlayer) {
        SpawnLevelEntities();
    }
}

void BvCoreEnvironmentManager::SetStart(int32_t x, int32_t y)
{
    // The start is kept in cell units, not multiplied by the block size as enemy positions are.
    m_startX = static_cast<float>(x);
    m_startY = static_cast<float>(y);
    if (!m_noPlayer) {
        PlacePlayerOnStart(x, y);
    }
}
