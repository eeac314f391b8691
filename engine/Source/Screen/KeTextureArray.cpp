/*
 * Packs surfaces of one size into a single array texture, with its mipmaps averaged on the
 * processor. Build gathers the keyed pixels of all layers in one buffer, uploads that as level 0,
 * and for a mipmapped filter halves the buffer layer by layer until a level is 1x1. Release sets
 * the name back to 0, which stands for an empty array, so Build can run again on the same object.
 */
#include "Screen/KeTextureArray.h"

#include "App/KeAssert.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeTextureSampling.h"
#include "Screen/Surface/KeMipmaps.h"
#include "Screen/Surface/KeSurface.h"

#include <GL/glew.h>
#include <SDL.h>

#include <utility>

namespace {
// One mip level of every layer, one after the other.
struct Level {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

void UploadLevel(GLint index, const Level& level, int32_t layers, GLenum layout)
{
    glTexImage3D(GL_TEXTURE_2D_ARRAY, index, GL_RGBA, level.width, level.height, layers, 0, layout, GL_UNSIGNED_BYTE,
                 level.pixels.data());
}
} // namespace

KeTextureArray::~KeTextureArray()
{
    Release();
}

void KeTextureArray::Build(const std::vector<const KeSurface*>& layers, KeTextureFilter named)
{
    // The old texture goes before the early return, so an empty list or a missing context leaves
    // the array empty.
    Release();
    if (layers.empty() || SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    const int32_t width = layers.front()->Width();
    const int32_t height = layers.front()->Height();
    Level level{width, height, {}};
    level.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * layers.size());
    GLenum layout = GL_BGRA;
    for (const KeSurface* source : layers) {
        KE_ASSERT(source->Width() == width && source->Height() == height);
        // The copy KeTexture uploads: in the default format, the key fully transparent.
        KeSurface copy(width, height);
        copy.CopyFrom(*source);
        copy.ApplyColorKey(KeSurface::KeyColor, true);
        // Red in the lowest byte means the pixels already lie in RGBA order; otherwise they are
        // handed over as BGRA.
        layout = copy.SdlSurface()->format->Rmask == 0x000000FFu ? GL_RGBA : GL_BGRA;
        for (int32_t y = 0; y < height; ++y) {
            // The pitch counts pixels here, and copying row by row keeps any padding out of the
            // buffer.
            const uint32_t* row = copy.Pixels() + static_cast<ptrdiff_t>(y) * copy.Pitch();
            level.pixels.insert(level.pixels.end(), row, row + width);
        }
    }
    m_layers = static_cast<int32_t>(layers.size());
    glGenTextures(1, &m_name);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_name);
    ApplyTextureSampling(GL_TEXTURE_2D_ARRAY, named);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadLevel(0, level, m_layers, layout);
    if (!IsMipmapped(named)) {
        return;
    }
    // Each layer's chain as KeSurface::CreateGLTexture makes a texture's.
    for (GLint index = 1;; ++index) {
        Level next;
        const size_t layerSize = static_cast<size_t>(level.width) * static_cast<size_t>(level.height);
        for (int32_t layer = 0; layer < m_layers; ++layer) {
            // The layers lie without gaps: at 4x4, layer 2 starts at pixel 32.
            KeMipLevel half = HalveMipLevel(level.pixels.data() + layerSize * static_cast<size_t>(layer), level.width,
                                            level.height, level.width);
            next.width = half.width;
            next.height = half.height;
            next.pixels.insert(next.pixels.end(), half.pixels.begin(), half.pixels.end());
        }
        level = std::move(next);
        UploadLevel(index, level, m_layers, layout);
        if (level.width == 1 && level.height == 1) {
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, index);
            return;
        }
    }
}

void KeTextureArray::Bind(int32_t unit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, m_name);
    KeDrawStats::CountStateChanges(1);
}

void KeTextureArray::Release()
{
    // Without a context the name is only forgotten.
    if (m_name != 0 && SDL_GL_GetCurrentContext() != nullptr) {
        glDeleteTextures(1, &m_name);
    }
    m_name = 0;
    m_layers = 0;
}
