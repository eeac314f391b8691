#include "Environment/BvBackdropTiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// One row of tiles written as letters: L lit, S shadowed, H hidden.
std::vector<BvBackdropTile> Row(const std::string& letters)
{
    std::vector<BvBackdropTile> tiles;
    for (const char letter : letters) {
        tiles.push_back(letter == 'S'   ? BvBackdropTile::Shadowed
                        : letter == 'H' ? BvBackdropTile::Hidden
                                        : BvBackdropTile::Lit);
    }
    return tiles;
}

// The columns of each rectangle, in tiles of side 10 on a row 10 high.
std::vector<std::pair<int32_t, int32_t>> Columns(const std::vector<KePixelRect>& rects)
{
    std::vector<std::pair<int32_t, int32_t>> columns;
    for (const KePixelRect& rect : rects) {
        EXPECT_EQ(rect.y0, 0);
        EXPECT_EQ(rect.y1, 10);
        columns.emplace_back(rect.x0 / 10, (rect.x1 + 9) / 10);
    }
    return columns;
}
} // namespace

// A lone tile between two runs of a kind whose program gives its pixels too
// joins their draw; any other run keeps a draw of its own.
TEST(BvBackdropTiles, ALoneTileJoinsItsNeighboursWhereTheirProgramGivesItsPixels)
{
    using Spans = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        const char* row;
        Spans shadowed;
        Spans lit;
    };
    const Case cases[] = {
        {"SLS", {{0, 3}}, {}},
        {"SHS", {{0, 3}}, {}},
        {"LHL", {}, {{0, 3}}},
        {"SLLS", {{0, 1}, {3, 4}}, {{1, 3}}},
        // The lookups' program gives a lit tile's pixels, not the other way round.
        {"LSL", {{1, 2}}, {{0, 1}, {2, 3}}},
        {"SLH", {{0, 1}}, {{1, 2}}},
        {"HLH", {}, {{1, 2}}},
        {"SLSLS", {{0, 5}}, {}},
    };
    for (const Case& c : cases) {
        const std::string row = c.row;
        const KeTileCut cut{static_cast<int32_t>(row.size()) * 10, 10, 10};
        const BvBackdropDraws draws = BackdropDraws(Row(row), cut);
        EXPECT_EQ(Columns(draws.shadowed), c.shadowed) << row;
        EXPECT_EQ(Columns(draws.lit), c.lit) << row;
    }
}

// Rows with the same run share a draw; the last column and row are cut at the
// target's edge.
TEST(BvBackdropTiles, RowsWithTheSameRunShareADrawCutAtTheTargetsEdge)
{
    const KeTileCut cut{25, 25, 10};
    std::vector<BvBackdropTile> tiles = Row("LLSLLSHHH");
    const BvBackdropDraws draws = BackdropDraws(tiles, cut);
    EXPECT_EQ(draws.lit, (std::vector<KePixelRect>{{0, 0, 20, 20}}));
    EXPECT_EQ(draws.shadowed, (std::vector<KePixelRect>{{20, 0, 25, 20}}));
}
