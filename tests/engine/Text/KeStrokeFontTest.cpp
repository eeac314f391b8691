/*
 * Checks the stroke font by drawing its glyphs on small surfaces filled with the key colour and
 * looking at which pixels changed. One test walks all 256 byte values through sizes, weights and
 * both case modes, against a hand-written set of drawable bytes. Another compares the pointers
 * Find returns in the two modes, and the last measures how far look-alike glyphs differ and writes
 * a sheet for viewing. Boldness is made by the tests themselves, which repeat Draw at shifted
 * origins.
 */
#include "Text/KeStrokeFont.h"

#include "Screen/Surface/KeSurface.h"
#include "game/Environment/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kInk = 0x00FFFFFF;

// The bytes that have a glyph, written out independently of the tables.
std::set<int> DrawnBytes(bool mixedCase)
{
    std::set<int> bytes = {0x21, 0x23, 0x3F, 0x40, 0x5B, 0x5C, 0x5D, 0x5F, 0x86, 0x9B,
                           0xC0, 0xC1, 0xC5, 0xC6, 0xC8, 0xC9, 0xCA, 0xCE, 0xD8};
    for (int b = 0x26; b <= 0x3B; ++b) { // & ' ( ) * + , - . / 0..9 : ;
        bytes.insert(b);
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        bytes.insert(b);
    }
    // Without mixed case the lower-case letters have no glyph, so they are expected to be missing
    // rather than shown as capitals.
    if (mixedCase) {
        for (int b = 'a'; b <= 'z'; ++b) {
            bytes.insert(b);
        }
    }
    return bytes;
}

} // namespace

// Every glyph, bold or not, stays inside its character cell, and exactly the
// bytes without a glyph draw nothing. A typo in a table fails here rather
// than halting the game when the text is drawn.
TEST(KeStrokeFont, EveryGlyphStaysInsideItsCell)
{
    // Room around the cell, so that a stroke leaving it by up to 8 pixels still lands on the
    // surface and is reported with its position.
    constexpr int32_t kMargin = 8;
    for (const bool mixedCase : {false, true}) {
        for (int32_t size = 1; size <= 4; ++size) {
            // Size 1 has no mixed-case form, so its second pass repeats the capitals.
            const bool mixed = mixedCase && size >= 2;
            const std::set<int> drawn = DrawnBytes(mixed);
            for (int32_t weight = 1; weight <= 4; ++weight) {
                // A glyph spans 4 x size + 1 pixels and each further weight adds one: size 2,
                // weight 1 gives 9 x 9. Mixed case adds 4 x size to the height, here 17.
                const int32_t cellWidth = 4 * size + weight;
                const int32_t cellHeight = cellWidth + (mixed ? 4 * size : 0);
                for (int byte = 0; byte < 256; ++byte) {
                    const std::string where = "byte " + std::to_string(byte) + " size " + std::to_string(size) +
                                              " weight " + std::to_string(weight) + (mixed ? " mixed" : " capitals");
                    const KeGlyph* glyph = KeStrokeFont::Find(static_cast<uint8_t>(byte), mixed);
                    // Fails both ways: for a listed byte without a glyph and for a glyph the list
                    // does not know.
                    ASSERT_EQ(glyph != nullptr, drawn.count(byte) == 1) << where;
                    if (glyph == nullptr) {
                        continue;
                    }
                    KeSurface s(cellWidth + 2 * kMargin, cellHeight + 2 * kMargin);
                    s.Fill(KeSurface::KeyColor);
                    for (int32_t dy = 0; dy < weight; ++dy) {
                        for (int32_t dx = 0; dx < weight; ++dx) {
                            // In mixed case the origin sits 2 x size below the cell's top. That
                            // leaves equal room above and below the capitals' square, for strokes
                            // with negative grid rows and for descenders.
                            KeStrokeFont::Draw(s, *glyph, kMargin + dx, kMargin + dy + (mixed ? 2 * size : 0), size,
                                               kInk);
                        }
                    }
                    int inked = 0;
                    for (int32_t y = 0; y < s.Height(); ++y) {
                        for (int32_t x = 0; x < s.Width(); ++x) {
                            if (s.Pixels()[s.Pitch() * y + x] == KeSurface::KeyColor) {
                                continue;
                            }
                            ++inked;
                            ASSERT_TRUE(x >= kMargin && x < kMargin + cellWidth && y >= kMargin &&
                                        y < kMargin + cellHeight)
                                << where << " at " << x - kMargin << "," << y - kMargin;
                        }
                    }
                    // A glyph that exists but draws nothing would pass the bounds check above, so
                    // it is caught here.
                    ASSERT_GT(inked, 0) << where;
                }
            }
        }
    }
}

TEST(KeStrokeFont, MixedCaseFallsBackToTheCapitals)
{
    // These two marks have their own mixed-case glyphs; the capitals and digits below must yield
    // the very same glyph object in both modes.
    EXPECT_NE(KeStrokeFont::Find('!', true), KeStrokeFont::Find('!', false));
    EXPECT_NE(KeStrokeFont::Find('?', true), KeStrokeFont::Find('?', false));
    EXPECT_EQ(KeStrokeFont::Find('X', true), KeStrokeFont::Find('X', false));
    EXPECT_EQ(KeStrokeFont::Find('7', true), KeStrokeFont::Find('7', false));
    EXPECT_EQ(KeStrokeFont::Find('a', false), nullptr);
}

namespace {

// The cells a glyph inks at a size, two pixels bold, as a set of offsets.
std::set<int32_t> InkOf(char c, int32_t size)
{
    constexpr int32_t kWeight = 2;
    const int32_t cell = 4 * size + kWeight;
    KeSurface s(cell, cell);
    s.Fill(KeSurface::KeyColor);
    for (int32_t dy = 0; dy < kWeight; ++dy) {
        for (int32_t dx = 0; dx < kWeight; ++dx) {
            // The result of Find is dereferenced unchecked, so only characters with a glyph in the
            // capitals table may be passed.
            KeStrokeFont::Draw(s, *KeStrokeFont::Find(static_cast<uint8_t>(c), false), dx, dy, size, kInk);
        }
    }
    std::set<int32_t> ink;
    for (int32_t i = 0; i < cell * cell; ++i) {
        // The offset counts row by row within the cell, not by the surface's pitch: at size 2 the
        // cell is 10 wide, so offset 23 is row 2, column 3.
        if (s.Pixels()[s.Pitch() * (i / cell) + i % cell] != KeSurface::KeyColor) {
            ink.insert(i);
        }
    }
    return ink;
}

} // namespace

// Glyphs a player took for others at the sizes the game draws: each differs
// from its look-alike in a good share of its strokes. The sheet of them is in
// build/TextFrames/.
TEST(KeStrokeFont, GlyphsOnceTakenForOthersDifferFromThem)
{
    const std::pair<char, char> lookAlikes[] = {{',', '.'}, {'!', 'V'}, {'0', 'O'}, {'0', 'D'},
                                                {'@', 'E'}, {'@', 'G'}, {'@', 'O'}};
    for (const int32_t size : {2, 3, 4}) {
        for (const auto& [glyph, other] : lookAlikes) {
            const std::set<int32_t> a = InkOf(glyph, size);
            const std::set<int32_t> b = InkOf(other, size);
            std::set<int32_t> apart;
            std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(apart, apart.end()));
            // The pixels inked by just one of the two must come to at least a quarter of the
            // larger glyph: if that has 40, at least 10 must differ.
            EXPECT_GE(apart.size() * 4, std::max(a.size(), b.size()))
                << glyph << " and " << other << " at size " << size;
        }
    }
    KeSurface sheet(420, 120);
    sheet.Fill(0x202020);
    const std::string line = "0.000, WELL DONE! A@B.CO 10:00 ?!";
    for (int32_t size = 2; size <= 4; ++size) {
        // The rows start at y 4, 40 and 76, one for each size. Nothing is asserted about the
        // sheet.
        sheet.DrawText(0xFFFFFF, 4, 4 + 36 * (size - 2), {.size = size, .weight = 2, .letterSpacing = 1}, line);
    }
    rendertest::WritePng(sheet, std::string(BLINKVALE_DATA_DIR) + "/../TextFrames/LookAlikes.png");
}
