#include "Environment/CoreEnvironmentManager/BvLevelGenerator.h"

#include "App/KeRandom.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <set>
#include <sstream>

namespace {
// A store that watches every write the generator makes.
class WatchedStore : public BvCoreEnvironmentManager {
public:
    int32_t writesOutside = 0;
    int32_t blockType = 1;

    void SetCell(int32_t x, int32_t y, BvTileCode code) override
    {
        if (x < 0 || y < 0 || x >= GridSize() || y >= GridSize()) {
            ++writesOutside;
            return;
        }
        BvCoreEnvironmentManager::SetCell(x, y, code);
    }

    int32_t GeneratedBlockType() override { return blockType; }
};

// The player's reach in cells, from the race's physics (they scale with the
// block size, so the figures are the same at 64 and 32 pixels): gravity 1500
// px/s^2, jump speed 534 px/s and run speed 300 px/s at 64 px, all halved at
// 32 px. A normal jump peaks 1.485 cells up after 0.356 s; under a ceiling one
// cell up it stays pressed there until then. Every flight is cut by two frames
// (1/30 s) so that nothing relies on a frame-perfect jump; the jump starts
// with half the box past the edge, and a landing needs the box over the target
// column, touching the Finish an overlap of 20 of 64 pixels.
constexpr double kGravity = 1500.0 / 64.0;
constexpr double kJumpSpeed = 534.0 / 64.0;
constexpr double kRunSpeed = 300.0 / 64.0;
constexpr double kApexTime = kJumpSpeed / kGravity;
constexpr double kApex = kJumpSpeed * kJumpSpeed / (2.0 * kGravity);
constexpr double kFrameMargin = 2.0 / 60.0;
constexpr double kTakeOff = 0.5;
constexpr double kFinishOverlap = 20.0 / 64.0;

// How far sideways a jump carries the box before it comes down `drop` rows
// lower (-1: one row up), with the full or a ceiling-clipped peak.
double Flight(int32_t drop, bool fullPeak)
{
    const double peak = fullPeak ? kApex : 1.0;
    if (peak + drop < 0) {
        return -1.0;
    }
    const double time = kApexTime + std::sqrt(2.0 * (peak + drop) / kGravity) - kFrameMargin;
    return kRunSpeed * time;
}

struct Cell {
    int32_t x;
    int32_t y;
    bool operator<(const Cell& other) const { return x != other.x ? x < other.x : y < other.y; }
    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
};

// A walk over the cells the player can stand on (a passable cell over a solid
// one or the play area's floor): running along a row, walking off an edge and
// falling (steering as the fall allows), and jumping to a cell whose corridor
// of rows, from the peak down to the landing, is clear.
class ReachWalk {
public:
    ReachWalk(const BvCoreEnvironmentManager& store, Cell finish) : m_store(store), m_n(store.GridSize()), m_finish(finish) {}

    bool FinishReachable(Cell start)
    {
        std::deque<Cell> open = {start};
        std::set<Cell> seen = {start};
        while (!open.empty()) {
            const Cell cell = open.front();
            open.pop_front();
            for (const Cell& next : Moves(cell)) {
                if (next == m_finish) {
                    return true;
                }
                if (seen.insert(next).second) {
                    open.push_back(next);
                }
            }
        }
        return false;
    }

private:
    bool Open(int32_t x, int32_t y) const { return m_store.IsPassable(x, y, true); }
    bool Standing(int32_t x, int32_t y) const
    {
        return Open(x, y) && (y == m_n - 1 || BvTile::IsSolid(m_store.GetCell(x, y + 1)));
    }

    bool ColumnOpen(int32_t x, int32_t top, int32_t bottom) const
    {
        for (int32_t y = top; y <= bottom; ++y) {
            if (!Open(x, y)) {
                return false;
            }
        }
        return true;
    }

    std::vector<Cell> Moves(const Cell& from) const
    {
        std::vector<Cell> moves;
        if (from.y > 0 && m_finish == Cell{from.x, from.y - 1}) {
            moves.push_back(m_finish);
        }
        for (const int32_t dir : {-1, 1}) {
            Walk(from, dir, moves);
            Jumps(from, dir, moves);
        }
        return moves;
    }

    // Off the edge and down, steering sideways one column per row as far as
    // the time fallen allows.
    void Walk(const Cell& from, int32_t dir, std::vector<Cell>& moves) const
    {
        const Cell edge{from.x + dir, from.y};
        if (!Open(edge.x, edge.y)) {
            return;
        }
        if (edge == m_finish || Standing(edge.x, edge.y)) {
            moves.push_back(edge);
            return;
        }
        struct Fall {
            Cell cell;
            int32_t shift;
        };
        std::deque<Fall> open = {{edge, 0}};
        std::set<std::pair<Cell, int32_t>> seen;
        while (!open.empty()) {
            const Fall fall = open.front();
            open.pop_front();
            const int32_t below = fall.cell.y + 1;
            const int32_t budget = static_cast<int32_t>(Drift(below - from.y));
            for (const int32_t side : {0, -1, 1}) {
                const Cell next{fall.cell.x + side, below};
                const int32_t shift = fall.shift + side;
                if (std::abs(shift) > budget || !Open(next.x, next.y) || !Open(fall.cell.x, below) ||
                    !seen.insert({next, shift}).second) {
                    continue;
                }
                if (next == m_finish || Standing(next.x, next.y)) {
                    moves.push_back(next);
                }
                if (!Standing(next.x, next.y)) {
                    open.push_back({next, shift});
                }
            }
        }
    }

    // Sideways cells covered while falling `rows` rows from rest.
    static double Drift(int32_t rows)
    {
        return std::max(0.0, kRunSpeed * (std::sqrt(2.0 * rows / kGravity) - kFrameMargin));
    }

    void Jumps(const Cell& from, int32_t dir, std::vector<Cell>& moves) const
    {
        if (from.y < 1 || !Open(from.x, from.y - 1)) {
            return;
        }
        for (int32_t k = 1; k < m_n; ++k) {
            const int32_t x = from.x + dir * k;
            for (int32_t y = from.y - 1; y < m_n; ++y) {
                const bool finish = Cell{x, y} == m_finish;
                if (!finish && !Standing(x, y)) {
                    continue;
                }
                const double needed = k - 1 - kTakeOff + (finish ? kFinishOverlap : 0.0);
                const bool fullPeak = from.y >= 2 && CorridorOpen(from, x, y, from.y - 2);
                const bool clear = fullPeak || CorridorOpen(from, x, y, from.y - 1);
                if (clear && Flight(y - from.y, fullPeak) > needed) {
                    moves.push_back({x, y});
                }
            }
        }
    }

    // Every column from the take-off to the landing is clear from the peak row
    // down to the lower of take-off and landing (the take-off column above the
    // player only, the landing column down to the landing cell).
    bool CorridorOpen(const Cell& from, int32_t toX, int32_t toY, int32_t top) const
    {
        const int32_t dir = toX > from.x ? 1 : -1;
        if (!ColumnOpen(from.x, top, from.y - 1)) {
            return false;
        }
        for (int32_t x = from.x + dir; x != toX; x += dir) {
            if (x < 0 || x >= m_n || !ColumnOpen(x, top, std::max(from.y, toY))) {
                return false;
            }
        }
        return ColumnOpen(toX, top, toY);
    }

    const BvCoreEnvironmentManager& m_store;
    int32_t m_n;
    Cell m_finish;
};

struct Census {
    int32_t starts = 0;
    int32_t finishes = 0;
    Cell finish{-1, -1};
    std::set<BvTileCode> blocks;
};

Census Count(const BvCoreEnvironmentManager& store)
{
    Census census;
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            const BvTileCode code = store.GetCell(x, y);
            const bool inside = x < store.GridSize() && y < store.GridSize();
            EXPECT_TRUE(inside || code == 0) << x << "," << y;
            if (code == BvTile::Start) {
                ++census.starts;
            } else if (code == BvTile::Finish) {
                ++census.finishes;
                census.finish = {x, y};
            } else if (code != 0) {
                census.blocks.insert(code);
            }
        }
    }
    return census;
}
} // namespace

TEST(BvLevelGenerator, EveryLevelHasOneStartOneFinishAndAReachableFinish)
{
    int32_t unreachable = 0;
    int32_t straightBelow = 0;
    std::string examples;
    for (const int32_t blockSize : {64, 32}) {
        WatchedStore store;
        store.SetBlockSize(blockSize);
        store.blockType = 7;
        for (uint32_t seed = 1; seed <= 3000; ++seed) {
            KeSeedRandom(seed);
            store.BvCoreEnvironmentManager::SetCell(19, 19, 3);
            testing::internal::CaptureStdout();
            store.GenerateLevel();
            testing::internal::GetCapturedStdout();
            const Census census = Count(store);
            const int32_t n = store.GridSize();
            const Cell start{static_cast<int32_t>(store.StartX()), static_cast<int32_t>(store.StartY())};
            ASSERT_EQ(census.starts, 1) << "seed " << seed;
            ASSERT_EQ(census.finishes, 1) << "seed " << seed;
            ASSERT_EQ(store.GetCell(start.x, start.y), BvTile::Start) << "seed " << seed;
            EXPECT_TRUE(census.blocks.empty() || census.blocks == std::set<BvTileCode>{7}) << "seed " << seed;
            straightBelow += census.finish.x == start.x ? 1 : 0;
            EXPECT_GE(census.finish.y, 1);
            EXPECT_LE(census.finish.y, n - 3);
            if (start.y < n - 1) {
                EXPECT_EQ(store.GetCell(start.x, start.y + 1), 7) << "seed " << seed;
            }
            if (!ReachWalk(store, census.finish).FinishReachable(start)) {
                ++unreachable;
                if (unreachable < 5) {
                    std::ostringstream map;
                    for (int32_t y = 0; y < n; ++y) {
                        for (int32_t x = 0; x < n; ++x) {
                            const BvTileCode c = store.GetCell(x, y);
                            map << (c == 255 ? 'S' : c == 254 ? 'F' : c ? '#' : '.');
                        }
                        map << "\n";
                    }
                    examples += "seed " + std::to_string(seed) + " size " + std::to_string(blockSize) + "\n" + map.str();
                }
            }
        }
        EXPECT_EQ(store.writesOutside, 0);
    }
    EXPECT_EQ(unreachable, 0) << examples;
    EXPECT_GT(straightBelow, 0);
}

// The walk itself must tell a reachable Finish from one out of reach.
TEST(BvLevelGenerator, TheReachWalkKeepsToTheJumpReach)
{
    struct Case {
        const char* what;
        std::vector<const char*> rows;
        bool reachable;
    };
    const Case cases[] = {
        {"gap of three", {"..........", "..........", "..........", "S.......F.", "#...#.#.#.", "..........",
                          "..........", "..........", "..........", ".........."}, true},
        {"gap of five", {"..........", "..........", "..........", "S.....F...", "#.....#...", "..........",
                         "..........", "..........", "..........", ".........."}, false},
        {"one row up", {"..........", "..........", "........F.", "S.....#.#.", "#...#.....", "..........",
                        "..........", "..........", "..........", ".........."}, true},
        {"two rows up", {"..........", "..........", "..........", ".......F..", ".......#..", "..........",
                         "..S.......", "..#.......", "..........", ".........."}, false},
        {"floor below", {"..........", "..........", "..........", "..........", "..........", "..........",
                         "..........", "S.........", "#.......F.", "........#."}, true},
    };
    for (const Case& test : cases) {
        BvCoreEnvironmentManager store;
        Cell start{0, 0};
        Cell finish{0, 0};
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const char c = test.rows[static_cast<size_t>(y)][x];
                store.SetCell(x, y, c == '#' ? 1 : c == 'S' ? 255 : c == 'F' ? 254 : 0);
                start = c == 'S' ? Cell{x, y} : start;
                finish = c == 'F' ? Cell{x, y} : finish;
            }
        }
        EXPECT_EQ(ReachWalk(store, finish).FinishReachable(start), test.reachable) << test.what;
    }
}

TEST(BvLevelGenerator, ReportsWhereItPlacedStartAndFinish)
{
    BvCoreEnvironmentManager store;
    KeSeedRandom(42);
    testing::internal::CaptureStdout();
    store.GenerateLevel();
    const std::string output = testing::internal::GetCapturedStdout();
    const Census census = Count(store);
    char expected[128];
    std::snprintf(expected, sizeof expected, "- Start placed at %d.000000 %d.000000 and Finish placed at %d.000000 %d.000000.\n",
                  static_cast<int>(store.StartX()), static_cast<int>(store.StartY()), census.finish.x, census.finish.y);
    EXPECT_EQ(output, std::string("Level Generation Started.\n") + expected + "Level Generation Completed.\n");
}
