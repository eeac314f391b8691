#pragma once

#include "Screen/KeTextureFilter.h"

#include <cstdint>
#include <vector>

class KeSurface;

// Surfaces of one size as the layers of one OpenGL array texture, so that a
// single draw can show a different picture on each face: each layer is keyed
// and filtered exactly as a KeTexture frame of the same surface (the
// transparent key fully transparent, mipmaps averaged on the processor), so
// it samples to the same texels. Needs the OpenGL context current.
class KeTextureArray {
public:
    KeTextureArray() = default;
    KeTextureArray(const KeTextureArray&) = delete;
    KeTextureArray& operator=(const KeTextureArray&) = delete;
    ~KeTextureArray();

    // Layer i from layers[i]; every surface has the size of the first.
    void Build(const std::vector<const KeSurface*>& layers, KeTextureFilter filter);
    // On texture unit 0, 1, ...; the unit stays active.
    void Bind(int32_t unit) const;
    void Release();

private:
    uint32_t m_name = 0;
    int32_t m_layers = 0;
};
