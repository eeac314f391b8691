#pragma once

#include "Screen/KeTextureFilter.h"

#include <cstdint>

class KeImage;
class KeTexture;

// How one kind of tile looks: its pictures at 64, 32 and 16 pixels, a separate
// picture for the 3D view (only the Finish has one), and the GL textures made
// from them with one filter.
class BvBlockSprite {
public:
    // surface3D may be null. With ownsSurfaces the record deletes the pictures
    // when it is released.
    BvBlockSprite(KeImage* surface64, KeImage* surface32, KeImage* surface16, KeImage* surface3D,
                  KeTextureFilter filter, bool ownsSurfaces);
    BvBlockSprite(const BvBlockSprite&) = delete;
    BvBlockSprite& operator=(const BvBlockSprite&) = delete;
    // Releases what Release has not released yet.
    ~BvBlockSprite();

    // 32, 16 and 3 (the 3D picture) give that picture; any other size, 64
    // included, gives none: callers take Surface64 for 64.
    KeImage* SurfaceForSize(int32_t size) const;
    // 32 gives the 32-pixel texture; any other size the main one.
    KeTexture* TextureForSize(int32_t size) const;

    // The main texture from the 3D picture when there is one, else from the
    // 64-pixel picture; the 32-pixel texture from the 32-pixel picture.
    void CreateTextures();
    // Deletes the textures, and the pictures when the record owns them.
    void Release();

    KeImage* Surface64() const { return m_surface64; }
    KeImage* Surface32() const { return m_surface32; }
    KeImage* Surface16() const { return m_surface16; }
    KeImage* Surface3D() const { return m_surface3D; }
    KeTexture* Texture() const { return m_texture; }
    KeTexture* Texture32() const { return m_texture32; }
    KeTextureFilter Filter() const { return m_filter; }
    bool OwnsSurfaces() const { return m_ownsSurfaces; }

private:
    KeImage* m_surface64;
    KeImage* m_surface32;
    KeImage* m_surface16;
    KeImage* m_surface3D;
    KeTexture* m_texture = nullptr;
    KeTexture* m_texture32 = nullptr;
    KeTextureFilter m_filter;
    bool m_ownsSurfaces;
};
