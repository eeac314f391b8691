/*
 * Paints shaded and speckled shapes onto a Canvas pixel by pixel, with a Mask saying which pixels
 * belong to the shape. BevelledSquare combines the helpers: it takes its sizes from OutlineFor and
 * BevelFor, builds a mask for the face and hands it to Bevel, which measures each pixel's distance
 * to the mask's edge with StepsToEdge. ShadeEdges recolours what is already on the canvas, so it
 * has to come after the base painting. No state is kept between calls.
 */
#include "Draw.h"

#include "Rng.h"

#include <algorithm>

namespace pictures {

namespace {

// Steps from (x, y) in direction (dx, dy) until the mask is left, at most limit.
int StepsToEdge(const Mask& mask, int x, int y, int dx, int dy, int limit)
{
    // Counting starts at 1, so a pixel on the rim gives 1, and limit + 1 means that no edge was
    // met within limit steps. The walk is not clipped, so At is also asked for cells such as x =
    // -1.
    int steps = 1;
    while (steps <= limit && mask.At(x + dx * steps, y + dy * steps)) {
        ++steps;
    }
    return steps;
}

} // namespace

void Bevel(Canvas& canvas, const Mask& mask, Rgb base, Rgb light, Rgb dark, int thickness)
{
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (!mask.At(x, y)) {
                continue;
            }
            const int lit =
                std::min(StepsToEdge(mask, x, y, 0, -1, thickness), StepsToEdge(mask, x, y, -1, 0, thickness));
            const int shaded =
                std::min(StepsToEdge(mask, x, y, 0, 1, thickness), StepsToEdge(mask, x, y, 1, 0, thickness));
            Rgb colour = base;
            if (std::min(lit, shaded) <= thickness) {
                // Ties fall to base, which makes the diagonal at the top-right and bottom-left
                // corners: in a corner pixel there, lit and shaded are both 1.
                colour = lit < shaded ? light : (shaded < lit ? dark : base);
            }
            canvas.Set(x, y, colour);
        }
    }
}

void Outlined(Canvas& canvas, const Mask& mask, Rgb fill, Rgb outline, int thickness)
{
    mask.Grown(thickness).Paint(canvas, outline);
    mask.Paint(canvas, fill);
}

int OutlineFor(int size)
{
    // Integer division gives 0 for small pictures, so 1 is the floor: 16 gives 1 and 64 gives 2.
    return std::max(1, size / 32);
}

int BevelFor(int size)
{
    return std::max(1, size / 16);
}

void BevelledSquare(Canvas& canvas, Rgb base)
{
    const int size = canvas.Width();
    const int outline = OutlineFor(size);
    canvas.Fill(Darker(base, 0.55f));
    Mask face = Mask::Of(canvas);
    face.Rect(static_cast<float>(outline), static_cast<float>(outline), static_cast<float>(size - outline),
              static_cast<float>(canvas.Height() - outline));
    Bevel(canvas, face, base, Lighter(base, 0.45f), Darker(base, 0.28f), BevelFor(size));
    // A small gloss inside the lit corner.
    const int unit = std::max(1, size / 16);
    const Rgb gloss = Lighter(base, 0.7f);
    canvas.FillRect(outline + unit * 2, outline + unit * 2, unit * 2, unit, gloss);
    canvas.FillRect(outline + unit * 2, outline + unit * 2, unit, unit * 2, gloss);
}

void ShadeEdges(Canvas& canvas, int thickness, float light, float dark)
{
    const int width = canvas.Width();
    const int height = canvas.Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = canvas.At(x, y);
            if (colour == kKey) {
                continue;
            }
            const int lit = std::min(x, y);
            // Distances count from 0 here and run to the canvas border, not to a shape's edge,
            // hence < thickness where Bevel has <=.
            const int shaded = std::min(width - 1 - x, height - 1 - y);
            if (lit < thickness && lit < shaded) {
                canvas.Set(x, y, Lighter(colour, light));
            } else if (shaded < thickness && shaded < lit) {
                canvas.Set(x, y, Darker(colour, dark));
            }
        }
    }
}

void Speckle(Canvas& canvas, const Mask& mask, Rgb colour, float density, uint32_t seed, int dot)
{
    Rng rng(seed);
    for (int y = 0; y < mask.Height(); y += dot) {
        for (int x = 0; x < mask.Width(); x += dot) {
            // The random draw comes before the mask test, so each grid cell uses up one number and
            // a cell's draw does not depend on the mask's shape.
            if (rng.Unit() >= density || !mask.At(x, y)) {
                continue;
            }
            for (int dy = 0; dy < dot; ++dy) {
                for (int dx = 0; dx < dot; ++dx) {
                    if (mask.At(x + dx, y + dy)) {
                        canvas.Set(x + dx, y + dy, colour);
                    }
                }
            }
        }
    }
}

} // namespace pictures
