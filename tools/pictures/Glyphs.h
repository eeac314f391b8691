#pragma once
// Pixel-art stamping: a 5 × 7 capital font (contact-sheet labels, the logo's
// letters), a 3 × 5 digit font for the smallest labels, and small bitmaps
// written as rows of characters with a colour legend (the editor's icons).

#include "Canvas.h"
#include "Mask.h"

#include <map>
#include <string>
#include <vector>

namespace pictures {

// The lit cells of one 5 × 7 glyph (or 3 × 5 in the small font); unknown
// characters are blank.
std::vector<std::string> Glyph(char c, bool small = false);

// Width in pixels of text stamped at scale, one blank column between letters.
int TextWidth(const std::string& text, int scale, bool small = false);

// The cells of the text as a mask, each lit cell a scale × scale square.
Mask TextMask(int width, int height, const std::string& text, int x, int y, int scale, bool small = false);

void StampText(Canvas& canvas, const std::string& text, int x, int y, int scale, Rgb colour, bool small = false);

// Draws rows of legend characters at (x, y), each cell scale × scale pixels;
// characters missing from the legend (such as '.') are left untouched.
void StampBitmap(Canvas& canvas, const std::vector<std::string>& rows, int x, int y, int scale,
                 const std::map<char, Rgb>& legend);

// The cells of a bitmap that are not '.', as a mask.
Mask BitmapMask(int width, int height, const std::vector<std::string>& rows, int x, int y, int scale);

} // namespace pictures
