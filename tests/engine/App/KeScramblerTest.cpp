/*
 * Checks the text and packet encoders and their decoders against fixed vectors, against shapes
 * that leave room for changing fillers, and by round trips over swept texts. Encode and Decode
 * hide which pair is in use, so one loop can cover both copies. Levels 2 to 4 transform the text,
 * while the other levels tested return it as it is. Exact output can be compared only at level 2,
 * since levels 3 and 4 mix in fillers that may differ from call to call.
 */
#include "App/KeScrambler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
enum class Copy { Text, Packet };

// Use it with levels 2 to 4 only: other levels leave count unwritten, so the -1 would remain and
// the check against the result's size would fail.
std::string Encode(Copy copy, int32_t level, const std::string& text)
{
    int32_t count = -1;
    const std::string result =
        copy == Copy::Text ? ScrambleText(level, count, text) : EncryptPayload(level, count, text);
    EXPECT_EQ(count, static_cast<int32_t>(result.size()));
    return result;
}

std::string Decode(Copy copy, int32_t level, const std::string& text)
{
    // The two decoders take their arguments in opposite order.
    return copy == Copy::Text ? DescrambleText(level, text) : DecryptPayload(text, level);
}

std::string Bytes(unsigned first, unsigned last)
{
    std::string bytes;
    // The counter is wider than a byte, so a last value of 0xFF ends the loop; a byte counter
    // would wrap to 0 and never stop.
    for (unsigned b = first; b <= last; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// Texts of every length up to four ramp periods (the period is 28), each
// starting at every letter of the alphabet, so each byte meets every offset.
std::vector<std::string> SweepTexts(const std::string& alphabet)
{
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 4 * 28 + 3; ++length) {
        // Below length 30 each start is used, from there on each seventh. For the 224 bytes from
        // 0x20 to 0xFF that makes 30 * 224 + 86 * 32 = 9472 texts.
        for (size_t start = 0; start < alphabet.size(); start += (length < 30 ? 1 : 7)) {
            std::string text;
            for (size_t i = 0; i < length; ++i) {
                text.push_back(alphabet[(start + i) % alphabet.size()]);
            }
            texts.push_back(text);
        }
    }
    return texts;
}

bool IsFiller(char c)
{
    return c >= '0' && c <= 'z';
}

// Golden vectors of the stored form, worked out from the algorithm's
// definition with the fillers 'Q', '7', 'k' in turn. Data files and packets
// already written depend on every byte here.
struct Golden {
    Copy copy;
    int32_t level;
    std::string plain;
    std::string scrambled;
};

// At level 2 the bytes of "Blinkvale" move by +1, -2, +3, -4 and so on: B becomes C, l becomes j,
// i becomes l. Level 3 adds a filler after the first byte of each three, giving CQjl for the first
// group. Level 4 then reorders each four bytes as third, first, fourth, second, so CQjl becomes
// jClQ. A result below 0x20 is stored 224 higher: the space moved by -8 gives 24, kept as 0xf8.
const std::vector<Golden>& GoldenVectors()
{
    // Some literals are split after a hex escape, because a following digit or letter from a to f
    // would be read as part of that escape.
    static const std::vector<Golden> vectors = {
        {Copy::Text, 2, "Blinkvale", "Cjljpphdn"},
        {Copy::Text, 3, "Blinkvale", "CQjlj7pphkdn"},
        {Copy::Text, 4, "Blinkvale", "jClQpjp7dhnk"},
        {Copy::Packet, 4, "Blinkvale", "jClQpjp7dhnk"},
        {Copy::Text, 2, "12.ping ~~~~~~~~", "201lnhn\xf8\x87t\x89r\x8bp\x8br"},
        {Copy::Packet, 2, "12.ping ~~~~~~~~", "201lnhn\xf8\x89t\x8br\x8dp\x8dr"},
        {Copy::Text, 4, "12.ping ~~~~~~~~",
         "021Qnlh7\xf8n\x87k\x89trQp\x8b\x8b"
         "7kr"},
        {Copy::Packet, 4, "12.ping ~~~~~~~~",
         "021Qnlh7\xf8n\x89k\x8btrQp\x8d\x8d"
         "7kr"},
        {Copy::Text, 2, "  !\xff\xc0\xc9\xd8\xe6\xff", "!\xfe$\xfb\xc5\xc3\xdf\xde("},
        {Copy::Text, 4, "  !\xff\xc0\xc9\xd8\xe6\xff",
         "\xfe!$Q\xc5\xfb\xc3"
         "7\xde\xdf(k"},
        {Copy::Text, 2, "The quick brown fox jumps over the lazy dog 0123456789",
         "Ufh\xfcvop[t\xf6mf|i{\xf4qe\x81\xf8qorlv\xfepvfp#pm_'djp\x84\xf4qat\xf4;';+;/;3;7"},
        {Copy::Text, 4, "The quick brown fox jumps over the lazy dog 0123456789",
         "fUhQv\xfco7[ptkm\xf6"
         "fQi|{7q\xf4"
         "ek\xf8\x81qQrol7\xfevpkfvpQp#m7'_dkpj\x84Qq\xf4"
         "a7\xf4t;k;'+Q/;;7;37k"},
    };
    return vectors;
}

// The encoder's output with each filler it drew shown as \x01.
struct Shape {
    // The marker \x01 cannot be confused with real output, which holds no byte below 0x20.
    Copy copy;
    int32_t level;
    std::string plain;
    std::string shape;
};
} // namespace

TEST(KeScrambler, DecodesTheGoldenVectors)
{
    for (const Golden& g : GoldenVectors()) {
        EXPECT_EQ(Decode(g.copy, g.level, g.scrambled), g.plain) << "level " << g.level << ": " << g.plain;
        // Level 2 draws no fillers, so its output is the same each time. Higher levels are checked
        // by decoding alone, which must drop the fillers whatever they are.
        if (g.level == 2) {
            EXPECT_EQ(Encode(g.copy, g.level, g.plain), g.scrambled) << g.plain;
        }
    }
}

TEST(KeScrambler, EncodesToTheGoldenShapeWithFillersInTheirRange)
{
    const Shape shapes[] = {
        {Copy::Text, 3, "x", "y\x01"},
        {Copy::Text, 4, "x", "\x01y"},
        {Copy::Text, 3, "Blinkvale",
         "C\x01jlj\x01pph\x01"
         "dn"},
        {Copy::Text, 4, "Blinkvale",
         "jCl\x01pjp\x01"
         "dhn\x01"},
        {Copy::Packet, 4, "12.ping ~~~~~~~~", "021\x01nlh\x01\xf8n\x89\x01\x8btr\x01p\x8d\x8d\x01\x01r"},
    };
    for (const Shape& s : shapes) {
        const std::string encoded = Encode(s.copy, s.level, s.plain);
        // The sizes must agree before the loop, which uses one index for both strings.
        ASSERT_EQ(encoded.size(), s.shape.size()) << s.plain;
        for (size_t i = 0; i < encoded.size(); ++i) {
            if (s.shape[i] == '\x01') {
                EXPECT_TRUE(IsFiller(encoded[i])) << s.plain << " at " << i;
            } else {
                EXPECT_EQ(encoded[i], s.shape[i]) << s.plain << " at " << i;
            }
        }
    }
}

TEST(KeScrambler, OtherLevelsAndEmptyTextsPassUnchanged)
{
    const std::string text = "Ab ~\x01\xe9";
    for (const int32_t level : {-1, 0, 1, 5, 99}) {
        // An arbitrary start value that shows whether an encoder writes count; at these levels it
        // must stay 77.
        int32_t count = 77;
        EXPECT_EQ(ScrambleText(level, count, text), text);
        EXPECT_EQ(EncryptPayload(level, count, text), text);
        EXPECT_EQ(count, 77) << "count written at level " << level;
        EXPECT_EQ(DescrambleText(level, text), text);
        EXPECT_EQ(DecryptPayload(text, level), text);
    }
    for (const int32_t level : {2, 3, 4}) {
        for (const Copy copy : {Copy::Text, Copy::Packet}) {
            // Encode also checks the count, so an empty text at levels 2 to 4 must set it to 0 and
            // draw no filler.
            EXPECT_EQ(Encode(copy, level, ""), "");
            EXPECT_EQ(Decode(copy, level, ""), "");
        }
    }
}

TEST(KeScrambler, TextCopyRoundTripsEveryByteFromSpaceUp)
{
    // Printable ASCII and all of Latin-1, which covers every letter the font draws.
    const std::vector<std::string> texts = SweepTexts(Bytes(0x20, 0xFF));
    for (const int32_t level : {2, 3, 4}) {
        for (const std::string& text : texts) {
            const std::string encoded = Encode(Copy::Text, level, text);
            ASSERT_EQ(Decode(Copy::Text, level, encoded), text) << "level " << level << ", length " << text.size();
        }
    }
}

TEST(KeScrambler, PacketCopyRoundTripsPrintableAscii)
{
    // The packet copy is held to a narrower range than the text copy. In the vectors it stores '~'
    // moved by +9 as 0x89 where the text copy has 0x87, a byte packets must not hold.
    const std::vector<std::string> texts = SweepTexts(Bytes(0x20, 0x7E));
    for (const int32_t level : {2, 3, 4}) {
        for (const std::string& text : texts) {
            const std::string encoded = Encode(Copy::Packet, level, text);
            ASSERT_EQ(Decode(Copy::Packet, level, encoded), text) << "level " << level << ", length " << text.size();
        }
    }
}

TEST(KeScrambler, OutputHoldsNoControlByteAndPacketsNoEndByteWhateverTheInput)
{
    // Control bytes are included here, so only the output's range is checked and not the way back.
    const std::vector<std::string> texts = SweepTexts(Bytes(0x00, 0xFF));
    for (const int32_t level : {2, 3, 4}) {
        for (const std::string& text : texts) {
            for (const Copy copy : {Copy::Text, Copy::Packet}) {
                for (const char c : Encode(copy, level, text)) {
                    // The cast matters where char is signed: 0xf8 would compare as a negative
                    // number and fail.
                    ASSERT_GE(static_cast<unsigned char>(c), 0x20u) << "level " << level;
                    if (copy == Copy::Packet) {
                        ASSERT_NE(static_cast<unsigned char>(c), 0x87u) << "level " << level;
                    }
                }
            }
        }
    }
}
