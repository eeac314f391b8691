#pragma once

#include "Screen/KeTextureFilter.h"

#include <cstdint>

class KeSurface;

// Up to six surfaces uploaded as OpenGL textures (frames), and a face map that
// says which frame each cube face shows. Uploads go through a copy with the
// transparent key turned into full transparency, so the caller's surface never
// changes. Surfaces are not owned. Without a current OpenGL context (the
// software present path) nothing is uploaded and every texture name stays 0.
class KeTexture {
public:
    static constexpr int FrameCount = 6;

    KeTexture(KeSurface* surface, KeTextureFilter filter);
    KeTexture(const KeTexture&) = delete;
    KeTexture& operator=(const KeTexture&) = delete;
    // Deletes every texture name it holds.
    ~KeTexture();

    // One frame index (0 to 5) per cube face.
    void SetFaceFrames(const int32_t frames[FrameCount]);
    // Binds the frame that the map names for face, which must lie inside the
    // map (0 for a one-entry map, 0 to 5 otherwise).
    void Bind(int32_t face) const;
    // Binds the frame that FrameForFace gives.
    void BindForFace(int32_t face) const;
    // map[face] for a six-entry map and 0 < face < 6, else map[0].
    int32_t FrameForFace(int32_t face) const;

    // Frame 0 from a new surface, or again from its surface after drawing on it.
    void SetSurface(KeSurface* surface);
    void Reload();
    void SetFrame(KeSurface* surface, int32_t frame);

    uint32_t TextureName(int32_t frame) const;
    KeSurface* FrameSurface(int32_t frame) const;
    int32_t FaceMapLength() const { return m_faceMapLength; }

private:
    void Upload(int32_t frame);
    void DeleteTexture(int32_t frame);

    KeSurface* m_frames[FrameCount] = {};
    uint32_t m_textures[FrameCount] = {};
    int32_t m_faceMap[FrameCount] = {};
    int32_t m_faceMapLength = 1;
    KeTextureFilter m_filter;
};
