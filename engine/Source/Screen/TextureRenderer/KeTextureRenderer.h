#pragma once

#include "Screen/KePixelRect.h"

#include <cstdint>
#include <vector>

class KeScreen;
class KeSurface;

// The off-screen target of the 3D scene: drawing goes into a multisampled
// framebuffer that Resolve turns into a plain texture, which the screen's
// basic program reads on texture unit 1, or which ReadPixels copies into a
// surface. With multisampling switched off (the editor's pick pass) the scene
// is drawn straight into the plain target. Target size: width and height
// times the scale, truncated.
class KeTextureRenderer {
public:
    KeTextureRenderer(uint32_t width, uint32_t height, float scale);
    KeTextureRenderer(const KeTextureRenderer&) = delete;
    KeTextureRenderer& operator=(const KeTextureRenderer&) = delete;
    ~KeTextureRenderer();

    // Creates the targets; false (after a failed assertion) when one is incomplete.
    bool Init();
    // Viewport on the target, the target bound for drawing and cleared.
    void BeginScenePass() const;
    // The same without the clear: what the target holds stays, for drawing
    // on parts of it.
    void BindForDrawing() const;
    // Makes the plain texture hold the scene, then framebuffer 0 and the
    // screen's viewport again (screen may be none).
    void Resolve(KeScreen* screen);
    // The same for these parts of the scene only (rows from the bottom); the
    // rest of the plain texture keeps what it held. Nothing at all, the screen
    // not told of a change, when there is no part.
    void Resolve(KeScreen* screen, const std::vector<KePixelRect>& parts);
    // Clears the bound framebuffer and puts the scene texture on unit 1.
    void BindSceneTexture() const;
    // Puts the scene texture on unit 1, clearing nothing.
    void ShowSceneTexture() const;
    // The scene texture as a new surface of the target's size, owned by the
    // caller: opaque pixels, top row first.
    KeSurface* ReadPixels() const;
    void EndPass(KeScreen* screen);
    // Deletes every name made; safe after a failed Init and when run again.
    void Release();

    void SetMultisampling(bool on) { m_multisampling = on; }
    bool Multisampling() const { return m_multisampling; }
    int32_t Samples() const { return m_samples; }
    uint32_t SceneTexture() const { return m_plainTexture; }
    int32_t TargetWidth() const;
    int32_t TargetHeight() const;

private:
    bool InitMultisampled();
    bool InitPlain();
    void BackToScreen(KeScreen* screen);

    uint32_t m_msaaFramebuffer = 0;
    uint32_t m_plainFramebuffer = 0;
    uint32_t m_msaaDepthStencil = 0;
    uint32_t m_plainDepth = 0;
    uint32_t m_msaaTexture = 0;
    uint32_t m_plainTexture = 0;
    uint32_t m_width;
    uint32_t m_height;
    float m_scale;
    bool m_multisampling = true;
    int32_t m_samples = 8;
    bool m_plainTarget = true;
};
