#pragma once
// A set of pixels of a picture, built from simple shapes and combined before
// it is painted. Shapes take pixel coordinates; a pixel belongs to a shape
// when its centre lies inside, so edges are hard (no blending into the key).

#include "Canvas.h"

#include <vector>

namespace pictures {

struct Point {
    float x = 0;
    float y = 0;
};

class Mask {
public:
    Mask(int width, int height);
    static Mask Of(const Canvas& canvas) { return Mask(canvas.Width(), canvas.Height()); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool At(int x, int y) const;
    void Set(int x, int y, bool on);

    // Shapes added to the mask.
    Mask& Rect(float x0, float y0, float x1, float y1);
    Mask& RoundRect(float x0, float y0, float x1, float y1, float radius);
    Mask& Ellipse(float cx, float cy, float rx, float ry);
    Mask& Disc(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
    Mask& Polygon(const std::vector<Point>& points);
    // A thick line with round ends; width is the full thickness.
    Mask& Line(float x0, float y0, float x1, float y1, float width);

    Mask& Add(const Mask& other);
    Mask& Cut(const Mask& other);
    Mask& Keep(const Mask& other);

    // Every pixel within radius of the mask (a round brush).
    Mask Grown(int radius) const;
    // The mask without its pixels that lie within radius of the outside.
    Mask Shrunk(int radius) const;
    Mask Shifted(int dx, int dy) const;
    // The pixels within radius of the outside, inside the mask.
    Mask Rim(int radius) const;

    void Paint(Canvas& canvas, Rgb colour) const;

private:
    template <typename Inside>
    Mask& AddWhere(Inside inside);

    int m_width;
    int m_height;
    std::vector<bool> m_bits;
};

} // namespace pictures
