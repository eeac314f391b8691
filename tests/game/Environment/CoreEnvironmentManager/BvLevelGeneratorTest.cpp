/*
 * Runs the level generator over many seeds in both block sizes and checks each level for one
 * Start, one Finish and a way between them. A store derived from the real one catches writes
 * outside the grid and fixes the block type, a census counts what was placed, and a separate walk
 * decides whether the Finish can be reached. The walk itself is tried on small drawn maps, since
 * the main test is worth no more than the walk.
 */
#include "Environment/CoreEnvironmentManager/BvLevelGenerator.h"

#include "App/KeRandom.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "ReachWalk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

namespace {
// A store that watches every write the generator makes.
class WatchedStore : public BvCoreEnvironmentManager {
public:
    // Counts writes beyond the grid in use; the test expects none over all seeds.
    int32_t writesOutside = 0;
    int32_t blockType = 1;

    // A write outside is counted and dropped, so the run goes on and the total can be checked at
    // the end. The limit is GridSize(), which goes with the block size, and not the full size of
    // the tile grid.
    void SetCell(int32_t x, int32_t y, BvTileCode code) override
    {
        if (x < 0 || y < 0 || x >= GridSize() || y >= GridSize()) {
            ++writesOutside;
            return;
        }
        BvCoreEnvironmentManager::SetCell(x, y, code);
    }

    // Replaces the generator's own choice, so the test knows which tile code every generated block
    // must have.
    int32_t GeneratedBlockType() override { return blockType; }
};

using reach::Cell;
using reach::ReachWalk;

struct Census {
    int32_t starts = 0;
    int32_t finishes = 0;
    // Stays at -1, -1 when no Finish is found, which is no valid cell.
    Cell finish{-1, -1};
    std::set<BvTileCode> blocks;
};

Census Count(const BvCoreEnvironmentManager& store)
{
    Census census;
    // Goes over the full tile grid and not only the part in use, because a cell outside that part
    // must be blank.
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
        std::set<int32_t> startRows;
        for (uint32_t seed = 1; seed <= 3000; ++seed) {
            // Seeding before each level makes it repeatable, so a seed named in a failure brings
            // the same level back.
            KeSeedRandom(seed);
            // The qualified name goes past the counting override. It plants a leftover 3 in the
            // far corner that GenerateLevel has to clear: outside the grid in use Count would
            // report it, and inside it would break the check that all blocks are 7.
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
            // The racer starts below the HUD's texts: row 1 on, or row 2 on for small blocks.
            EXPECT_GE(start.y, blockSize == 64 ? 1 : 2) << "seed " << seed;
            startRows.insert(start.y);
            EXPECT_TRUE(census.blocks.empty() || census.blocks == std::set<BvTileCode>{7}) << "seed " << seed;
            straightBelow += census.finish.x == start.x ? 1 : 0;
            EXPECT_GE(census.finish.y, 1);
            EXPECT_LE(census.finish.y, n - 3);
            // The Start must stand on a block, unless it is on the bottom row, which has no row
            // beneath it.
            if (start.y < n - 1) {
                EXPECT_EQ(store.GetCell(start.x, start.y + 1), 7) << "seed " << seed;
            }
            // Failures are counted instead of stopping the test, and the first four are drawn as
            // maps for the message at the end.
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
                    examples +=
                        "seed " + std::to_string(seed) + " size " + std::to_string(blockSize) + "\n" + map.str();
                }
            }
        }
        EXPECT_EQ(store.writesOutside, 0);
        // A set holds each row once, so its size is the number of different Start rows. With 64
        // only row 0 is left out, with 32 rows 0 and 1.
        EXPECT_EQ(static_cast<int32_t>(startRows.size()), store.GridSize() - (blockSize == 64 ? 1 : 2))
            << "every other row takes a Start";
    }
    EXPECT_EQ(unreachable, 0) << examples;
    // Guards the variety of the levels: at least one must have its Finish in the same column as
    // its Start.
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
    // The first two maps differ mainly in the first jump. Blocks at columns 0 and 4 leave three
    // empty columns, which can be jumped; blocks at 0 and 6 leave five, which cannot.
    const Case cases[] = {
        {"gap of three",
         {"..........", "..........", "..........", "S.......F.", "#...#.#.#.", "..........", "..........",
          "..........", "..........", ".........."},
         true},
        {"gap of five",
         {"..........", "..........", "..........", "S.....F...", "#.....#...", "..........", "..........",
          "..........", "..........", ".........."},
         false},
        {"one row up",
         {"..........", "..........", "........F.", "S.....#.#.", "#...#.....", "..........", "..........",
          "..........", "..........", ".........."},
         true},
        {"two rows up",
         {"..........", "..........", "..........", ".......F..", ".......#..", "..........", "..S.......",
          "..#.......", "..........", ".........."},
         false},
        {"floor below",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "S.........", "#.......F.", "........#."},
         true},
    };
    for (const Case& test : cases) {
        BvCoreEnvironmentManager store;
        Cell start{0, 0};
        Cell finish{0, 0};
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                // The maps are drawn as seen, row by row from the top, so the row index y comes
                // before x here while SetCell takes x first.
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
    // The positions are whole numbers, so the fraction is written into the format as six zeros.
    // The Finish comes from the census of the grid, which ties the printed text to what was really
    // placed.
    std::snprintf(expected, sizeof expected,
                  "- Start placed at %d.000000 %d.000000 and Finish placed at %d.000000 %d.000000.\n",
                  static_cast<int>(store.StartX()), static_cast<int>(store.StartY()), census.finish.x, census.finish.y);
    EXPECT_EQ(output, std::string("Level Generation Started.\n") + expected + "Level Generation Completed.\n");
}
