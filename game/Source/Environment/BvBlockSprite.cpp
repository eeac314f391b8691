#include "Environment/BvBlockSprite.h"

#include "App/KeAssert.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

#include <utility>

BvBlockSprite::BvBlockSprite(KeImage* surface64, KeImage* surface32, KeImage* surface16, KeImage* surface3D,
                             KeTextureFilter filter, bool ownsSurfaces)
    : m_surface64(surface64), m_surface32(surface32), m_surface16(surface16), m_surface3D(surface3D), m_filter(filter),
      m_ownsSurfaces(ownsSurfaces)
{
}

BvBlockSprite::~BvBlockSprite()
{
    Release();
}

KeImage* BvBlockSprite::SurfaceForSize(int32_t size) const
{
    switch (size) {
    case 32: return m_surface32;
    case 16: return m_surface16;
    case 3: return m_surface3D;
    default: return nullptr;
    }
}

KeTexture* BvBlockSprite::TextureForSize(int32_t size) const
{
    return size == 32 ? m_texture32 : m_texture;
}

void BvBlockSprite::CreateTextures()
{
    KeImage* main = m_surface3D != nullptr ? m_surface3D : m_surface64;
    KE_ASSERT(main != nullptr && m_surface32 != nullptr);
    // Creating them again must not leak the old ones.
    delete m_texture;
    delete m_texture32;
    m_texture = new KeTexture(main, m_filter);
    m_texture32 = new KeTexture(m_surface32, m_filter);
}

void BvBlockSprite::Release()
{
    if (m_ownsSurfaces) {
        delete std::exchange(m_surface64, nullptr);
        delete std::exchange(m_surface32, nullptr);
        delete std::exchange(m_surface16, nullptr);
        delete std::exchange(m_surface3D, nullptr);
    }
    delete std::exchange(m_texture, nullptr);
    delete std::exchange(m_texture32, nullptr);
}
