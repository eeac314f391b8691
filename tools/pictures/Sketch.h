#pragma once
// Drawing a picture in units (a sixteenth of its width unless told), so the
// same drawing comes out at 16, 32 and 64 pixels. Shapes are queued with their
// colours and painted in order: first the shared dark outline around all of
// them, then each shape lit along its top-left rim and shaded along its
// bottom-right rim.

#include "Canvas.h"
#include "Mask.h"

#include <vector>

namespace pictures {

enum class Edge {
    Shared, // part of the silhouette's outline, painted before every fill
    Own,    // outlined where it is painted, so it stands apart from what lies under it
    None,   // no outline (eyes, glints, stripes)
};

class Sketch {
public:
    explicit Sketch(Canvas& canvas, float units = 16.0f);

    float U() const { return m_unit; }
    int Px(float units) const;
    // One pixel at 16 and 32 pixels, two at 64: the thickness of outlines and rims.
    int Line() const { return m_line; }

    Mask Rect(float x0, float y0, float x1, float y1) const;
    Mask RoundRect(float x0, float y0, float x1, float y1, float radius) const;
    Mask Ellipse(float cx, float cy, float rx, float ry) const;
    Mask Disc(float cx, float cy, float r) const { return Ellipse(cx, cy, r, r); }
    Mask Poly(const std::vector<Point>& points) const;
    // Never thinner than one pixel.
    Mask Stroke(float x0, float y0, float x1, float y1, float width) const;
    Mask Empty() const { return Mask::Of(m_canvas); }

    // Each part's outline is a darker shade of its own colour.
    void Add(const Mask& mask, Rgb fill, Edge edge = Edge::Shared, bool shaded = true);
    void Draw();

private:
    struct Part {
        Mask mask;
        Rgb fill;
        Rgb ink;
        Edge edge;
        bool shaded;
    };

    Canvas& m_canvas;
    float m_unit;
    int m_line;
    std::vector<Part> m_parts;
};

} // namespace pictures
