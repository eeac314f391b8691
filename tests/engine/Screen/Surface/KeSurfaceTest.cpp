/*
 * Checks the surface class pixel by pixel: per-pixel rules, whole-surface operations, shapes,
 * blits, copies, text and upload to GL. Small helpers turn a surface into a set of changed points
 * or fill it with values that name their origin, so tables of cases can state the expected picture
 * directly. Many operations come in a form that clips and one that insists on fitting, and misuse
 * of the latter is tried in death tests. Except for the texture test near the end, no window or GL
 * context is needed.
 */
#include "Screen/Surface/KeSurface.h"
#include "Screen/KeColours.h"

#include "Screen/Surface/KeColor.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {
// Magenta with an alpha byte of 0; surfaces treat this exact word as transparent.
constexpr uint32_t kKey = KeSurface::KeyColor;

using Point = std::pair<int32_t, int32_t>;

// The pitch counts pixels, not bytes, and may exceed the width when the surface is a window onto a
// larger buffer. Nothing is range-checked here.
uint32_t At(const KeSurface& s, int32_t x, int32_t y)
{
    return s.Pixels()[s.Pitch() * y + x];
}

// Every point whose pixel differs from background.
std::set<Point> Changed(const KeSurface& s, uint32_t background)
{
    std::set<Point> points;
    for (int32_t y = 0; y < s.Height(); ++y) {
        for (int32_t x = 0; x < s.Width(); ++x) {
            if (At(s, x, y) != background) {
                points.insert({x, y});
            }
        }
    }
    return points;
}

// Both corners belong to the block: Block(1, 1, 2, 2) is four points. Clipped shapes are therefore
// written with their last pixel, not one past it.
std::set<Point> Block(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    std::set<Point> points;
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            points.insert({x, y});
        }
    }
    return points;
}

// Each pixel of a numbered surface tells where it came from.
uint32_t Tag(int32_t x, int32_t y)
{
    // Tag(2, 1) is 0x00818280. A tag is never 0 and, with 0x80 in blue, never the key, so numbered
    // pixels always stand out from a background of 0 and are never skipped as transparent.
    return static_cast<uint32_t>(((0x80 + y) << 16) | ((0x80 + x) << 8) | 0x80);
}

KeSurface Numbered(int32_t w, int32_t h)
{
    KeSurface s(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // The index uses the width as row length, which holds because a surface made this way
            // has a pitch equal to its width.
            s.SetPixel(y * w + x, Tag(x, y));
        }
    }
    return s;
}

} // namespace

TEST(KeSurface, NewSurfaceUsesTheDefaultLayoutWithAnAlphaMask)
{
    const KeSurface s(7, 3);
    ASSERT_NE(s.Format(), nullptr);
    EXPECT_EQ(s.Format()->BitsPerPixel, 32);
    EXPECT_EQ(s.Format()->Rmask, 0x00FF0000u);
    EXPECT_EQ(s.Format()->Bmask, 0x000000FFu);
    EXPECT_EQ(s.Format()->Amask, 0xFF000000u);
    EXPECT_EQ(s.Pitch(), 7);
    EXPECT_EQ(s.PixelCount(), 21);

    KeSurface::SetDefaultFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000); // as a screen may set it
    const KeSurface swapped(1, 1);
    // The default layout is shared by all surfaces made later, so it is put back at once; four
    // zeros bring the built-in layout back. The surface made in between keeps its swapped masks.
    KeSurface::SetDefaultFormat(0, 0, 0, 0);
    EXPECT_EQ(swapped.Format()->Rmask, 0x000000FFu);
    EXPECT_EQ(swapped.Format()->Bmask, 0x00FF0000u);
    EXPECT_EQ(KeSurface(1, 1).Format()->Rmask, 0x00FF0000u);
}

TEST(KeSurface, BlendPixelRules)
{
    struct Case {
        uint32_t pixel, colour;
        float alpha;
        uint32_t expected;
    };
    // A channel becomes old + (new - old) * alpha, cut to a whole number: 255 * 0.75 is 191.25,
    // stored as 0xBF. Onto the key there is no old colour to mix with, so the new colour is stored
    // with its coverage in the alpha byte, 0.5 * 255 giving 127. At 0.001 that coverage is 0 and
    // the key stays.
    const Case cases[] = {
        {kKey, 0x12345678, 1.0f, 0x12345678},        // exactly 1.0: all 32 bits written
        {0x00102030, kRed, 0.0f, 0x00102030},        // nothing at 0
        {0x00102030, kRed, -0.5f, 0x00102030},       // nor below
        {0x00102030, kRed, NAN, 0x00102030},         // nor for not-a-number
        {kKey, 0x00112233, 0.5f, 0x7F112233},        // onto the key: coverage 127
        {kKey, 0x00112233, 0.001f, kKey},            // coverage 0: nothing
        {0x40000000, kWhite, 0.5f, 0x407F7F7F},      // mixed channels, old alpha byte kept
        {0x00FF8040, 0x00000000, 0.25f, 0x00BF6030}, // truncated, not rounded
    };
    for (const Case& c : cases) {
        KeSurface s(1, 1);
        s.SetPixel(0, c.pixel);
        s.BlendPixel(0, c.colour, c.alpha);
        EXPECT_EQ(At(s, 0, 0), c.expected) << std::hex << c.pixel << " alpha " << c.alpha;
    }
}

TEST(KeSurface, MultiplyPixelRules)
{
    struct Case {
        uint32_t pixel;
        float factor;
        uint32_t expected;
    };
    // The factor is first cut to 32nds: 0.99 * 32 is 31.68, used as 31, and 255 * 31 / 32 gives
    // 247 or 0xF7. For the key the darkness goes to the alpha byte: (1 - 0.3) * 255 is 178.5,
    // stored as 0xB2.
    const Case cases[] = {
        {0x00FF8040, 0.5f, 0x007F4020},
        {0x80FF8040, 0.5f, 0x007F4020},  // the alpha byte becomes 0
        {0x00FFFFFF, 0.99f, 0x00F7F7F7}, // factor in 32nds, truncated: 31
        {0x00FFFFFF, 1.0f, 0x00FFFFFF},
        {0x00FFFFFF, 0.0f, 0x00000000},
        {kKey, 0.5f, 0x7F000000}, // transparent becomes black of coverage 1 - factor
        {kKey, 0.3f, 0xB2000000},
        {kKey, 0.0f, 0xFF000000},
        {kKey, 1.0f, kKey}, // a factor of 1.0 leaves the key transparent
    };
    for (const Case& c : cases) {
        // Four pixels for three ways to multiply: by index on the first, by coordinates on the
        // second, clipped on the third. The fourth is left alone as a witness.
        KeSurface s(2, 2);
        s.Fill(c.pixel);
        s.MultiplyPixel(0, c.factor);
        s.MultiplyPixelAt(1, 0, c.factor);
        s.MultiplyPixelClipped(0, 1, c.factor);
        s.MultiplyPixelClipped(5, 5, c.factor); // outside: dropped
        KeSurface all(2, 2);
        all.Fill(c.pixel);
        all.MultiplyAll(c.factor);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.Pixels()[i], c.expected) << std::hex << c.pixel << " factor " << c.factor;
            EXPECT_EQ(all.Pixels()[i], c.expected) << std::hex << c.pixel << " factor " << c.factor;
        }
        // Also shows that the call at (5, 5) did not land on some pixel inside.
        EXPECT_EQ(At(s, 1, 1), c.pixel);
    }
}

TEST(KeSurface, ColourKeyRules)
{
    struct Case {
        uint32_t pixel;
        bool zeroKey;
        uint32_t expected;
    };
    // An alpha byte of 0 means a plain colour and becomes 255, while one that is already set is
    // coverage and stays. zeroKey decides only what the key turns into.
    const Case cases[] = {
        {0x00123456, true, 0xFF123456}, // drawn opaque: alpha 255
        {0x00123456, false, 0xFF123456},
        {kKey, true, 0x00000000}, // transparent black
        {kKey, false, kKey},
        {0x7F123456, true, 0x7F123456}, // blended coverage stays
    };
    for (const Case& c : cases) {
        KeSurface one(1, 1);
        one.SetPixel(0, c.pixel);
        // The rule is tried on one pixel and then on a whole surface, so both routes must agree.
        one.KeyPixel(0, kKey, c.zeroKey);
        EXPECT_EQ(At(one, 0, 0), c.expected) << std::hex << c.pixel;
        KeSurface all(3, 2);
        all.Fill(c.pixel);
        all.ApplyColorKey(kKey, c.zeroKey);
        // Measured against the expected colour as background, so an empty set means that all six
        // pixels have it.
        EXPECT_EQ(Changed(all, c.expected), std::set<Point>{}) << std::hex << c.pixel;
    }
}

TEST(KeSurface, FillAndWholeSurfaceOperations)
{
    // The width is odd, so the middle column has no partner in its row: mirroring leaves it,
    // whereas turning by 180 degrees swaps it between the rows.
    KeSurface s = Numbered(3, 2);
    s.MirrorHorizontally();
    EXPECT_EQ(At(s, 0, 0), Tag(2, 0));
    EXPECT_EQ(At(s, 2, 1), Tag(0, 1));
    // Numbered afresh, since the tags were moved by the mirroring.
    s = Numbered(3, 2);
    s.Rotate180();
    EXPECT_EQ(At(s, 0, 0), Tag(2, 1));
    EXPECT_EQ(At(s, 1, 0), Tag(1, 1));
    EXPECT_EQ(At(s, 2, 1), Tag(0, 0));

    // All pixels but the first match. 0x40112233 keeps its 0x40 and takes the low 24 bits of the
    // new colour, giving 0x40AABBCC; neither argument's alpha byte has a say.
    s.Fill(0x40112233);
    s.SetPixel(0, 0x00445566);
    s.ReplaceColor(0x99112233, 0x77AABBCC); // the low 24 bits match; alpha bytes stay
    EXPECT_EQ(At(s, 1, 0), 0x40AABBCCu);
    EXPECT_EQ(At(s, 0, 0), 0x00445566u);
    s.Fill(0);
    EXPECT_EQ(Changed(s, 0), std::set<Point>{});
}

TEST(KeSurface, ExternalBufferOperationsStayInsideTheWindow)
{
    // A 2 x 2 window onto a 4 x 3 buffer: the columns right of it and the row
    // below it belong to someone else.
    std::vector<uint32_t> buffer(4 * 3, 0x00000009);
    KeSurface s(1, 1);
    // A null buffer must leave the surface as it was, with its own 1 x 1 pixels.
    s.SetExternalBuffer(nullptr, 9, 9, 9, nullptr); // ignored
    EXPECT_EQ(s.Width(), 1);
    // Width and height are 2, but rows lie 4 pixels apart. An operation that treats the pixels as
    // one run of 4 would overwrite the two columns to the right.
    s.SetExternalBuffer(buffer.data(), 2, 2, 4, s.Format());
    EXPECT_EQ(s.Pixels(), buffer.data());
    EXPECT_EQ(s.Pitch(), 4);
    s.Fill(0x00000002);
    s.ApplyColorKey(kKey, true);
    s.MultiplyAll(1.0f);
    s.ReplaceColor(0x00000002, 0x00000003);
    s.MirrorHorizontally();
    s.Rotate180();
    s.GreyscaleRect(-1, -1, -1, -1);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const bool inside = i % 4 < 2 && i / 4 < 2;
        // The value inside is the result of the whole chain: 2 becomes opaque, loses its alpha
        // byte in the multiplication, is replaced by 3, stays put under mirroring and turning as
        // all pixels are alike, and is greyed to (0 + 0 + 3) / 3 = 1 per channel.
        EXPECT_EQ(buffer[i], inside ? 0x00010101u : 0x00000009u) << i;
    }
}

TEST(KeSurface, GreyscaleRectCoversItsRectangle)
{
    struct Case {
        int32_t x, y, w, h;
        std::set<Point> greyed;
    };
    // Sizes of 0 or less reach to the edge of the surface. In the fourth row the end is -2 + 3 = 1
    // and is not included, so column 0 alone is greyed.
    const Case cases[] = {
        {-1, -1, -1, -1, Block(0, 0, 3, 2)}, // the whole surface
        {1, 1, 2, 1, Block(1, 1, 2, 1)},
        {2, 0, 0, 1, Block(2, 0, 3, 0)},  // no width: to the right edge
        {-2, 0, 3, 1, Block(0, 0, 0, 0)}, // the end counts from x, not from 0
        {3, 2, 5, 5, Block(3, 2, 3, 2)},
        {4, 0, 2, 2, {}},   // starting at the right edge: nothing
        {9, 9, -1, -1, {}}, // beyond it: nothing
        {0, 3, -1, -1, {}}, // at the bottom edge: nothing
    };
    for (const Case& c : cases) {
        KeSurface s(4, 3);
        s.Fill(0x10306090);
        s.GreyscaleRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(Changed(s, 0x10306090), c.greyed) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        for (const Point& p : c.greyed) {
            EXPECT_EQ(At(s, p.first, p.second), 0x10606060u); // (0x30 + 0x60 + 0x90) / 3, alpha kept
        }
    }
    // The key has to be passed over: greyed like a colour it would become (255 + 0 + 255) / 3 =
    // 170 per channel and no longer be transparent.
    KeSurface keyed(2, 1);
    keyed.Fill(kKey);
    keyed.GreyscaleRect(-1, -1, -1, -1);
    EXPECT_EQ(Changed(keyed, kKey), std::set<Point>{});
}

TEST(KeSurface, RectCoverage)
{
    struct Case {
        int32_t x, y, w, h;
        bool filled;
        std::set<Point> drawn;
    };
    std::set<Point> outline = Block(1, 1, 3, 3);
    outline.erase({2, 2});
    // A negative size makes the shape run back from its start: x 20 with width -10 covers 10 to
    // 19. In the third row the columns -3 to 1 and the rows -3 to 0 are cut to two pixels of row
    // 0.
    const Case cases[] = {
        {20, 0, -10, 2, true, Block(10, 0, 19, 1)}, // negative width is flipped
        {2, 5, 3, -2, true, Block(2, 3, 4, 4)},     // and negative height
        {-3, -3, 5, 4, true, Block(0, 0, 1, 0)},    // clipped on the top left
        {28, 6, 10, 10, true, Block(28, 6, 29, 7)}, // and on the bottom right
        {1, 1, 3, 3, false, outline},               // the border of 3 x 3: 8 pixels
        {5, 0, 0, 4, true, {}},
    };
    for (const Case& c : cases) {
        KeSurface s(30, 8);
        s.Fill(0);
        // The flag before the alpha is false, so parts outside are clipped; with true the same
        // call would halt the program.
        s.Rect(c.x, c.y, c.w, c.h, kRed, c.filled, false, 1.0f);
        EXPECT_EQ(Changed(s, 0), c.drawn) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    KeSurface square(4, 4);
    square.Fill(0);
    square.Square(1, 1, 2, kRed, true, true, 0.5f);
    EXPECT_EQ(Changed(square, 0), Block(1, 1, 2, 2));
    // Half of 255 over black is 127.5, cut to 0x7F.
    EXPECT_EQ(At(square, 1, 1), 0x007F0000u);
}

TEST(KeSurface, LinesPlotBothEndpointsAndDropWhatFallsOutside)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        std::set<Point> drawn;
    };
    // The first two rows are one line in both directions and plot different pixels. At x = 1 the
    // exact height is 0.5 and at x = 3 it is 1.5; such ties stay on the row nearer the start, so
    // the direction is part of the result.
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
        {1, 3, 1, 0, Block(1, 0, 1, 3)},
        {3, 3, 3, 3, {{3, 3}}},
        {-2, 1, 2, 1, Block(0, 1, 2, 1)},       // the part outside is dropped
        {5, 0, 8, 3, {{5, 0}, {6, 1}, {7, 2}}}, // (8, 3) lies outside an 8-wide surface
    };
    for (const Case& c : cases) {
        KeSurface s(8, 4);
        s.Fill(0);
        s.Line(c.x0, c.y0, c.x1, c.y1, kWhite, false, 1.0f, 1.0f);
        EXPECT_EQ(Changed(s, 0), c.drawn) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
    KeSurface s(8, 4);
    s.Fill(0x00FF8040);
    s.Line(0, 0, 3, 0, kWhite, true, 0.5f, 1.0f); // multiplies instead of drawing
    EXPECT_EQ(At(s, 3, 0), 0x007F4020u);
    EXPECT_EQ(At(s, 4, 0), 0x00FF8040u);
    s.Line(0, 4, 8, 4, kWhite, true, 1.0f, 1.0f); // ends on the height and width: accepted, not drawn
    EXPECT_EQ(Changed(s, 0x00FF8040), Block(0, 0, 3, 0));
}

TEST(KeSurface, MultiplyRectDarkensTheClippedRectangle)
{
    KeSurface s(6, 4);
    s.Fill(0x00FF8040);
    // Five by five from (4, 2) leaves columns 4 and 5 and rows 2 and 3 of the 6 x 4 surface.
    s.MultiplyRect(4, 2, 5, 5, 0.5f, false);
    s.MultiplyRect(0, 0, -2, 2, 0.5f, false); // negative sizes: nothing
    EXPECT_EQ(Changed(s, 0x00FF8040), Block(4, 2, 5, 3));
    EXPECT_EQ(At(s, 5, 3), 0x007F4020u);
}

TEST(KeSurfaceDeathTest, HaltingPrimitivesStopOutsideTheSurface)
{
    KeSurface s(10, 10);
    const std::string caption =
        "Halt: Plotting outside of buffer: App halted when trying to plot outside of buffer in ";
    // The calls that must be accepted run in the test process itself, so a halt in one of them
    // would end the whole run and not just this test.
    s.Rect(0, 0, 10, 10, kRed, true, true, 1.0f); // the whole surface: fine
    s.Rect(0, 0, 10, 10, kRed, false, true, 1.0f);
    s.Line(0, 0, 10, 10, kRed, true, 1.0f, 1.0f); // ends on the width and height: fine
    s.MultiplyRect(0, 0, 10, 10, 0.5f, true);
    // 1 + 10 is 11, one past the width.
    EXPECT_EXIT(s.Rect(1, 0, 10, 1, kRed, true, true, 1.0f), testing::ExitedWithCode(1),
                caption + "\\(KeSurface::Rect\\)");
    // The negative width puts the left edge at 5 - 6 = -1, so the check has to look at the flipped
    // rectangle.
    EXPECT_EXIT(s.Rect(5, 5, -6, 2, kRed, false, true, 1.0f), testing::ExitedWithCode(1),
                caption + "\\(KeSurface::Rect\\)");
    // A line may end on 10, equal to the width, though no pixel lies there; 11 and -1 are refused.
    EXPECT_EXIT(s.Line(0, 0, 11, 3, kRed, true, 1.0f, 1.0f), testing::ExitedWithCode(1),
                caption + "\\(KeSurface::Line\\)");
    EXPECT_EXIT(s.Line(-1, 0, 3, 3, kRed, true, 1.0f, 1.0f), testing::ExitedWithCode(1),
                caption + "\\(KeSurface::Line\\)");
    EXPECT_EXIT(s.MultiplyRect(0, 9, 1, 2, 0.5f, true), testing::ExitedWithCode(1),
                caption + "\\(KeSurface::MultiplyRect\\)");
}

TEST(KeSurface, BlitSkipsTheKeyExceptForTheSameSizeCopy)
{
    KeSurface source(2, 2);
    source.Fill(kRed);
    source.SetPixel(1, kKey);
    KeSurface target(2, 2);
    target.Fill(kWhite);
    // Same size, at the origin, nothing multiplied or blended: this case copies every word, so the
    // key replaces the white below it.
    target.Blit(source, 0, 0, true, kKey, 1.0f, 1.0f, false); // whole copy, key included
    EXPECT_EQ(At(target, 1, 0), kKey);

    target.Fill(kWhite);
    // An opacity just short of 1.0 leaves the plain copy, and the key is skipped again. White
    // moves 0.99 of the way to red: green and blue are 255 * 0.01 = 2.55, stored as 2.
    target.Blit(source, 0, 0, true, kKey, 1.0f, 0.99f, false);
    EXPECT_EQ(At(target, 1, 0), kWhite);
    EXPECT_EQ(At(target, 0, 0), 0x00FF0202u); // blended 0.99 towards red

    target.Fill(kWhite);
    target.Blit(source, 0, 0, true, kKey, 0.5f, 1.0f, false); // multiplied, opaque
    EXPECT_EQ(At(target, 0, 0), 0x007F0000u);
    EXPECT_EQ(At(target, 1, 0), kWhite);
}

TEST(KeSurface, BlitsPlaceAndClipTheSource)
{
    const KeSurface source = Numbered(4, 3);
    struct Case {
        int32_t x, y;
        bool centreX;
        Point firstTarget, firstSource; // where the top left of what shows lands, and what it is
        size_t shown;
    };
    // At (-2, -1) two columns and one row of the 4 x 3 source fall away, leaving 2 x 2 = 4 pixels
    // that begin with source pixel (2, 1). At (6, 3) only the last pixel of the 7 x 4 target is
    // reached. The last two cases lie just past the right edge and just above the top.
    const Case cases[] = {
        {1, 1, false, {1, 1}, {0, 0}, 12}, {-2, -1, false, {0, 0}, {2, 1}, 4},
        {6, 3, false, {6, 3}, {0, 0}, 1},  {3, 0, true, {1, 0}, {0, 0}, 12}, // centred: x - 4 / 2
        {7, 0, false, {0, 0}, {0, 0}, 0},  {0, -3, false, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        KeSurface viaBlit(7, 4), viaKeyed(7, 4), viaClipped(7, 4);
        viaBlit.Fill(0);
        viaKeyed.Fill(0);
        viaClipped.Fill(0);
        // Blended at a half, which keeps the tags different from the background but changes their
        // colours. That is why this result is only counted, while the other two are also compared
        // with the source.
        viaBlit.Blit(source, c.x, c.y, false, kKey, 1.0f, 0.5f, c.centreX);
        // These two have no centring of their own, so half the source's width of 4 is taken off by
        // hand.
        const int32_t x = c.centreX ? c.x - 2 : c.x;
        viaKeyed.BlitKeyed(source, x, c.y, false, kKey);
        viaClipped.BlitClipped(source, x, c.y);
        EXPECT_EQ(Changed(viaBlit, 0).size(), c.shown) << c.x << "," << c.y;
        EXPECT_EQ(Changed(viaKeyed, 0).size(), c.shown) << c.x << "," << c.y;
        EXPECT_EQ(Changed(viaClipped, 0).size(), c.shown) << c.x << "," << c.y;
        if (c.shown > 0) {
            const uint32_t expected = At(source, c.firstSource.first, c.firstSource.second);
            EXPECT_EQ(At(viaKeyed, c.firstTarget.first, c.firstTarget.second), expected);
            EXPECT_EQ(At(viaClipped, c.firstTarget.first, c.firstTarget.second), expected);
        }
    }
}

TEST(KeSurface, KeyedAndClippedBlitsDifferOnTheKey)
{
    KeSurface source(3, 1);
    source.Fill(kRed);
    source.SetPixel(1, kKey);
    KeSurface keyed(5, 1), clipped(5, 1);
    keyed.Fill(kWhite);
    clipped.Fill(kWhite);
    // Drawn from x = 1, the source's middle pixel, the key, lands on target pixel 2. There the
    // white shows through after the keyed blit and is overwritten by the clipped one.
    keyed.BlitKeyed(source, 1, 0, true, kKey);
    clipped.BlitClipped(source, 1, 0);
    EXPECT_EQ(At(keyed, 2, 0), kWhite);
    EXPECT_EQ(At(clipped, 2, 0), kKey);
    EXPECT_EQ(At(keyed, 1, 0), kRed);
}

TEST(KeSurface, CopiesBetweenSurfaces)
{
    const KeSurface source = Numbered(3, 2);
    KeSurface whole(3, 2);
    whole.CopyFrom(source);
    EXPECT_EQ(Changed(whole, 0).size(), 6u);
    EXPECT_EQ(At(whole, 2, 1), At(source, 2, 1));

    KeSurface raw(3, 2);
    raw.Fill(0);
    // The words run on from row 0 into row 1: three fill the first row and the fourth is (0, 1).
    raw.CopyRaw(source, 4); // the first four words, wherever they lie
    EXPECT_EQ(At(raw, 0, 1), At(source, 0, 1));
    EXPECT_EQ(At(raw, 1, 1), 0u);

    std::vector<uint32_t> buffer(5 * 2, 0);
    KeSurface window(1, 1);
    window.SetExternalBuffer(buffer.data(), 3, 2, 5, window.Format());
    window.CopyFrom(source);
    // Row 1, column 2 of the window at a pitch of 5. Index 3 lies right of the window in row 0 and
    // would hold a tag if the copy had not stepped by the pitch.
    EXPECT_EQ(buffer[5 + 2], At(source, 2, 1));
    EXPECT_EQ(buffer[3], 0u);
}

TEST(KeSurfaceDeathTest, MisusedCopiesAndCheckedBlitsFailAnAssertion)
{
    const KeSurface source(4, 4);
    KeSurface target(3, 4);
    // Widths of 4 and 3 do not match, which CopyFrom insists on.
    EXPECT_DEATH(target.CopyFrom(source), "Assertion failed");
    // The target has 3 x 4 = 12 pixels, one fewer than asked for. In the next call the target's 25
    // would do, but the source has just 16, so both sides are checked.
    EXPECT_DEATH(target.CopyRaw(source, 13), "Assertion failed");
    EXPECT_DEATH(KeSurface(5, 5).CopyRaw(source, 17), "Assertion failed");
    // With true as the fourth argument the source must fit entirely; with false, as in the placing
    // test, it would be clipped. In the call below 2 + 2 = 4 exceeds the width of 3.
    EXPECT_DEATH(target.BlitKeyed(source, 0, 0, true, kKey), "Assertion failed");
    EXPECT_DEATH(target.Blit(KeSurface(2, 2), 2, 0, true, kKey, 1.0f, 1.0f, false), "Assertion failed");
}

TEST(KeSurface, MoveHandsOverThePixels)
{
    KeSurface first(2, 2);
    first.Fill(kRed);
    // Taken before the move, to show that the same memory changes hands and is not copied. The
    // emptied source keeps no pointer to it, so the memory has one owner.
    const uint32_t* pixels = first.Pixels();
    KeSurface second(std::move(first));
    EXPECT_EQ(second.Pixels(), pixels);
    EXPECT_EQ(first.Pixels(), nullptr);
    EXPECT_EQ(first.Width(), 0);
    second.Free();
    EXPECT_EQ(second.Pixels(), nullptr);
    EXPECT_EQ(second.PixelCount(), 0);
}

TEST(ScaleColor, ScalesClampsAndKeepsAlpha)
{
    // 0x80 * 2 is 256 and is held at 255 instead of running into the channel above. A factor below
    // 0 or not a number gives black, and the alpha byte is kept in each case.
    EXPECT_EQ(ScaleColor(0x12FF8000, 2.0f), 0x12FFFF00u);
    EXPECT_EQ(ScaleColor(0x34FF8040, 0.5f), 0x347F4020u);
    EXPECT_EQ(ScaleColor(0x56FF8040, -1.0f), 0x56000000u);
    EXPECT_EQ(ScaleColor(0x00FF8040, NAN), 0x00000000u);
}

TEST(KeSurface, DrawTextPlacesTheLabelOnItsBackground)
{
    constexpr uint32_t kBlue = 0x000000FF;
    // "AB" at size 2: 2 cells of 9 pixels with 1 between = 19 x 9.
    KeSurface s(100, 100);
    s.Fill(0);
    s.DrawText(kWhite, 50, 50, {.size = 2, .centreX = true, .centreY = true, .background = kBlue}, "AB");
    EXPECT_EQ(Changed(s, 0), Block(40, 45, 58, 53)); // (50 - 9.5, 50 - 4.5), truncated
    EXPECT_EQ(At(s, 40, 45), kBlue);                 // the A's top begins 2 pixels in
    EXPECT_EQ(At(s, 42, 45), kWhite);
    s.Fill(0);
    // Right-aligned text ends just before x: 19 pixels wide, it covers columns 31 to 49.
    s.DrawText(kWhite, 50, 10, {.size = 2, .rightAlign = true, .background = kKey}, "AB"); // no background
    const std::set<Point> drawn = Changed(s, 0);
    ASSERT_FALSE(drawn.empty());
    // Points sort by x first, so the first and last of the set give the leftmost and rightmost
    // column drawn.
    EXPECT_EQ(drawn.begin()->first, 31);
    EXPECT_EQ(drawn.rbegin()->first, 49);
    for (const Point& p : drawn) {
        EXPECT_EQ(At(s, p.first, p.second), kWhite);
    }
}

TEST(KeSurface, NoTextureWithoutAnOpenGLContext)
{
    // GL never gives out 0 as a texture name, so it can stand for "no texture".
    EXPECT_EQ(KeSurface(4, 4).CreateGLTexture(KeTextureFilter::Nearest), 0u);
}

TEST(KeSurface, TextureHoldsThePixelsWithTheirFilters)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    // Has to be set before glewInit, which in turn needs the context just made current; it makes
    // GLEW load functions the driver does not list as extensions.
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);

    KeSurface s(2, 1);
    s.SetPixel(0, 0xFF112233);
    s.SetPixel(1, 0x7F445566);
    const GLuint nearest = s.CreateGLTexture(KeTextureFilter::Nearest);
    ASSERT_NE(nearest, 0u);
    uint32_t uploaded[2] = {};
    // Reads whatever texture is bound, so it relies on CreateGLTexture leaving the new one bound.
    // On a little-endian machine BGRA bytes form the same 0xAARRGGBB words the surface holds.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, uploaded);
    EXPECT_EQ(uploaded[0], 0xFF112233u);
    EXPECT_EQ(uploaded[1], 0x7F445566u);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    const GLuint mipmapped = s.CreateGLTexture(KeTextureFilter::LinearMipmapLinear);
    // Magnifying uses no mipmaps, so GL has no mipmap filters for it; the plain linear filter is
    // set there and the full one for minifying.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Every level down to 1 x 1 holds the rounded byte averages of the one above.
    KeSurface wide(5, 2);
    // Five by two halves to 2 x 1 and then 1 x 1. Columns 0 and 1 make the first pixel of level 1,
    // columns 2 and 3 the second, and column 4 has no partner and is left out.
    const uint32_t row0[] = {0x00000000, 0x04080C10, 0xFF000000, 0xFF000003, 0x80402010};
    const uint32_t row1[] = {0x00000004, 0x04080C10, 0xFF000000, 0xFF000002, 0x80402010};
    for (int32_t x = 0; x < 5; ++x) {
        wide.SetPixel(x, row0[x]);
        wide.SetPixel(5 + x, row1[x]);
    }
    const GLuint chain = wide.CreateGLTexture(KeTextureFilter::NearestMipmapNearest);
    uint32_t level1[2] = {};
    glGetTexImage(GL_TEXTURE_2D, 1, GL_BGRA, GL_UNSIGNED_BYTE, level1);
    // The blue bytes 0, 16, 4 and 16 average to 9. In the second pixel 0, 3, 0 and 2 give 1.25,
    // rounded to 1.
    EXPECT_EQ(level1[0], 0x02040609u);
    EXPECT_EQ(level1[1], 0xFF000001u);
    uint32_t level2 = 0;
    glGetTexImage(GL_TEXTURE_2D, 2, GL_BGRA, GL_UNSIGNED_BYTE, &level2);
    // The top byte tells rounding from cutting: (0x02 + 0xFF) / 2 is 128.5 and must become 0x81.
    EXPECT_EQ(level2, 0x81020305u);
    GLint maxLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // Level 2 is the last one uploaded. GL's default limit is far higher, so it has to be set to
    // match the chain.
    EXPECT_EQ(maxLevel, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const GLuint names[] = {nearest, mipmapped, chain};
    // Textures are deleted while their context is still current; context, window and video
    // subsystem then go in the reverse order of their making.
    glDeleteTextures(3, names);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
