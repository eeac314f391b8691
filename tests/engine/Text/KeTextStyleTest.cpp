/*
 * Pins down the values a text style accepts: the first test reads the defaults and sets values at
 * the edges of the ranges, the second steps just outside them and expects the program to halt with
 * a message naming the setting.
 */
#include "Text/KeTextStyle.h"

#include <gtest/gtest.h>

#include <functional>

TEST(KeTextStyle, DefaultsAndInRangeValues)
{
    KeTextStyle style;
    EXPECT_EQ(style.Size(), 1);
    EXPECT_EQ(style.Weight(), 1);
    EXPECT_EQ(style.LetterSpacing(), 1);
    EXPECT_EQ(style.LineHeight(), 1);
    EXPECT_EQ(style.MaxWidth(), 0);
    EXPECT_EQ(style.MaxHeight(), 0);
    EXPECT_TRUE(style.MixedCase());
    // 100 is the largest value accepted here and by weight and line height; the maximum width
    // takes far more. Zero is valid for letter spacing but not for size or weight.
    style.Size(100);
    style.Weight(100);
    style.LetterSpacing(0);
    style.LineHeight(100);
    style.MaxWidth(100000);
    style.MaxHeight(0);
    EXPECT_EQ(style.Size(), 100);
    EXPECT_EQ(style.Weight(), 100);
    EXPECT_EQ(style.LetterSpacing(), 0);
    EXPECT_EQ(style.LineHeight(), 100);
    EXPECT_EQ(style.MaxWidth(), 100000);
}

TEST(KeTextStyleDeathTest, OutOfRangeValuesHalt)
{
    struct Case {
        // The message is a regular expression searched for in the error output, so literal
        // parentheses are escaped and a case may give just the start of the text.
        std::function<void(KeTextStyle&)> set;
        const char* message;
    };
    const Case cases[] = {
        {[](KeTextStyle& s) { s.Size(0); },
         "Halt: Text size too small: App halted when loading text. Size is too small. \\(KeTextStyle::Size\\)"},
        {[](KeTextStyle& s) { s.Size(101); },
         "Halt: Text size too large: App halted when loading text. Size is too large. \\(KeTextStyle::Size\\)"},
        {[](KeTextStyle& s) { s.Weight(0); },
         "Halt: Text Weight too small: App halted when loading text. Weight is too small. \\(KeTextStyle::Weight\\)"},
        {[](KeTextStyle& s) { s.Weight(101); }, "Halt: Text Weight too large: .* Weight is too large."},
        {[](KeTextStyle& s) { s.LetterSpacing(-1); },
         "Halt: Text letter spacing too small: App halted when loading text. Letter spacing is too small. "
         "\\(KeTextStyle::LetterSpacing\\)"},
        {[](KeTextStyle& s) { s.LetterSpacing(101); }, "Halt: Text letter spacing too large"},
        {[](KeTextStyle& s) { s.LineHeight(-1); },
         "Halt: Text line height too small: App halted when loading text. Line height is too small. "
         "\\(KeTextStyle::LineHeight\\)"},
        {[](KeTextStyle& s) { s.LineHeight(101); }, "Halt: Text line height too large"},
        {[](KeTextStyle& s) { s.MaxWidth(-1); },
         "Halt: Text maximum width too small: App halted when loading text. Maximum width is too small. "
         "\\(KeTextStyle::MaxWidth\\)"},
        {[](KeTextStyle& s) { s.MaxHeight(-1); },
         "Halt: Text maximum height too small: App halted when loading text. Maximum height is too small. "
         "\\(KeTextStyle::MaxHeight\\)"},
    };
    for (const Case& c : cases) {
        KeTextStyle style;
        // The setter runs in a child process, so its exit with code 1 does not end the test
        // program. A setter that returns normally fails the case.
        EXPECT_EXIT(c.set(style), testing::ExitedWithCode(1), c.message);
    }
}
