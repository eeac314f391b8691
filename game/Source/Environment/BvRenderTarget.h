#pragma once

#include <cstdint>

class KeScreen;
class KeShader;
class KeSurface;

// What the block renderer draws on: the 2D layer (the screen's back buffer in
// the game), the screen when there is one, and whether OpenGL is there. Only
// with OpenGL does the renderer make any OpenGL call.
struct BvRenderTarget {
    KeSurface* backBuffer = nullptr;
    KeScreen* screen = nullptr;
    bool openGL = false;
    // The screen's shadow-map program (OpenGL only; not owned).
    KeShader* shadowProgram = nullptr;

    static BvRenderTarget FromScreen(KeScreen* screen);

    int32_t Width() const;
    int32_t Height() const;
};
