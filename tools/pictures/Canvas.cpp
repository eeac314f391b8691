/*
 * Keeps a picture as one array of colours, row after row, and fills, pastes and enlarges on top of
 * it. Single pixels, rectangles and pastes are written through Set, which drops what falls
 * outside, so shapes may overhang any side. At reads without such a check, so its callers must
 * stay within the width and height.
 */
#include "Canvas.h"

#include <cstddef>

namespace pictures {

Canvas::Canvas(int width, int height, Rgb fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
{
}

Rgb Canvas::At(int x, int y) const
{
    // On a canvas 32 pixels wide, (3, 2) is index 2 * 32 + 3 = 67.
    return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void Canvas::Set(int x, int y, Rgb colour)
{
    if (Contains(x, y)) {
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
    }
}

void Canvas::Fill(Rgb colour)
{
    m_pixels.assign(m_pixels.size(), colour);
}

void Canvas::FillRect(int x, int y, int width, int height, Rgb colour)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            Set(column, row, colour);
        }
    }
}

void Canvas::Paste(const Canvas& source, int x, int y)
{
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            Set(x + column, y + row, source.At(column, row));
        }
    }
}

void Canvas::PasteKeyed(const Canvas& source, int x, int y)
{
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            const Rgb colour = source.At(column, row);
            // Only an exact match with the key is left out; a colour one step away is copied like
            // any other.
            if (!(colour == kKey)) {
                Set(x + column, y + row, colour);
            }
        }
    }
}

Canvas Canvas::Enlarged(int factor) const
{
    Canvas large(m_width * factor, m_height * factor);
    for (int row = 0; row < large.Height(); ++row) {
        for (int column = 0; column < large.Width(); ++column) {
            // Integer division maps each block of pixels back to one source pixel: with factor 3,
            // columns 0 to 2 read column 0.
            large.Set(column, row, At(column / factor, row / factor));
        }
    }
    return large;
}

} // namespace pictures
