#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kInk = 0x00FFFFFF;

KeTextStyle Style(int32_t size, int32_t weight, int32_t maxWidth, int32_t maxHeight, bool mixedCase)
{
    KeTextStyle style;
    style.Size(size);
    style.Weight(weight);
    style.LetterSpacing(1);
    style.LineHeight(1);
    style.MaxWidth(maxWidth);
    style.MaxHeight(maxHeight);
    style.MixedCase(mixedCase);
    style.Colour(kInk);
    return style;
}

std::vector<uint32_t> PixelsOf(const KeSurface& s)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < s.Height(); ++y) {
        for (int32_t x = 0; x < s.Width(); ++x) {
            pixels.push_back(s.Pixels()[s.Pitch() * y + x]);
        }
    }
    return pixels;
}

bool Inked(const KeSurface& s, int32_t x, int32_t y)
{
    return s.Pixels()[s.Pitch() * y + x] == kInk;
}

size_t InkCount(const KeSurface& s)
{
    size_t count = 0;
    for (const uint32_t p : PixelsOf(s)) {
        count += p == kInk ? 1 : 0;
    }
    return count;
}

} // namespace

// Size 2, weight 1, spacing 1, line height 1 unless stated: cells of 9 pixels,
// an advance of 10, lines of 9 (19 in mixed case); a maximum width of 50 holds 6.
TEST(KeText, LayoutTable)
{
    struct Case {
        const char* text;
        int32_t maxWidth, maxHeight;
        bool mixedCase;
        const char* laidOut; // the text after any cut
        std::vector<int32_t> breaks;
        int32_t charactersPerLine, width, height;
    };
    const Case cases[] = {
        {"", 0, 0, false, "", {}, 0, 0, 9},
        {"", 50, 0, true, "", {}, 0, 0, 17},
        {"NO WRAP AT ALL HERE", 0, 0, false, "NO WRAP AT ALL HERE", {}, 19, 189, 9},
        {"SHORT", 50, 0, false, "SHORT", {}, 5, 49, 9},
        {"HELLO WORLD", 50, 0, false, "HELLO WORLD", {5}, 6, 59, 19},
        {"HELLO WORLD", 50, 0, true, "HELLO WORLD", {5}, 6, 59, 35},
        // A word longer than a line is cut hard.
        {"AB CDEFGHIJKL", 50, 0, false, "AB CDEFGHIJKL", {2, 8}, 6, 59, 29},
        {"ABCDEFGHIJKLMN", 50, 0, false, "ABCDEFGHIJKLMN", {5, 11}, 6, 59, 29},
        // A space right after a break starts the next line.
        {"ABCDEF GHI", 50, 0, false, "ABCDEF GHI", {5}, 6, 59, 19},
        // Room for one line of 9 + 1: the text is cut to one line.
        {"HELLO WORLD", 50, 10, false, "HELLO ", {}, 6, 59, 9},
        {"ABCDEFGHIJKLMN", 50, 29, false, "ABCDEFGHIJKL", {5}, 6, 59, 19},
        // Less than one line's height does not limit.
        {"ABCDEFGHIJKLMN", 50, 5, false, "ABCDEFGHIJKLMN", {5, 11}, 6, 59, 29},
        // A width of one pixel still holds one character per line.
        {"ABC", 1, 0, false, "ABC", {0, 1}, 1, 9, 29},
    };
    for (const Case& c : cases) {
        const KeTextStyle style = Style(2, 1, c.maxWidth, c.maxHeight, c.mixedCase);
        const KeText text = KeText::FromStyle(&style, false, c.text);
        EXPECT_EQ(text.Text(), c.laidOut) << c.text;
        EXPECT_EQ(text.LineBreaks(), c.breaks) << c.text;
        EXPECT_EQ(text.LineCount(), static_cast<int32_t>(c.breaks.size()) + 1) << c.text;
        EXPECT_EQ(text.CharactersPerLine(), c.charactersPerLine) << c.text;
        EXPECT_EQ(text.Width(), c.width) << c.text;
        EXPECT_EQ(text.Height(), c.height) << c.text;
    }
}

TEST(KeText, CellHeightAndGlyphOriginFollowTheCaseMode)
{
    struct Case {
        int32_t size, weight;
        bool mixedCase;
        int32_t cellHeight, topRow; // the top row of the T's bar
    };
    const Case cases[] = {
        {1, 1, true, 5, 0}, // size 1 ignores mixed case
        {2, 1, false, 9, 0},
        {2, 1, true, 17, 4}, // mixed case: origin 2 x size below the top
        {3, 2, true, 26, 6},
    };
    for (const Case& c : cases) {
        const KeText text(kInk, {.size = c.size, .weight = c.weight, .mixedCase = c.mixedCase}, "T");
        EXPECT_EQ(text.GlyphHeight(), c.cellHeight) << c.size;
        EXPECT_EQ(text.Height(), c.cellHeight) << c.size;
        EXPECT_TRUE(Inked(text, 0, c.topRow)) << c.size;
        EXPECT_FALSE(c.topRow > 0 && Inked(text, 0, c.topRow - 1)) << c.size;
    }
}

TEST(KeText, GlyphsLandOnTheirGridPoints)
{
    // Size 2 capitals: the full stop is a filled 3 x 3 box at (4, 6).
    const KeText stop(kInk, {.size = 2}, ".");
    EXPECT_EQ(InkCount(stop), 9u);
    EXPECT_TRUE(Inked(stop, 4, 6));
    EXPECT_TRUE(Inked(stop, 6, 8));
    // 0,4 -> 8,4 is row 4 from 0 to 8.
    const KeText h(kInk, {.size = 2}, "H");
    for (int32_t x = 0; x <= 8; ++x) {
        EXPECT_TRUE(Inked(h, x, 4)) << x;
    }
    // Size 3 mixed case: the dot of i is a 2 x 2 box at grid (4, -1), that is
    // pixel (6, 6 - 2); its stem starts at grid y 3, that is 4 pixels down.
    const KeText i(kInk, {.size = 3, .mixedCase = true}, "i");
    EXPECT_TRUE(Inked(i, 6, 4) && Inked(i, 7, 4) && Inked(i, 6, 5) && Inked(i, 7, 5));
    EXPECT_FALSE(Inked(i, 8, 4) || Inked(i, 6, 3) || Inked(i, 6, 6));
    EXPECT_TRUE(Inked(i, 6, 10) && Inked(i, 6, 18));
    EXPECT_FALSE(Inked(i, 6, 19));
}

TEST(KeText, WeightShiftsEveryStroke)
{
    // A hyphen at size 2 is row 4 from 2 to 6; weight 3 repeats it shifted by 0..2.
    const KeText thin(kInk, {.size = 2}, "-");
    const KeText bold(kInk, {.size = 2, .weight = 3}, "-");
    EXPECT_EQ(InkCount(thin), 5u);
    EXPECT_EQ(bold.Width(), 11);
    EXPECT_EQ(InkCount(bold), 7u * 3u);
    EXPECT_TRUE(Inked(bold, 2, 4) && Inked(bold, 8, 6));
    EXPECT_FALSE(Inked(bold, 9, 6) || Inked(bold, 2, 7));
}

TEST(KeText, BlankCellsTakeTheirWidthAndDrawNothing)
{
    const KeText lower(kInk, {.size = 2}, "ab \"$%");
    EXPECT_EQ(lower.Width(), 59);
    EXPECT_EQ(InkCount(lower), 0u);
    const KeText upper(kInk, {.size = 2, .upperCase = true}, "ab");
    EXPECT_EQ(upper.Text(), "AB");
    EXPECT_GT(InkCount(upper), 0u);
    // Size 1 never uses the lower-case table, even with mixed case on.
    EXPECT_EQ(InkCount(KeText(kInk, {.mixedCase = true}, "abc")), 0u);
}

TEST(KeText, AccentedCapitalsShareTheirLettersGlyph)
{
    EXPECT_EQ(PixelsOf(KeText(kInk, {.size = 2}, "\xC9\xC8\xCA")), PixelsOf(KeText(kInk, {.size = 2}, "EEE")));
    EXPECT_NE(PixelsOf(KeText(kInk, {.size = 2}, "\x86")), PixelsOf(KeText(kInk, {.size = 2}, "\x9B")));
}

TEST(KeText, PasswordMaskDrawsXWithTheSameLayout)
{
    const KeTextStyle style = Style(2, 1, 50, 0, true);
    KeText secret = KeText::FromStyle(&style, false, "pass word1");
    const std::vector<int32_t> breaks = secret.LineBreaks();
    secret.SetPasswordMask(true);
    secret.Render();
    const KeText crosses = KeText::FromStyle(&style, false, "XXXXXXXXXX");
    EXPECT_EQ(secret.LineBreaks(), breaks);
    EXPECT_EQ(secret.Text(), "pass word1");
    EXPECT_EQ(secret.Width(), crosses.Width());
    ASSERT_EQ(secret.Height(), crosses.Height());
    // The breaks differ (the plain text has a space), so compare the first line.
    KeText firstLine = KeText::FromStyle(&style, false, "XXXXX");
    const std::vector<uint32_t> masked = PixelsOf(secret);
    const std::vector<uint32_t> expected = PixelsOf(firstLine);
    for (int32_t y = 0; y < firstLine.Height(); ++y) {
        for (int32_t x = 0; x < firstLine.Width(); ++x) {
            EXPECT_EQ(masked[static_cast<size_t>(y * secret.Width() + x)],
                      expected[static_cast<size_t>(y * firstLine.Width() + x)]);
        }
    }
}

TEST(KeText, ToUpperChangesOnlyAsciiLetters)
{
    KeText text(kInk, {}, "");
    text.SetText("abc xyz \xE9\xE8 09!", true);
    EXPECT_EQ(text.Text(), "ABC XYZ \xE9\xE8 09!");
}

TEST(KeText, ApplyStyleTakesEveryParameter)
{
    KeText text(0, {.mixedCase = true}, "HELLO WORLD");
    EXPECT_EQ(text.LineCount(), 1);
    KeTextStyle style = Style(2, 1, 50, 0, true);
    style.Colour(0x00123456);
    text.ApplyStyle(&style);
    EXPECT_TRUE(text.IsStyled());
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_EQ(text.Style().Colour(), 0x00123456u);
    EXPECT_TRUE(text.Style().MixedCase());
    const KeTextStyle small = Style(1, 1, 0, 0, true);
    text.ApplyStyle(&small);
    EXPECT_FALSE(text.Style().MixedCase()); // mixed case needs size 2
    EXPECT_EQ(text.LineCount(), 1);
}

TEST(KeText, MovedTextKeepsItsImageWhenTheOldObjectGoes)
{
    const KeTextStyle style = Style(2, 1, 50, 0, true);
    auto original = std::make_unique<KeText>(KeText::FromStyle(&style, false, "HELLO WORLD"));
    const std::vector<uint32_t> before = PixelsOf(*original);
    KeText moved(std::move(*original));
    EXPECT_EQ(original->Pixels(), nullptr);
    original.reset();
    EXPECT_EQ(PixelsOf(moved), before);
    EXPECT_EQ(moved.Text(), "HELLO WORLD");
    EXPECT_EQ(moved.LineBreaks(), std::vector<int32_t>{5});
}
