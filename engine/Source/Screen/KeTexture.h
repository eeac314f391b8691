#pragma once

#include "Screen/KeTextureFilter.h"

#include <cstdint>

class KeSurface;

// Up to six surfaces uploaded as OpenGL textures (frames), and a face map that
// says which frame each cube face shows. Uploads go through a copy with the
// transparent key turned into full transparency, so the caller's surface never
// changes. A frame set or reloaded is uploaded when it is next bound or named,
// from its surface as it is then. Surfaces are not owned, and must live as
// long as their frames. Without a current OpenGL context (the software present
// path) nothing is uploaded and every texture name stays 0.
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

    // Uploads the frame first when it waits for that.
    uint32_t TextureName(int32_t frame) const;
    KeSurface* FrameSurface(int32_t frame) const;
    int32_t FaceMapLength() const { return m_faceMapLength; }
    // Changes whenever what a draw of the texture shows may have changed (a
    // frame set or reloaded, the face map); never the same for two textures,
    // even when one lives where the other did.
    uint64_t Generation() const { return m_generation; }
    KeTextureFilter Filter() const { return m_filter; }

private:
    void Upload(int32_t frame);
    void UploadNow(int32_t frame) const;
    void DeleteTexture(int32_t frame);
    void Changed();

    KeSurface* m_frames[FrameCount] = {};
    // Names are made on first use, from const draws too.
    mutable uint32_t m_textures[FrameCount] = {};
    mutable bool m_pending[FrameCount] = {};
    int32_t m_faceMap[FrameCount] = {};
    int32_t m_faceMapLength = 1;
    KeTextureFilter m_filter;
    uint64_t m_generation = 0;
};
