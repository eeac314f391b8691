#pragma once

#include <array>
#include <cstdint>

class KeSurface;

// One stroke or filled box of a glyph, on a grid whose unit is size / 2 pixels.
struct KeGlyphPart {
    enum Kind : uint8_t { Stroke, Box };
    // Box sides: size, size + 1, 2 * size + 1, or size / 2 + 1 pixels.
    enum BoxSide : int8_t { SideS, SideS1, Side2S1, SideD };

    Kind kind;
    int8_t a, b; // start point (stroke) or top-left corner (box)
    int8_t c, d; // end point (stroke) or the box's width and height as BoxSide
};

struct KeGlyph {
    uint8_t count;
    std::array<KeGlyphPart, 11> parts;
};

// The built-in font, defined in code: every glyph is a few strokes and boxes
// that scale with the text size. Glyphs span grid x 0..8 and y 0..8; the
// lower-case table, used only in mixed-case mode, reaches from y -1 to 12.
class KeStrokeFont {
public:
    // The glyph drawn for a byte, or null for a blank cell. mixedCase is the
    // mode in force (mixed case asked for and a size of 2 or more).
    static const KeGlyph* Find(uint8_t byte, bool mixedCase);

    // Draws a glyph with its origin at pen (x, y), strokes and boxes halting
    // when they leave the target.
    static void Draw(KeSurface& target, const KeGlyph& glyph, int32_t x, int32_t y, int32_t size, uint32_t colour);
};
