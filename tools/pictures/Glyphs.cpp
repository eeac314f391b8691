/*
 * Turns text and character bitmaps into pixels by two routes: StampText and StampBitmap colour a
 * canvas directly, while TextMask and BitmapMask produce a mask that can be shaped further before
 * painting. Both text routes fetch each character's rows from Glyph, which picks one of two
 * built-in fonts, and then hand them to the matching bitmap function. Characters advance by the
 * glyph width plus one blank column, times the scale. The widths 5 and 3 are written out in
 * several functions, so a font of another size means changing them together.
 */
#include "Glyphs.h"

#include <cctype>

namespace pictures {

namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Each entry has seven rows of five characters, '#' for lit and '.' for blank; the spacing of text
// relies on that size. Letters are stored as capitals only, because Glyph converts to upper case
// before it looks here.
const std::map<char, std::vector<std::string>>& LargeFont()
{
    static const std::map<char, std::vector<std::string>> font = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
        {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    };
    return font;
}

// Holds just the digits and a lower-case 'x', enough for labels such as 16x16, in five rows of
// three characters. Anything else comes out blank in this font.
const std::map<char, std::vector<std::string>>& SmallFont()
{
    static const std::map<char, std::vector<std::string>> font = {
        {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
        {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
        {'x', {"...", "#.#", ".#.", "#.#", "..."}},
    };
    return font;
}

} // namespace

// Returns a copy of the rows, so callers may change them without harming the font.
std::vector<std::string> Glyph(char c, bool small)
{
    const auto& font = small ? SmallFont() : LargeFont();
    // Only the large font folds case: 'a' finds 'A' there, while in the small font 'x' has to stay
    // as it is to be found. The cast to unsigned char is needed because toupper is undefined for
    // negative values, which a plain char can hold.
    const auto found = font.find(small ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (found != font.end()) {
        return found->second;
    }
    // The blank has the full size of a glyph, so an unknown character takes up its normal place.
    // Spaces end up here too, as neither font has an entry for them.
    return std::vector<std::string>(small ? 5 : 7, std::string(small ? 3 : 5, '.'));
}

// Counts a blank column after each character and takes the last one off again: three large
// characters at scale 2 give (3 × 6 - 1) × 2 = 34 pixels.
int TextWidth(const std::string& text, int scale, bool small)
{
    // Without this, the formula would give minus one column for empty text.
    if (text.empty()) {
        return 0;
    }
    const int glyph = small ? 3 : 5;
    return (static_cast<int>(text.size()) * (glyph + 1) - 1) * scale;
}

// Here width and height are the size of the whole mask, while x and y place the top left corner of
// the first character in it. Text that runs past the mask is cut off, and there is no line
// wrapping.
Mask TextMask(int width, int height, const std::string& text, int x, int y, int scale, bool small)
{
    Mask mask(width, height);
    const int advance = ((small ? 3 : 5) + 1) * scale;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each character gets a mask of the full size, because Add pairs up pixels by index and
        // needs both masks to have the same dimensions.
        mask.Add(BitmapMask(width, height, Glyph(text[i], small), x + static_cast<int>(i) * advance, y, scale));
    }
    return mask;
}

// The legend knows only '#', so the blank cells keep what the canvas already shows. Positions
// match those of TextMask for the same arguments.
void StampText(Canvas& canvas, const std::string& text, int x, int y, int scale, Rgb colour, bool small)
{
    const std::map<char, Rgb> ink = {{'#', colour}};
    const int advance = ((small ? 3 : 5) + 1) * scale;
    for (size_t i = 0; i < text.size(); ++i) {
        StampBitmap(canvas, Glyph(text[i], small), x + static_cast<int>(i) * advance, y, scale, ink);
    }
}

void StampBitmap(Canvas& canvas, const std::vector<std::string>& rows, int x, int y, int scale,
                 const std::map<char, Rgb>& legend)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        // The length is read for each row, so rows may differ in length and short ones simply end
        // early.
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const auto found = legend.find(rows[row][column]);
            if (found != legend.end()) {
                // Cells become solid squares: at scale 3, the cell in column 2 of row 1 starts at
                // x + 6, y + 3.
                canvas.FillRect(x + static_cast<int>(column) * scale, y + static_cast<int>(row) * scale, scale, scale,
                                found->second);
            }
        }
    }
}

// Uses no legend: every character but '.' is lit, a space included. Cells outside the mask are
// dropped by Set, so a bitmap may hang over an edge.
Mask BitmapMask(int width, int height, const std::vector<std::string>& rows, int x, int y, int scale)
{
    Mask mask(width, height);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            if (rows[row][column] == '.') {
                continue;
            }
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    mask.Set(x + static_cast<int>(column) * scale + dx, y + static_cast<int>(row) * scale + dy, true);
                }
            }
        }
    }
    return mask;
}

} // namespace pictures
