#pragma once

#include "Screen/KePixelRect.h"

#include <cstdint>

// The OpenGL state switches the 3D passes make, by name, so that game code
// needs no OpenGL header. Each is one or two OpenGL calls; the caller makes
// them only on the OpenGL path, with the context current.
enum class KeCullFace { Front, Back };

class KeRenderState {
public:
    // 2D texturing on, texture unit 0 active, alpha blending (source alpha
    // over one minus source alpha) and a depth test that keeps the nearer
    // fragment: the state every 3D pass starts from.
    static void Begin3D();
    // Face culling on or off; which faces it drops is CullFaces's choice.
    static void SetCulling(bool on);
    // Blending (as Begin3D sets it) on or off.
    static void SetBlending(bool on);
    static bool CullingOn();
    static void CullFaces(KeCullFace face);
    // Texture unit 0, 1, ...: the unit that binds go to.
    static void SelectTextureUnit(int32_t unit);
    // With the stencil (unused) where there is one.
    static void ClearColourAndDepth();
    static void ClearDepth();
    // Draws go to the window again (after a pass into a framebuffer object).
    static void BindDefaultFramebuffer();
    // Drawing and clearing (blits too) reach only these pixels of the target
    // bound, until NoScissor.
    static void SetScissor(const KePixelRect& rect);
    static void NoScissor();
};
