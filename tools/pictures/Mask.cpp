/*
 * Builds shapes as one on/off flag per pixel, to be combined and then painted in a single colour.
 * The shape methods hand a test to AddWhere, which only turns pixels on, so successive shapes join
 * up. Add, Cut and Keep also change the mask in place, and all of these return it for chaining.
 * Grown, Shrunk, Shifted and Rim leave it alone and return a new one; Rim relies on Shrunk, which
 * in turn relies on Grown.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pictures {

// Starts with no pixel lit. Sizes must not be negative, as the conversion to size_t would turn
// them into huge numbers.
Mask::Mask(int width, int height)
    : m_width(width), m_height(height), m_bits(static_cast<size_t>(width) * static_cast<size_t>(height), false)
{
}

// Pixels outside the mask read as off, so callers may ask about any position.
bool Mask::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return false;
    }
    return m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

// Ignores positions outside, which is what lets shapes, glyphs and shifted masks run over the
// edge.
void Mask::Set(int x, int y, bool on)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = on;
    }
}

// Tests the centre of each pixel, so a shape from 0 to 3 lights pixels 0, 1 and 2, with centres at
// 0.5, 1.5 and 2.5. It visits the whole mask however small the shape is.
template <typename Inside>
Mask& Mask::AddWhere(Inside inside)
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) {
                Set(x, y, true);
            }
        }
    }
    return *this;
}

// The right and bottom edges are excluded, so rectangles that share an edge never share a pixel.
// If x1 isn't greater than x0, nothing is added.
Mask& Mask::Rect(float x0, float y0, float x1, float y1)
{
    return AddWhere([=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

Mask& Mask::RoundRect(float x0, float y0, float x1, float y1, float radius)
{
    return AddWhere([=](float x, float y) {
        if (x < x0 || x >= x1 || y < y0 || y >= y1) {
            return false;
        }
        // How far the point lies beyond the inner rectangle that holds the corner centres; 0
        // between them. With x0 = y0 = 0 and radius 4, the point (1.5, 0.5) gives 2.5 and 3.5, and
        // 18.5 is more than 16, so it is left out.
        const float dx = std::max({x0 + radius - x, 0.0f, x - (x1 - radius)});
        const float dy = std::max({y0 + radius - y, 0.0f, y - (y1 - radius)});
        return dx * dx + dy * dy <= radius * radius;
    });
}

Mask& Mask::Ellipse(float cx, float cy, float rx, float ry)
{
    return AddWhere([=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

// Even-odd rule: a point is inside if a ray to its right crosses the outline an odd number of
// times. The last point joins back to the first, and an empty list adds nothing.
Mask& Mask::Polygon(const std::vector<Point>& points)
{
    return AddWhere([&points](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // The first test passes only if the edge's ends lie on different sides of y, so the
            // division can't be by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    });
}

// Lights pixels within half the width of the segment. Clamping t to its ends gives round caps, and
// a line of no length becomes a disc.
Mask& Mask::Line(float x0, float y0, float x1, float y1, float width)
{
    const float half = width / 2.0f;
    return AddWhere([=](float x, float y) {
        const float vx = x1 - x0;
        const float vy = y1 - y0;
        const float lengthSquared = vx * vx + vy * vy;
        float t = lengthSquared > 0 ? ((x - x0) * vx + (y - y0) * vy) / lengthSquared : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = x - (x0 + t * vx);
        const float dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= half * half;
    });
}

// Pairs pixels by index without a check, so both masks must have the same dimensions; the same
// holds for Cut and Keep.
Mask& Mask::Add(const Mask& other)
{
    for (size_t i = 0; i < m_bits.size(); ++i) {
        m_bits[i] = m_bits[i] || other.m_bits[i];
    }
    return *this;
}

Mask& Mask::Cut(const Mask& other)
{
    for (size_t i = 0; i < m_bits.size(); ++i) {
        m_bits[i] = m_bits[i] && !other.m_bits[i];
    }
    return *this;
}

Mask& Mask::Keep(const Mask& other)
{
    for (size_t i = 0; i < m_bits.size(); ++i) {
        m_bits[i] = m_bits[i] && other.m_bits[i];
    }
    return *this;
}

// Stamps a disc on each lit pixel; radius 1 adds the four direct neighbours. Writing to a separate
// mask keeps new pixels from growing again.
Mask Mask::Grown(int radius) const
{
    Mask grown(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!At(x, y)) {
                continue;
            }
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy <= radius * radius) {
                        grown.Set(x + dx, y + dy, true);
                    }
                }
            }
        }
    }
    return grown;
}

// Grows everything outside the shape and removes what that reaches. With radius 1, a fully lit
// mask 16 pixels wide keeps columns 1 to 14.
Mask Mask::Shrunk(int radius) const
{
    Mask outside(m_width, m_height);
    for (size_t i = 0; i < m_bits.size(); ++i) {
        outside.m_bits[i] = !m_bits[i];
    }
    // The canvas edge counts as outside, so shapes that touch it get a rim too.
    Mask framed(m_width + 2 * radius, m_height + 2 * radius);
    for (int y = 0; y < framed.m_height; ++y) {
        for (int x = 0; x < framed.m_width; ++x) {
            const int sx = x - radius;
            const int sy = y - radius;
            const bool inCanvas = sx >= 0 && sy >= 0 && sx < m_width && sy < m_height;
            framed.Set(x, y, !inCanvas || outside.At(sx, sy));
        }
    }
    const Mask near = framed.Grown(radius);
    Mask shrunk = *this;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (near.At(x + radius, y + radius)) {
                shrunk.Set(x, y, false);
            }
        }
    }
    return shrunk;
}

// Pixels moved past the edge are lost, and the space they leave is off.
Mask Mask::Shifted(int dx, int dy) const
{
    Mask shifted(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            shifted.Set(x + dx, y + dy, At(x, y));
        }
    }
    return shifted;
}

// The band lies within the shape, so painting it doesn't make the shape larger.
Mask Mask::Rim(int radius) const
{
    Mask rim = *this;
    rim.Cut(Shrunk(radius));
    return rim;
}

// Pixels that are off leave the canvas as it was, so masks can be painted in layers.
void Mask::Paint(Canvas& canvas, Rgb colour) const
{
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (At(x, y)) {
                canvas.Set(x, y, colour);
            }
        }
    }
}

} // namespace pictures
