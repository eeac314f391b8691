/*
 * Defines the built-in font as constant tables of strokes and boxes and paints single glyphs from
 * them. Each table is turned into a 256-slot index of pointers, so Find gets from a byte to its
 * glyph by plain array access. Find tries the lower-case index first in mixed-case mode and falls
 * back to the capitals, and Draw scales the glyph's grid points to pixels for the given size.
 * Nothing here moves the pen: spacing, line breaks and bold text are up to the caller.
 */
#include "Text/KeStrokeFont.h"

#include "Screen/Surface/KeSurface.h"

#include <initializer_list>

namespace {

// Builds a stroke from grid point (a, b) to (c, d). L(0, 3, 8, 3) is a level line on grid row 3; a
// grid unit is one pixel at size 2, so it runs from pen x to pen x + 8 there.
constexpr KeGlyphPart L(int a, int b, int c, int d)
{
    // The casts are needed because brace initialisation refuses to narrow an int silently. The
    // grid values in the tables, -1 to 12, fit int8_t with ease.
    return {KeGlyphPart::Stroke, static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c),
            static_cast<int8_t>(d)};
}

// Short names for the box sides, to keep the table rows readable. At size 2 the four give 2, 3, 5
// and 2 pixels in this order, and at size 3 they give 3, 4, 7 and 2; BoxPixels does the sum.
constexpr KeGlyphPart::BoxSide S = KeGlyphPart::SideS;
constexpr KeGlyphPart::BoxSide S1 = KeGlyphPart::SideS1;
constexpr KeGlyphPart::BoxSide S2 = KeGlyphPart::Side2S1;
constexpr KeGlyphPart::BoxSide D = KeGlyphPart::SideD;

// Builds a box whose corner (a, b) is a grid point but whose width and height are side codes, not
// grid units. Reading the last two numbers of a box as a point would be wrong, so whatever handles
// parts has to look at the kind first.
constexpr KeGlyphPart B(int a, int b, KeGlyphPart::BoxSide w, KeGlyphPart::BoxSide h)
{
    return {KeGlyphPart::Box, static_cast<int8_t>(a), static_cast<int8_t>(b), w, h};
}

// Packs a list of parts into the fixed array of a glyph. The tables are constexpr, so this runs
// while compiling, and a glyph with more than 11 parts stops the build instead of writing past the
// array. The digit 8 uses all 11, so a more detailed glyph needs a larger array in KeGlyph.
constexpr KeGlyph G(std::initializer_list<KeGlyphPart> parts)
{
    // The braces zero the count and the unused slots. A zeroed slot would look like a stroke of no
    // length, which is why readers must stop at count.
    KeGlyph glyph{};
    for (const KeGlyphPart& part : parts) {
        // The count doubles as the next free slot, so parts keep the order of the list and are
        // painted in that order.
        glyph.parts[glyph.count++] = part;
    }
    return glyph;
}

// One row of a font table. The glyph is held by value, and the indexes further down point into
// these rows, so the tables have to outlive them.
struct Entry {
    // The character code as an unsigned byte, since it becomes an array position: 0xC9 is slot
    // 201, where a signed char would be negative.
    uint8_t byte;
    KeGlyph glyph;
};

// Used in mixed-case mode only; grid y from -1 to 12.
constexpr Entry kLowerCase[] = {
    {0x21, G({L(4, -1, 4, 4), B(4, 8, D, D)})},                                                // exclamation mark
    {0x3F, G({L(0, -1, 8, -1), L(4, 3, 8, 3), L(8, -1, 8, 3), L(4, 3, 4, 4), B(4, 8, D, D)})}, // question mark
    {0x61, G({L(2, 2, 8, 2), L(0, 5, 8, 5), L(0, 8, 8, 8), L(8, 2, 8, 8), L(0, 5, 0, 8)})},    // a
    {0x62, G({L(0, 3, 8, 3), L(0, 8, 8, 8), L(0, 0, 0, 8), L(8, 3, 8, 8)})},                   // b
    {0x63, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(0, 3, 0, 8)})},                                  // c
    {0x64, G({L(0, 3, 8, 3), L(0, 8, 8, 8), L(0, 3, 0, 8), L(8, 0, 8, 8)})},                   // d
    {0x65, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(0, 5, 8, 5), L(0, 2, 0, 8), L(8, 2, 8, 5)})},    // e
    {0x66, G({L(4, 0, 7, 0), L(1, 4, 5, 4), L(3, 2, 3, 8), L(3, 2, 4, 0)})},                   // f
    {0x67, G({L(0, 3, 8, 3), L(0, 8, 8, 8), L(0, 12, 8, 12), L(0, 3, 0, 8), L(8, 3, 8, 12)})}, // g
    {0x68, G({L(0, 3, 8, 3), L(0, 0, 0, 8), L(8, 3, 8, 8)})},                                  // h
    {0x69, G({L(4, 3, 4, 8), B(4, -1, D, D)})},                                                // i
    {0x6A, G({L(0, 12, 4, 12), L(4, 3, 4, 12), B(4, -1, D, D)})},                              // j
    {0x6B, G({L(0, 0, 0, 8), L(0, 6, 4, 4), L(4, 4, 6, 2), L(4, 4, 8, 8)})},                   // k
    {0x6C, G({L(3, 8, 6, 8), L(3, 0, 3, 8)})},                                                 // l
    {0x6D, G({L(0, 2, 8, 2), L(0, 2, 0, 8), L(4, 2, 4, 8), L(8, 2, 8, 8)})},                   // m
    {0x6E, G({L(0, 2, 8, 2), L(0, 2, 0, 8), L(8, 2, 8, 8)})},                                  // n
    {0x6F, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(0, 2, 0, 8), L(8, 2, 8, 8)})},                   // o
    {0x70, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(0, 2, 0, 12), L(8, 2, 8, 8)})},                  // p
    {0x71, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(0, 2, 0, 8), L(8, 2, 8, 12)})},                  // q
    {0x72, G({L(2, 2, 6, 2), L(0, 2, 0, 8), L(0, 3, 2, 2), L(6, 2, 8, 3)})},                   // r
    {0x73, G({L(0, 2, 8, 2), L(0, 5, 8, 5), L(0, 8, 8, 8), L(0, 2, 0, 5), L(8, 5, 8, 8)})},    // s
    {0x74, G({L(4, 8, 7, 8), L(1, 3, 5, 3), L(3, 6, 3, 0), L(3, 6, 4, 8)})},                   // t
    {0x75, G({L(0, 8, 8, 8), L(0, 2, 0, 8), L(8, 2, 8, 8)})},                                  // u
    {0x76, G({L(0, 2, 4, 8), L(8, 2, 4, 8)})},                                                 // v
    {0x77, G({L(0, 2, 0, 8), L(8, 2, 8, 8), L(4, 6, 0, 8), L(4, 6, 8, 8)})},                   // w
    {0x78, G({L(0, 2, 8, 8), L(8, 2, 0, 8)})},                                                 // x
    {0x79, G({L(0, 2, 4, 8), L(8, 2, 4, 8), L(4, 8, 1, 12)})},                                 // y
    {0x7A, G({L(0, 2, 8, 2), L(0, 8, 8, 8), L(8, 2, 0, 8)})},                                  // z
};

// Shared by the plain E and its three accented forms, so those appear without their accents. It
// must stand before kCapitals, which copies it into four rows. The middle bar stops at grid x 6,
// short of the outer ones at 8.
constexpr KeGlyph kLetterE = G({L(0, 0, 8, 0), L(0, 4, 6, 4), L(0, 8, 8, 8), L(0, 0, 0, 8)});

// Used in every mode; grid y from 0 to 8.
constexpr Entry kCapitals[] = {
    // A tall bar over a dot at the foot, a row apart even in bold text: a
    // wedge of strokes there read as a triangle. The dot's odd row keeps it
    // off the bar at every size.
    {0x21, G({B(4, 0, S1, S2), B(4, 7, S1, D)})},                            // exclamation mark
    {0x23, G({L(2, 0, 2, 8), L(6, 0, 6, 8), L(0, 2, 8, 2), L(0, 6, 8, 6)})}, // number sign
    {0x26, G({L(2, 0, 6, 0), L(2, 0, 2, 4), L(6, 0, 6, 6), L(0, 4, 8, 4), L(0, 4, 0, 8), L(0, 8, 4, 8), L(4, 8, 8, 4),
              L(6, 6, 8, 8)})},                                              // ampersand
    {0x27, G({L(4, 0, 4, 2)})},                                              // apostrophe
    {0x28, G({L(0, 2, 0, 6), L(0, 2, 2, 0), L(0, 6, 2, 8)})},                // left parenthesis
    {0x29, G({L(8, 2, 8, 6), L(8, 2, 6, 0), L(8, 6, 6, 8)})},                // right parenthesis
    {0x2A, G({L(0, 0, 8, 8), L(4, 0, 4, 8), L(8, 0, 0, 8), L(0, 4, 8, 4)})}, // asterisk
    {0x2B, G({L(2, 4, 6, 4), L(4, 2, 4, 6)})},                               // plus
    // A raised dot with a tail down to the line, never the full stop's lone dot.
    {0x2C, G({B(4, 4, S1, S1), L(6, 6, 4, 8), L(4, 6, 2, 8)})}, // comma
    {0x2D, G({L(2, 4, 6, 4)})},                                 // hyphen
    {0x2E, G({B(4, 6, S1, S1)})},                               // full stop
    {0x2F, G({L(8, 0, 0, 8)})},                                 // slash
    // Cut corners and a slash inside them, so that it is neither O nor a box.
    {0x30, G({L(2, 0, 6, 0), L(6, 0, 8, 2), L(8, 2, 8, 6), L(8, 6, 6, 8), L(6, 8, 2, 8), L(2, 8, 0, 6), L(0, 6, 0, 2),
              L(0, 2, 2, 0), L(6, 2, 2, 6)})},                               // 0
    {0x31, G({L(2, 2, 4, 0), L(4, 0, 4, 8), L(2, 8, 6, 8)})},                // 1
    {0x32, G({L(0, 0, 6, 0), L(6, 0, 8, 2), L(8, 2, 0, 8), L(0, 8, 8, 8)})}, // 2
    {0x33,
     G({L(0, 0, 6, 0), L(6, 0, 8, 2), L(8, 2, 6, 4), L(6, 4, 8, 6), L(8, 6, 6, 8), L(6, 8, 0, 8), L(4, 4, 6, 4)})}, // 3
    {0x34, G({L(0, 0, 0, 4), L(0, 4, 8, 4), L(6, 2, 6, 8)})},                                                       // 4
    {0x35, G({L(0, 0, 8, 0), L(0, 0, 0, 4), L(0, 4, 8, 4), L(8, 4, 8, 8), L(8, 8, 0, 8)})},                         // 5
    {0x36, G({L(0, 0, 8, 0), L(0, 0, 0, 8), L(0, 4, 8, 4), L(8, 4, 8, 8), L(8, 8, 0, 8)})},                         // 6
    {0x37, G({L(0, 0, 8, 0), L(8, 0, 0, 8)})},                                                                      // 7
    {0x38, G({L(2, 4, 0, 6), L(0, 6, 2, 8), L(2, 8, 6, 8), L(2, 4, 6, 4), L(2, 4, 0, 2), L(2, 0, 6, 0), L(0, 2, 2, 0),
              L(6, 4, 8, 2), L(8, 2, 6, 0), L(6, 4, 8, 6), L(8, 6, 6, 8)})},                // 8
    {0x39, G({L(0, 0, 8, 0), L(0, 0, 0, 4), L(0, 4, 8, 4), L(8, 0, 8, 8), L(8, 8, 0, 8)})}, // 9
    {0x3A, G({B(4, 0, S1, S1), B(4, 6, S1, S1)})},                                          // colon
    {0x3B, G({B(4, 0, S1, S1), B(4, 6, S1, S1), L(2, 8, 4, 8)})},                           // semicolon
    {0x3F, G({L(2, 0, 8, 0), L(8, 0, 8, 4), L(8, 4, 4, 4), B(4, 6, S1, S1)})},              // question mark
    // A small box inside the big one, which stays open at the bottom right
    // as the sign is written: neither an e nor an O.
    {0x40, G({L(0, 0, 8, 0), L(0, 0, 0, 8), L(0, 8, 6, 8), L(8, 0, 8, 6), L(4, 2, 8, 2), L(4, 2, 4, 6),
              L(4, 6, 8, 6)})},                                                                            // at sign
    {0x41, G({L(2, 0, 6, 0), L(0, 4, 8, 4), L(0, 2, 0, 8), L(8, 2, 8, 8), L(2, 0, 0, 2), L(6, 0, 8, 2)})}, // A
    {0x42, G({L(0, 0, 4, 0), L(0, 0, 0, 8), L(0, 4, 6, 4), L(4, 0, 6, 2), L(6, 2, 4, 4), L(6, 4, 8, 6), L(0, 8, 6, 8),
              L(8, 6, 6, 8)})},                                                                            // B
    {0x43, G({L(0, 0, 0, 8), L(0, 0, 8, 0), L(0, 8, 8, 8)})},                                              // C
    {0x44, G({L(0, 0, 0, 8), L(0, 0, 6, 0), L(8, 2, 8, 6), L(0, 8, 6, 8), L(6, 0, 8, 2), L(6, 8, 8, 6)})}, // D
    {0x45, kLetterE},                                                                                      // E
    {0xC8, kLetterE},                                                                                      // E grave
    {0xC9, kLetterE},                                                                                      // E acute
    {0xCA, kLetterE},                                                                       // E circumflex
    {0x46, G({L(0, 0, 8, 0), L(0, 4, 6, 4), L(0, 0, 0, 8)})},                               // F
    {0x47, G({L(0, 0, 8, 0), L(0, 0, 0, 8), L(0, 8, 8, 8), L(8, 4, 8, 8), L(8, 4, 4, 4)})}, // G
    {0x48, G({L(0, 4, 8, 4), L(0, 0, 0, 8), L(8, 0, 8, 8)})},                               // H
    {0x49, G({L(4, 0, 4, 8), L(0, 0, 8, 0), L(0, 8, 8, 8)})},                               // I
    {0x4A, G({L(4, 0, 8, 0), L(8, 0, 8, 8), L(0, 8, 8, 8), L(0, 6, 0, 8)})},                // J
    {0x4B, G({L(0, 0, 0, 8), L(0, 4, 8, 0), L(2, 4, 8, 8)})},                               // K
    {0x4C, G({L(0, 0, 0, 8), L(0, 8, 8, 8)})},                                              // L
    {0x4D, G({L(0, 0, 0, 8), L(0, 0, 4, 4), L(4, 4, 8, 0), L(8, 0, 8, 8)})},                // M
    {0x4E, G({L(0, 0, 0, 8), L(0, 0, 8, 8), L(8, 0, 8, 8)})},                               // N
    {0x4F, G({L(0, 0, 0, 8), L(0, 0, 8, 0), L(8, 0, 8, 8), L(0, 8, 8, 8)})},                // O
    {0x50, G({L(0, 0, 8, 0), L(0, 0, 0, 8), L(8, 0, 8, 4), L(0, 4, 8, 4)})},                // P
    {0x51, G({L(0, 0, 0, 8), L(0, 0, 8, 0), L(8, 0, 8, 6), L(0, 8, 6, 8), L(6, 6, 8, 8), L(8, 6, 6, 8)})}, // Q
    {0x52, G({L(6, 0, 8, 2), L(8, 2, 6, 4), L(0, 0, 6, 0), L(0, 4, 6, 4), L(0, 0, 0, 8), L(6, 4, 8, 8)})}, // R
    {0x53, G({L(0, 0, 8, 0), L(0, 4, 8, 4), L(0, 8, 8, 8), L(0, 0, 0, 4), L(8, 4, 8, 8)})},                // S
    {0x54, G({L(0, 0, 8, 0), L(4, 0, 4, 8)})},                                                             // T
    {0x55, G({L(0, 0, 0, 8), L(8, 0, 8, 8), L(0, 8, 8, 8)})},                                              // U
    {0x56, G({L(0, 0, 4, 8), L(8, 0, 4, 8)})},                                                             // V
    {0x57, G({L(0, 0, 0, 8), L(0, 8, 4, 4), L(4, 4, 8, 8), L(8, 0, 8, 8)})},                               // W
    {0x58, G({L(0, 0, 8, 8), L(8, 0, 0, 8)})},                                                             // X
    {0x59, G({L(0, 0, 4, 4), L(8, 0, 4, 4), L(4, 4, 4, 8)})},                                              // Y
    {0x5A, G({L(0, 0, 8, 0), L(8, 0, 0, 8), L(0, 8, 8, 8)})},                                              // Z
    {0x5B, G({L(0, 0, 0, 8), L(0, 0, 4, 0), L(0, 8, 4, 8)})}, // left bracket
    {0x5C, G({L(0, 0, 8, 8)})},                               // backslash
    {0x5D, G({L(8, 0, 6, 0), L(8, 0, 8, 8), L(8, 8, 6, 8)})}, // right bracket
    {0x5F, G({L(0, 8, 8, 8)})},                               // underscore
    {0x86, G({L(0, 4, 4, 0), L(4, 0, 8, 4), L(4, 0, 4, 8)})}, // up arrow
    {0x9B, G({L(4, 0, 8, 4), L(0, 4, 8, 4), L(8, 4, 4, 8)})}, // right arrow
    {0xC0, G({L(4, 0, 6, 2), L(2, 2, 6, 2), L(0, 4, 8, 4), L(0, 4, 0, 8), L(8, 4, 8, 8), L(2, 2, 0, 4),
              L(6, 2, 8, 4)})}, // A grave
    {0xC1, G({L(4, 2, 6, 0), L(2, 2, 6, 2), L(0, 4, 8, 4), L(0, 4, 0, 8), L(8, 4, 8, 8), L(2, 2, 0, 4),
              L(6, 2, 8, 4)})}, // A acute
    {0xC5, G({B(4, 0, S, S), L(2, 2, 6, 2), L(0, 4, 8, 4), L(0, 4, 0, 8), L(8, 4, 8, 8), L(2, 2, 0, 4),
              L(6, 2, 8, 4)})},                                                             // A ring
    {0xC6, G({L(0, 8, 2, 0), L(2, 0, 4, 8), L(4, 8, 8, 8), L(2, 4, 8, 4), L(2, 0, 8, 0)})}, // AE
    {0xCE, G({L(2, 2, 4, 0), L(6, 2, 4, 0), L(4, 4, 4, 8)})},                               // I circumflex
    {0xD8, G({L(2, 0, 2, 8), L(2, 0, 6, 0), L(6, 0, 6, 8), L(2, 8, 6, 8), L(8, 0, 0, 8)})}, // O stroke
};

using GlyphIndex = std::array<const KeGlyph*, 256>;

// Turns a table into a lookup by byte. The array comes in by reference, which lets the compiler
// deduce its length and keeps the stored pointers aimed at the table itself. Rows may stand in any
// order; if a byte were listed twice, the later row would win.
template <size_t N>
GlyphIndex MakeIndex(const Entry (&entries)[N])
{
    // The empty braces set all 256 slots to null, and a slot that stays null means that the byte
    // has no glyph in this table.
    GlyphIndex index{};
    // The loop variable has to be a reference: with a copy, the address taken below would be that
    // of a temporary row gone after each turn.
    for (const Entry& entry : entries) {
        index[entry.byte] = &entry.glyph;
    }
    return index;
}

// Besides a to z this index holds its own exclamation and question marks, drawn for the taller
// mixed-case cell. Its other slots are null and send Find on to the capitals.
const GlyphIndex kLowerCaseIndex = MakeIndex(kLowerCase);
const GlyphIndex kCapitalsIndex = MakeIndex(kCapitals);

// Turns a side code into pixels. The extra pixel in size + 1 and 2 * size + 1 makes a box cover
// both of its end points: at size 2, grid columns 4 and 6 lie 2 pixels apart, and a box reaching
// from one to the other is 3 pixels wide.
int32_t BoxPixels(int8_t side, int32_t size)
{
    switch (side) {
    case KeGlyphPart::SideS: return size;
    case KeGlyphPart::SideS1: return size + 1;
    case KeGlyphPart::Side2S1: return 2 * size + 1;
    // Reached by SideD. The half is truncated before the 1 is added, so sizes 2 and 3 both give 2
    // pixels, and size 1 still gives 1.
    default: return size / 2 + 1;
    }
}

} // namespace

// Looks a byte up for the mode in force; null tells the caller to draw nothing but says nothing
// about moving on. The capitals table has no rows for a to z, so without mixed case a lower-case
// letter comes back null, and text has to be put in upper case beforehand to be seen.
const KeGlyph* KeStrokeFont::Find(uint8_t byte, bool mixedCase)
{
    // The bounds are the first and last byte of the lower-case table. Inside them many slots are
    // empty: a full stop (0x2E) has no row there, fails the null test and gets its glyph from the
    // capitals.
    if (mixedCase && byte >= 0x21 && byte <= 0x7A && kLowerCaseIndex[byte] != nullptr) {
        return kLowerCaseIndex[byte];
    }
    // No range check is needed, as a uint8_t cannot pass the last of the 256 slots. A space is in
    // neither table, so it ends here as null.
    return kCapitalsIndex[byte];
}

// Paints the parts in table order, all in one colour. The pen is grid point (0, 0), not the top of
// the cell: mixed-case glyphs reach above it and well below the capitals' foot, and the caller has
// to leave room for that.
void KeStrokeFont::Draw(KeSurface& target, const KeGlyph& glyph, int32_t x, int32_t y, int32_t size, uint32_t colour)
{
    // Grid point (a, b) is pixel (x + a * size / 2, y + b * size / 2), truncated as a whole.
    const auto px = [x, size](int8_t a) { return (2 * x + a * size) / 2; };
    // Adding the pen before halving matters for rows above it. With y 10, size 3 and b -1 this
    // gives (20 - 3) / 2 = 8, while halving the offset alone would round -1.5 to -1 and give 9.
    const auto py = [y, size](int8_t b) { return (2 * y + b * size) / 2; };
    // Stops at count, because the slots after it hold zeros and not parts.
    for (uint8_t i = 0; i < glyph.count; ++i) {
        const KeGlyphPart& part = glyph.parts[i];
        if (part.kind == KeGlyphPart::Stroke) {
            target.Line(px(part.a), py(part.b), px(part.c), py(part.d), colour, true, 1.0f, 1.0f);
        } else {
            // Only the corner goes through the grid; the sides come from their codes. The full
            // stop, B(4, 6, S1, S1), at size 2 with the pen at (0, 0) has its corner at (4, 6) and
            // is 3 pixels square, so it ends on row 8, level with the foot of the capitals.
            target.Rect(px(part.a), py(part.b), BoxPixels(part.c, size), BoxPixels(part.d, size), colour, true, true,
                        1.0f);
        }
    }
}
