/*
 * Holds one tile's pictures as plain pointers that the getters read and, for an owning record, a
 * second set of unique_ptrs whose only task is to delete them. The texture getters give null until
 * CreateTextures has run, which needs the pictures still in place. Release undoes both and may be
 * called repeatedly; the destructor calls it too.
 */
#include "Environment/BvBlockSprite.h"

#include "App/KeAssert.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

#include <memory>

BvBlockSprite::BvBlockSprite(KeImage* surface64, KeImage* surface32, KeImage* surface16, KeImage* surface3D,
                             KeTextureFilter filter, bool ownsSurfaces)
    : m_surface64(surface64), m_surface32(surface32), m_surface16(surface16), m_surface3D(surface3D), m_filter(filter),
      m_ownsSurfaces(ownsSurfaces)
{
    // Each picture gets a unique_ptr of its own, so an owning record must be given different
    // pictures: one passed twice would be deleted twice.
    if (ownsSurfaces) {
        m_ownedSurfaces = {std::unique_ptr<KeImage>(surface64), std::unique_ptr<KeImage>(surface32),
                           std::unique_ptr<KeImage>(surface16), std::unique_ptr<KeImage>(surface3D)};
    }
}

BvBlockSprite::BvBlockSprite(std::unique_ptr<KeImage> surface64, std::unique_ptr<KeImage> surface32,
                             std::unique_ptr<KeImage> surface16, std::unique_ptr<KeImage> surface3D,
                             KeTextureFilter filter)
    : BvBlockSprite(surface64.release(), surface32.release(), surface16.release(), surface3D.release(), filter, true)
{
}

BvBlockSprite::~BvBlockSprite()
{
    Release();
}

KeImage* BvBlockSprite::SurfaceForSize(int32_t size) const
{
    switch (size) {
    case kSmallBlockSize: return m_surface32;
    case kThumbnailBlockSize: return m_surface16;
    case 3: return m_surface3D;
    default: return nullptr;
    }
}

KeTexture* BvBlockSprite::TextureForSize(int32_t size) const
{
    return (size == kSmallBlockSize ? m_texture32 : m_texture).get();
}

void BvBlockSprite::CreateTextures()
{
    KeImage* main = m_surface3D != nullptr ? m_surface3D : m_surface64;
    KE_ASSERT(main != nullptr && m_surface32 != nullptr);
    // The old ones go before the new ones are made.
    m_texture.reset();
    m_texture32.reset();
    m_texture = std::make_unique<KeTexture>(main, m_filter);
    m_texture32 = std::make_unique<KeTexture>(m_surface32, m_filter);
}

void BvBlockSprite::Release()
{
    if (m_ownsSurfaces) {
        for (std::unique_ptr<KeImage>& surface : m_ownedSurfaces) {
            surface.reset();
        }
        // These would dangle once the pictures are gone. A record that borrows its pictures keeps
        // them, so CreateTextures can follow Release there; in an owning one it would fail its
        // assertion.
        m_surface64 = m_surface32 = m_surface16 = m_surface3D = nullptr;
    }
    m_texture.reset();
    m_texture32.reset();
}
