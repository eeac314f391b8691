#pragma once

#include "Screen/KePixelRect.h"

#include <cstdint>

// The window's picture as the screen last composed it (the back buffer laid
// over the 3D scene), in a texture of the play area's size, rows top first as
// the back buffer's. A present composes again only the part that changed (the
// screen may leave a small part to later) and shows the whole picture with the
// plain copy, which a software rasteriser draws at a fraction of the cost of
// the composition. Lives and dies with the screen's context.
class KeComposedPicture {
public:
    KeComposedPicture() = default;
    KeComposedPicture(const KeComposedPicture&) = delete;
    KeComposedPicture& operator=(const KeComposedPicture&) = delete;

    // Storage for a picture of width x height. False when the storage is new
    // or the picture was dropped: nothing of it is composed yet.
    bool Holds(int32_t width, int32_t height);
    // Draws go into the picture, only into part (rows top first), until
    // EndComposing.
    void BeginComposing(const KePixelRect& part) const;
    // Framebuffer 0 again, no scissor; the picture is whole from now on.
    void EndComposing();
    // What it holds no longer counts: the next present composes all of it.
    void Drop() { m_whole = false; }
    uint32_t Texture() const { return m_texture; }
    // Needs the context current.
    void Release();

private:
    uint32_t m_framebuffer = 0;
    uint32_t m_texture = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_whole = false;
};
