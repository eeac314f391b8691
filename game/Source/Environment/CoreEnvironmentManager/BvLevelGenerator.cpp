#include "Environment/CoreEnvironmentManager/BvLevelGenerator.h"

#include "App/KeRandom.h"
#include "Core/BvHudBand.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
int32_t Sign(int32_t value)
{
    return (value > 0) - (value < 0);
}
} // namespace

void BvLevelGenerator::Generate()
{
    std::printf("Level Generation Started.\n");
    m_n = m_store.GridSize();
    m_store.ClearGrid();
    PlaceStart();
    PlaceFinish();
    std::printf("- Start placed at %f %f and Finish placed at %f %f.\n", static_cast<double>(m_start.x),
                static_cast<double>(m_start.y), static_cast<double>(m_finish.x), static_cast<double>(m_finish.y));
    m_store.SetCell(m_finish.x, m_finish.y, BvTile::Finish);
    Walk();
    std::printf("Level Generation Completed.\n");
}

int32_t BvLevelGenerator::HudRows(int32_t n)
{
    return static_cast<int32_t>(std::ceil(BvHudBand * static_cast<float>(n)));
}

// Below the rows the race's HUD covers, which would hide the racer at the start.
void BvLevelGenerator::PlaceStart()
{
    const int32_t top = HudRows(m_n);
    m_start.x = KeRand() % m_n;
    m_start.y = KeRand() % (m_n - top) + top;
    m_store.SetStart(m_start.x, m_start.y);
    m_store.SetCell(m_start.x, m_start.y, BvTile::Start);
}

void BvLevelGenerator::PlaceFinish()
{
    do {
        m_finish.x = KeRand() % m_n;
        m_finish.y = KeRand() % (m_n - 3) + 1;
    } while (FinishRejected(m_finish.x, m_finish.y));
    m_target = {m_finish.x, m_finish.y + 1};
}

// At least 5 cells away, never more steeply above or below the Start than
// sideways (but straight below at 5 or 6 rows), never on a diagonal, and
// beyond a distance of 6 at least 4 cells more sideways than up or down.
bool BvLevelGenerator::FinishRejected(int32_t fx, int32_t fy) const
{
    const int32_t dx = fx - m_start.x;
    const int32_t dy = fy - m_start.y;
    const int32_t distance2 = dx * dx + dy * dy;
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    return (dx == 0 && dy == 0) || distance2 < 25 || (dy < 0 && dx == 0) || (dx != 0 && ay > ax) || ax == ay ||
           (distance2 > 36 && ax - ay < 4);
}

// One cell sideways towards the target, and up or down towards its row.
BvLevelGenerator::Cell BvLevelGenerator::Step(Cell from) const
{
    const int32_t ddx = m_target.x - from.x;
    const int32_t ddy = m_target.y - from.y;
    Cell to = from;
    to.x += Sign(ddx);
    if (ddy < 0) {
        if (std::abs(ddx) > std::abs(ddy)) {
            if (KeRand() % 2 == 1) {
                to.y -= 1;
            }
        } else {
            to.y -= 1;
        }
    } else if (ddy > 0) {
        if (ddx == 0) {
            to.y = m_target.y;
        } else {
            const int32_t r1 = KeRand() % ddy;
            const int32_t r2 = r1 > 2 ? KeRand() % (r1 / 2) : 0;
            to.y += 1 + r1 - r2;
        }
    }
    return to;
}

// A block is left out, at random, only where the player can still jump from
// the last block to the position after this one: sideways up to G cells and
// one more for every four rows of drop, or up one row across at most two.
bool BvLevelGenerator::DecidePlace(const Cell& ahead, const Cell* last) const
{
    if (!last) {
        return true;
    }
    const int32_t ddx = std::abs(ahead.x - last->x);
    const int32_t ddy = ahead.y - last->y;
    const bool high = ahead.y > 1 && last->y > 1;
    if (ddy >= 0) {
        const int32_t reach = static_cast<int32_t>(std::floor(ddy * 0.25)) + (high ? 4 : 2);
        return ddx > reach || KeRand() % 100 <= 50;
    }
    const int32_t rise = high ? 2 : 1;
    return !(ddx <= 2 && -ddy < rise) || KeRand() % 100 <= 25;
}

bool BvLevelGenerator::Writable(const Cell& cell) const
{
    return !(cell == m_start) && !(cell == m_finish) && cell.y < m_n;
}

void BvLevelGenerator::Walk()
{
    Cell current{m_start.x, m_start.y + 1};
    Cell ahead{};
    Cell last{};
    bool placed = false;
    bool first = true;
    for (;;) {
        const bool atTarget = current == m_target;
        if (DecidePlace(ahead, placed ? &last : nullptr) && Writable(current)) {
            m_store.SetCell(current.x, current.y, m_store.GeneratedBlockType());
            last = current;
            placed = true;
        }
        if (atTarget) {
            return;
        }
        if (first) {
            ahead = Step(current);
            first = false;
        }
        current = ahead;
        ahead = Step(ahead);
    }
}
