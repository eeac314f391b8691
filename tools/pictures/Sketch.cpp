/*
 * Scales shapes from units to pixels and returns them as masks the size of the canvas, which the
 * caller may combine before queueing them with Add. Nothing reaches the canvas until Draw, which
 * paints the queue in order and empties it, so one sketch can be drawn in several layers.
 */
#include "Sketch.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// A canvas 64 wide with 16 units gives 4 pixels to the unit. Height plays no part in the scale.
Sketch::Sketch(Canvas& canvas, float units)
    : m_canvas(canvas), m_unit(static_cast<float>(canvas.Width()) / units), m_line(OutlineFor(canvas.Width()))
{
}

int Sketch::Px(float units) const
{
    return static_cast<int>(std::lround(units * m_unit));
}

Mask Sketch::Rect(float x0, float y0, float x1, float y1) const
{
    return Empty().Rect(x0 * m_unit, y0 * m_unit, x1 * m_unit, y1 * m_unit);
}

Mask Sketch::RoundRect(float x0, float y0, float x1, float y1, float radius) const
{
    return Empty().RoundRect(x0 * m_unit, y0 * m_unit, x1 * m_unit, y1 * m_unit, radius * m_unit);
}

Mask Sketch::Ellipse(float cx, float cy, float rx, float ry) const
{
    return Empty().Ellipse(cx * m_unit, cy * m_unit, rx * m_unit, ry * m_unit);
}

Mask Sketch::Poly(const std::vector<Point>& points) const
{
    std::vector<Point> scaled;
    scaled.reserve(points.size());
    for (const Point& point : points) {
        scaled.push_back(Point{point.x * m_unit, point.y * m_unit});
    }
    return Empty().Polygon(scaled);
}

Mask Sketch::Stroke(float x0, float y0, float x1, float y1, float width) const
{
    // A width of 0.8 units would be 0.8 pixels at size 16, so it is raised to 1.
    return Empty().Line(x0 * m_unit, y0 * m_unit, x1 * m_unit, y1 * m_unit, std::max(1.0f, width * m_unit));
}

void Sketch::Add(const Mask& mask, Rgb fill, Edge edge, bool shaded)
{
    m_parts.push_back(Part{mask, fill, Darker(fill, 0.62f), edge, shaded});
}

void Sketch::Draw()
{
    // Shared outlines need a pass of their own: painted along with the fills, one part's outline
    // would cut across its neighbour.
    for (const Part& part : m_parts) {
        if (part.edge == Edge::Shared) {
            part.mask.Grown(m_line).Paint(m_canvas, part.ink);
        }
    }
    for (const Part& part : m_parts) {
        if (part.edge == Edge::Own) {
            part.mask.Grown(m_line).Paint(m_canvas, part.ink);
        }
        if (part.shaded) {
            Bevel(m_canvas, part.mask, part.fill, Lighter(part.fill, 0.35f), Darker(part.fill, 0.22f), m_line);
        } else {
            part.mask.Paint(m_canvas, part.fill);
        }
    }
    m_parts.clear();
}

} // namespace pictures
