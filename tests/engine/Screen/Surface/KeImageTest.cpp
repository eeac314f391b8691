/*
 * Checks an image in its two forms: loaded from a file, where it has its own pixels, and as a
 * tile, a window onto the pixels of a larger sheet. Rows are stepped through by Pitch(), which for
 * a tile is the sheet's row length and not its own width.
 */
#include "Screen/Surface/KeImage.h"

#include "PngFixture.h"
#include "Screen/Surface/KePNGFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(KeImage, LoadedImageHoldsTheFilesPixelsRowByRow)
{
    // 3 x 2: red, green, blue / magenta, black, white.
    const auto path = pngfixture::Write(
        "image.png", pngfixture::Plain(PNG_COLOR_TYPE_RGB, 8, 3, 2,
                                       {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0, 255, 255, 255}));
    const KeImage image(nullptr, 0, 0, nullptr, path.string());
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pitch(), 3);
    EXPECT_EQ(image.Path(), path.string());
    ASSERT_NE(image.PngFile(), nullptr);
    EXPECT_EQ(image.Format()->Amask, 0u);
    const std::vector<uint32_t> pixels(image.Pixels(), image.Pixels() + 6);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00FF0000, 0x0000FF00, 0x000000FF, KeSurface::KeyColor, 0, 0x00FFFFFF}));
    EXPECT_EQ(image.PngFile()->Pixels(), nullptr); // held once, by the surface
}

TEST(KeImage, TileReadsTheSheetThroughTheSheetsRowLength)
{
    KeSurface sheet(4, 4);
    // Each pixel holds its own index, so a value read through the tile tells where in the sheet it
    // came from.
    for (int32_t i = 0; i < 16; ++i) {
        sheet.SetPixel(i, static_cast<uint32_t>(i));
    }
    {
        // 4 * 2 + 2 is index 10, column 2 of row 2. The 2 x 2 tile covers 10, 11, 14 and 15.
        KeImage tile(sheet.Pixels() + 4 * 2 + 2, 2, 2, &sheet, "");
        EXPECT_EQ(tile.PngFile(), nullptr);
        EXPECT_EQ(tile.Pitch(), 4);
        EXPECT_EQ(tile.Format(), sheet.Format());
        EXPECT_EQ(tile.Pixels()[tile.Pitch() * 1 + 1], 15u);
        KeSurface copy(2, 2);
        copy.BlitKeyed(tile, 0, 0, true, KeSurface::KeyColor);
        EXPECT_EQ(copy.Pixels()[0], 10u);
        EXPECT_EQ(copy.Pixels()[3], 15u);
        tile.Fill(99); // only the tile's window
    }
    EXPECT_EQ(sheet.Pixels()[10], 99u);
    // A fill that ran on without stepping by the pitch would write 10 to 13 and change this pixel.
    EXPECT_EQ(sheet.Pixels()[12], 12u);
    EXPECT_EQ(sheet.Width(), 4); // the sheet outlives its tile intact
}
