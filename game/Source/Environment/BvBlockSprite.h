#pragma once

#include "Screen/KeTextureFilter.h"

#include <array>
#include <cstdint>
#include <memory>

class KeImage;
class KeTexture;

// How one kind of tile looks: its pictures at 64, 32 and 16 pixels, a separate
// picture for the 3D view (only the Finish has one), and the GL textures made
// from them with one filter.
class BvBlockSprite {
public:
    // surface3D may be null. With ownsSurfaces the record takes the pictures
    // over and deletes them when it is released; without, they stay their
    // giver's (a sprite sheet's tiles).
    BvBlockSprite(KeImage* surface64, KeImage* surface32, KeImage* surface16, KeImage* surface3D,
                  KeTextureFilter filter, bool ownsSurfaces);
    // The record's own pictures (ownsSurfaces).
    BvBlockSprite(std::unique_ptr<KeImage> surface64, std::unique_ptr<KeImage> surface32,
                  std::unique_ptr<KeImage> surface16, std::unique_ptr<KeImage> surface3D, KeTextureFilter filter);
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
    KeTexture* Texture() const { return m_texture.get(); }
    KeTexture* Texture32() const { return m_texture32.get(); }
    KeTextureFilter Filter() const { return m_filter; }
    bool OwnsSurfaces() const { return m_ownsSurfaces; }

private:
    // The pictures: those of m_ownedSurfaces with ownsSurfaces, else a sheet's tiles, not owned.
    KeImage* m_surface64;
    KeImage* m_surface32;
    KeImage* m_surface16;
    KeImage* m_surface3D;
    // 64, 32, 16 and 3D, deleted in that order; all none without ownsSurfaces.
    std::array<std::unique_ptr<KeImage>, 4> m_ownedSurfaces;
    std::unique_ptr<KeTexture> m_texture;
    std::unique_ptr<KeTexture> m_texture32;
    KeTextureFilter m_filter;
    bool m_ownsSurfaces;
};
