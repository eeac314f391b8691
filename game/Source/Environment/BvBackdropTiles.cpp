#include "Environment/BvBackdropTiles.h"

#include <algorithm>
#include <cstddef>

namespace {
// A short run costs less drawn by its neighbours than in a draw of its own:
// on a software rasteriser a draw costs about as much as shading a few
// tiles' pixels.
constexpr int32_t kBridgedRun = 1;

struct TileRun {
    int32_t first = 0;
    int32_t end = 0;
    BvBackdropTile kind = BvBackdropTile::Lit;
};

std::vector<TileRun> RowRuns(const std::vector<BvBackdropTile>& tiles, const KeTileCut& cut, int32_t row)
{
    std::vector<TileRun> runs;
    for (int32_t column = 0; column < cut.Columns();) {
        TileRun run{column, column, tiles[cut.Index(column, row)]};
        while (column < cut.Columns() && tiles[cut.Index(column, row)] == run.kind) {
            ++column;
        }
        run.end = column;
        runs.push_back(run);
    }
    return runs;
}

// What a short run between runs of kind `around` may be drawn as.
bool DrawnAs(BvBackdropTile kind, BvBackdropTile around)
{
    return around == BvBackdropTile::Shadowed || (around == BvBackdropTile::Lit && kind == BvBackdropTile::Hidden);
}

void BridgeShortRuns(std::vector<BvBackdropTile>& tiles, const KeTileCut& cut, int32_t row)
{
    const std::vector<TileRun> runs = RowRuns(tiles, cut, row);
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const TileRun& run = runs[i];
        const BvBackdropTile around = runs[i - 1].kind;
        if (run.end - run.first <= kBridgedRun && runs[i + 1].kind == around && DrawnAs(run.kind, around)) {
            std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(cut.Index(run.first, row)), run.end - run.first,
                        around);
        }
    }
}

// A run of tiles of one row, added to the rectangle of the same run in the
// row below when there is one.
void AddTileRun(std::vector<KePixelRect>& rects, const KePixelRect& run)
{
    const auto below = std::find_if(rects.begin(), rects.end(), [&run](const KePixelRect& rect) {
        return rect.x0 == run.x0 && rect.x1 == run.x1 && rect.y1 == run.y0;
    });
    if (below != rects.end()) {
        below->y1 = run.y1;
    } else {
        rects.push_back(run);
    }
}
} // namespace

BvBackdropDraws BackdropDraws(std::vector<BvBackdropTile> tiles, const KeTileCut& cut)
{
    BvBackdropDraws draws;
    for (int32_t row = 0; row < cut.Rows(); ++row) {
        BridgeShortRuns(tiles, cut, row);
        for (const TileRun& run : RowRuns(tiles, cut, row)) {
            if (run.kind != BvBackdropTile::Hidden) {
                AddTileRun(run.kind == BvBackdropTile::Shadowed ? draws.shadowed : draws.lit,
                           cut.Tile(run.first, row).Union(cut.Tile(run.end - 1, row)));
            }
        }
    }
    return draws;
}
