#pragma once

#include <cstdint>

// How a texture samples its picture. The values are OpenGL's own, so the
// texture hands them on as they stand. The mipmapped filters make the
// mipmaps when the picture is uploaded; magnification falls back to OpenGL's
// default (linear) for them.
enum class KeTextureFilter : int32_t {
    Nearest = 0x2600,
    Linear = 0x2601,
    NearestMipmapNearest = 0x2700,
    LinearMipmapNearest = 0x2701,
    NearestMipmapLinear = 0x2702,
    LinearMipmapLinear = 0x2703,
};
