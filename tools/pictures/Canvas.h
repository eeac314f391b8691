#pragma once
// A picture being drawn: width × height RGB pixels, row by row from the top.

#include "Colour.h"

#include <vector>

namespace pictures {

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = kKey);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Rgb At(int x, int y) const;
    // Pixels outside the canvas are dropped.
    void Set(int x, int y, Rgb colour);
    void Fill(Rgb colour);
    void FillRect(int x, int y, int width, int height, Rgb colour);
    // Copies every pixel of source with its top-left corner at (x, y).
    void Paste(const Canvas& source, int x, int y);
    // The same, leaving out the source's key pixels.
    void PasteKeyed(const Canvas& source, int x, int y);
    // A copy scaled up by a whole factor, each pixel becoming a square.
    Canvas Enlarged(int factor) const;

    const std::vector<Rgb>& Pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

} // namespace pictures
