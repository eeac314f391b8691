/*
 * Sets a bound texture's filters and edge clamping, and tells which filters read mipmaps.
 */
#include "Screen/KeTextureSampling.h"

#include <GL/glew.h>

void ApplyTextureSampling(uint32_t target, KeTextureFilter named)
{
    const auto filter = static_cast<GLint>(named);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    // OpenGL takes only nearest or linear for magnification; a mipmapped value would be an error
    // and change nothing.
    if (!IsMipmapped(named)) {
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    }
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool IsMipmapped(KeTextureFilter filter)
{
    return filter == KeTextureFilter::NearestMipmapNearest || filter == KeTextureFilter::LinearMipmapNearest ||
           filter == KeTextureFilter::NearestMipmapLinear || filter == KeTextureFilter::LinearMipmapLinear;
}
