#pragma once
// Drawing helpers shared by every picture family: shaded and outlined shapes,
// the bevelled square that every block is made of, and speckles.

#include "Canvas.h"
#include "Mask.h"

namespace pictures {

// Paints the mask with base, its top-left rim of the given thickness with
// light and its bottom-right rim with dark (corners split along the diagonal).
void Bevel(Canvas& canvas, const Mask& mask, Rgb base, Rgb light, Rgb dark, int thickness);

// Paints the ring of the given thickness around the mask, then the mask.
void Outlined(Canvas& canvas, const Mask& mask, Rgb fill, Rgb outline, int thickness);

// A square block filling the canvas: dark outline, lit top and left edges,
// shaded bottom and right edges, and a small gloss in the top-left corner.
void BevelledSquare(Canvas& canvas, Rgb base);

// The edge thicknesses that the blocks use at this picture size.
int OutlineFor(int size);
int BevelFor(int size);

// Lightens the top and left rims and darkens the bottom and right rims of
// whatever the canvas holds (key pixels are left alone).
void ShadeEdges(Canvas& canvas, int thickness, float light, float dark);

// Scatters single pixels (or squares of dot × dot at larger sizes) over the mask.
void Speckle(Canvas& canvas, const Mask& mask, Rgb colour, float density, uint32_t seed, int dot = 1);

} // namespace pictures
