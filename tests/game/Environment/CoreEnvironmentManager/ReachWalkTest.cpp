/*
 * Levels drawn as ten rows of text become tile stores, and each store goes through the reach walk,
 * whose verdict is held against the expected one. The first test takes its cases mostly in pairs:
 * one level where a pickup, the key or a clear path lets the player through, and a near twin where
 * it is missing. The second test checks only whether cows are known to be penned, on which the
 * first test's verdicts depend.
 */
#include "ReachWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Needs ten strings of ten characters, with row 0 at the top, because Level indexes them without
// checking.
struct Case {
    const char* what;
    std::vector<const char*> rows;
    bool reachable;
};

// '#' a block, '|' a Red Gate, 'K' its key, 'J' Jump Impulse, '>' Speed Up,
// '^' fire, 'C' a cow, 'S' Start, 'F' Finish.
BvTileCode CodeOf(char c)
{
    switch (c) {
    case '#': return 1;
    case '|': return BvTile::RedGate;
    case 'K': return BvTile::RedGateKey;
    case 'J': return BvTile::JumpImpulse;
    case '>': return BvTile::SpeedUp;
    case '^': return BvTile::Fire;
    case 'C': return BvTile::Enemy;
    case 'S': return BvTile::Start;
    case 'F': return BvTile::Finish;
    default: return BvTile::Blank;
    }
}

// The walk keeps a reference to the store, so a Level has to outlive every ReachWalk made from it.
struct Level {
    BvCoreEnvironmentManager store;
    reach::Cell start;
    reach::Cell finish;

    explicit Level(const std::vector<const char*>& rows)
    {
        for (int32_t y = 0; y < 10; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                const char c = rows[static_cast<size_t>(y)][x];
                store.SetCell(x, y, CodeOf(c));
                start = c == 'S' ? reach::Cell{x, y} : start;
                finish = c == 'F' ? reach::Cell{x, y} : finish;
            }
        }
    }
};
} // namespace

// The pickups raise the reach, the key opens the gates, and fire and cows are
// kept clear of.
TEST(ReachWalk, FollowsPickupsGatesAndDangers)
{
    // The wall's top is stood on in row 4, four rows above the start in row 8. A normal jump peaks
    // at 1.485 cells, an impulse jump at 5.25.
    const std::vector<const char*> tower = {"..........", "..........", "..........", "..........", ".........F",
                                            "......####", "......####", "......####", "S.J...####", "##########"};
    // From column 2 to column 8 the flight must exceed 6 - 1 - 0.5 = 4.5 cells. A level jump
    // carries about 3.2 at normal speed and 6.4 after the Speed Up. The pit is three rows deep,
    // too deep to jump out of.
    const std::vector<const char*> wide = {"..........", "..........", "..........", "..........", "..........",
                                           "S>.......F", "###.....##", "###.....##", "###.....##", "##########"};
    // The gate fills its column from the top row to the floor, so no jump passes over it.
    const std::vector<const char*> gated = {"......|...", "......|...", "......|...", "......|...", "......|...",
                                            "......|...", "......|...", "S..K..|..F", "##########", "##########"};
    // Takes the rows by value, so the shared drawing stays unchanged for the cases after it.
    auto without = [](std::vector<const char*> rows, int32_t row, const char* replacement) {
        rows[static_cast<size_t>(row)] = replacement;
        return rows;
    };
    const Case cases[] = {
        {"a wall four high after a Jump Impulse", tower, true},
        {"a wall four high", without(tower, 8, "S.....####"), false},
        {"a gap of five after a Speed Up", wide, true},
        {"a gap of five", without(wide, 5, "S........F"), false},
        {"a gate after its key", gated, true},
        {"a gate without a key", without(gated, 7, "S.....|..F"), false},
        {"fire pits",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "S........F", "##^^######", "##########"},
         true},
        {"fire in the way",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "S...^....F", "##########", "##########"},
         false},
        {"a penned cow",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "S........F", "##.C######", "##########"},
         true},
        {"a cow in the way",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "S...C....F", "##########", "##########"},
         false},
        {"a Start in the air",
         {"S.........", "..........", "..........", "..........", "..........", "..........", "..........",
          ".........F", "##########", "##########"},
         true},
    };
    for (const Case& test : cases) {
        const Level level(test.rows);
        const reach::ReachWalk walk(level.store, level.finish);
        // Also holds for levels with no cow, since the flag starts out true.
        EXPECT_TRUE(walk.CowsPenned()) << test.what;
        EXPECT_EQ(walk.FinishReachable(level.start), test.reachable) << test.what;
    }
}

// A cow that can walk off its floor could go anywhere.
TEST(ReachWalk, TellsAPennedCowFromAFreeOne)
{
    // The cow's floor is columns 3 and 4, so its first step left, to column 2, has nothing under
    // it.
    const Level ledge({"..........", "..........", "..........", "..........", "...C......", "...##.....", "..........",
                       "S........F", "##########", "##########"});
    EXPECT_FALSE(reach::ReachWalk(ledge.store, ledge.finish).CowsPenned());
    // Here the cow itself has no floor, which fails before any neighbour is looked at.
    const Level air({"..........", "..........", "..........", "...C......", "..........", "..........", "..........",
                     "S........F", "##########", "##########"});
    EXPECT_FALSE(reach::ReachWalk(air.store, air.finish).CowsPenned());
}
