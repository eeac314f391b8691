/*
 * Parses the texts of race messages from tables of cases. A message splits at its first full stop
 * into a code and a payload, and a position is read from a payload such as the "1.320,128" left
 * over from "4.1.320,128". The two parsers treat overflow differently: a code too large becomes 0,
 * a position number too large refuses the position.
 */
#include "Web/BvRaceMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(BvRaceMessages, AMessageIsItsCodeAndAllAfterTheFirstFullStop)
{
    struct Case {
        std::string text;
        std::optional<int32_t> code; // none: no message
        std::string payload;
    };
    // The code is read leniently: leading blanks and a sign are accepted, reading stops at the
    // first character that is no digit, and no digits at all give 0. Only a missing full stop
    // means no message.
    const Case cases[] = {
        {"4.1.320,128", 4, "1.320,128"},
        {"6.", 6, ""},
        {" \t+7.x", 7, "x"},
        {"-3.", -3, ""},
        {"12ab.c", 12, "c"},
        {"abc.def", 0, "def"},
        {"99999999999.big", 0, "big"},
        {".", 0, ""},
        {"hello", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<BvRaceMessage> message = ParseRaceMessage(c.text);
        // Stops the test on a mismatch, so the code below is read only where both sides have one.
        ASSERT_EQ(message.has_value(), c.code.has_value()) << c.text;
        if (message) {
            EXPECT_EQ(message->code, *c.code) << c.text;
            EXPECT_EQ(message->payload, c.payload) << c.text;
        }
    }
}

TEST(BvRaceMessages, APositionNeedsBothMarksAndNumbersOf32Bits)
{
    struct Case {
        const char* payload;
        bool valid;
        BvRemotePosition position;
    };
    // The numbers may take the full signed 32-bit range, and one step beyond it is refused. Text
    // that is no number counts as 0, as in "1.x,", but both marks must be there.
    const Case cases[] = {
        {"1.320,128", true, {1, 320, 128}},
        {"0.-2147483648,2147483647", true, {0, -2147483648, 2147483647}},
        {"1.x,", true, {1, 0, 0}},
        // x follows the full stop and y the comma, in whichever order they come.
        {"1,20.30", true, {1, 30, 20}},
        {"1.320", false, {}},
        {"1,320", false, {}},
        {"2147483648.1,1", false, {}},
        {"1.99999999999,1", false, {}},
        {"1.1,-2147483649", false, {}},
    };
    for (const Case& c : cases) {
        const std::optional<BvRemotePosition> position = ParseRemotePosition(c.payload);
        ASSERT_EQ(position.has_value(), c.valid) << c.payload;
        if (position) {
            EXPECT_EQ(position->index, c.position.index) << c.payload;
            EXPECT_EQ(position->x, c.position.x) << c.payload;
            EXPECT_EQ(position->y, c.position.y) << c.payload;
        }
    }
}

TEST(BvRaceMessages, GreetingAndReplyAreFixedPrintableTextsWithoutAFullStop)
{
    // Without a full stop neither text can be taken for a coded message by ParseRaceMessage. The
    // range also leaves out the space, 0x20.
    for (const std::string_view text : {kRaceGreeting, kRaceGreetingReply}) {
        for (const char c : text) {
            EXPECT_TRUE(c > 0x20 && c < 0x7F && c != '.') << text;
        }
    }
    EXPECT_EQ(kRaceGreeting.size(), 15u);
    EXPECT_EQ(kRaceGreetingReply.size(), 10u);
}
