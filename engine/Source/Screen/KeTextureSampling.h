#pragma once

#include "Screen/KeTextureFilter.h"

#include <cstdint>

// How every texture the engine makes samples its picture: the filter for
// minification, and for magnification too unless it is a mipmapped one
// (OpenGL's default, linear, stays then); the edges clamped.
void ApplyTextureSampling(uint32_t target, KeTextureFilter filter);
bool IsMipmapped(KeTextureFilter filter);
