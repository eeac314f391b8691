#include "Environment/BvSpriteSheet.h"

#include "engine/Screen/Surface/PngFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An RGB picture whose pixel at (x, y) is red x, green y, blue 7: every tile
// shows where it was cut from.
std::string WriteSheet(const std::string& name, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            rows.insert(rows.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7});
        }
    }
    return pngfixture::Write(name, pngfixture::Plain(PNG_COLOR_TYPE_RGB, 8, width, height, rows)).string();
}

uint32_t PixelAt(uint32_t x, uint32_t y)
{
    return (x & 0xFF) << 16 | (y & 0xFF) << 8 | 7;
}

struct SliceCase {
    uint32_t width;
    uint32_t height;
    int32_t tileSize;
    int32_t rows;
    int32_t columns;
};

} // namespace

TEST(BvSpriteSheet, CutsOnlyWholeTilesThatShareTheSheetsPixels)
{
    const SliceCase cases[] = {
        {96, 16, 16, 1, 6},  // exact fit
        {100, 40, 32, 1, 3}, // neither side a multiple of the tile size
        {70, 130, 64, 2, 1}, // taller than wide
        {15, 15, 16, 0, 0},  // smaller than one tile
        {64, 10, 16, 0, 4},  // wide enough, but no whole row
    };
    for (const SliceCase& c : cases) {
        const std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " by " + std::to_string(c.tileSize);
        const BvSpriteSheet sheet(WriteSheet("sheet.png", c.width, c.height), c.tileSize);
        EXPECT_EQ(sheet.RowCount(), c.rows) << label;
        EXPECT_EQ(sheet.Columns(), c.columns) << label;
        for (int32_t r = 0; r < sheet.RowCount(); ++r) {
            for (int32_t col = 0; col < sheet.Columns(); ++col) {
                const KeImage* tile = sheet.Tile(r, col);
                ASSERT_EQ(tile->Width(), c.tileSize) << label;
                ASSERT_EQ(tile->Height(), c.tileSize) << label;
                EXPECT_EQ(tile->Pixels(), sheet.Pixels() + (sheet.Pitch() * r + col) * c.tileSize) << label;
                const int32_t last = c.tileSize - 1;
                const auto x = static_cast<uint32_t>(col * c.tileSize);
                const auto y = static_cast<uint32_t>(r * c.tileSize);
                EXPECT_EQ(tile->Pixels()[0], PixelAt(x, y)) << label;
                EXPECT_EQ(tile->Pixels()[tile->Pitch() * last + last], PixelAt(x + last, y + last)) << label;
            }
        }
    }
}

TEST(BvSpriteSheet, TilesTakenOverOrReleasedAreLeftToTheirOwner)
{
    const std::string path = WriteSheet("cows.png", 96, 16);
    auto* sheet = new BvSpriteSheet(path, 16);
    KeImage* taken = sheet->TakeTile(0, 0);
    EXPECT_EQ(sheet->Tile(0, 0), nullptr);
    EXPECT_EQ(taken->Width(), 16);
    delete taken; // before the sheet, whose pixels it shows
    delete sheet; // frees the five others, and not the taken one again

    sheet = new BvSpriteSheet(path, 16);
    std::vector<KeImage*> tiles;
    for (int32_t c = 0; c < sheet->Columns(); ++c) {
        tiles.push_back(sheet->Tile(0, c));
    }
    for (KeImage* tile : tiles) {
        delete tile;
    }
    sheet->SetTilesReleased(true);
    delete sheet; // a double delete here would abort
}

TEST(BvSpriteSheetDeathTest, TooFewTilesForTheCallerIsABadDataFile)
{
    const std::string path = WriteSheet("short.png", 80, 16);
    const BvSpriteSheet sheet(path, 16);
    sheet.RequireTiles(1, 5); // exactly enough
    EXPECT_EXIT(sheet.RequireTiles(1, 6), testing::ExitedWithCode(1),
                "Error: Bad picture file: The picture '[^']*short\\.png' is 80 x 16 pixels, but it must hold 6 x 1 "
                "tiles of 16 x 16 pixels: at least 96 x 16 pixels\\.");
    EXPECT_EXIT(sheet.RequireTiles(2, 1), testing::ExitedWithCode(1), "at least 16 x 32 pixels");
}
