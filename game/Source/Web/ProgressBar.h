#pragma once

class KeSurface;

// The bar the downloads that hold the main thread show of their progress,
// centred on the surface: white, share (0 to 1) of its 100 pixels green, a
// black outline.
void DrawProgressBar(KeSurface& surface, float share);
