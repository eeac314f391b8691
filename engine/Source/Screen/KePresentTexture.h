#pragma once

#include "Screen/KePixelRect.h"

#include <cstdint>
#include <vector>

// The one OpenGL texture through which the screen shows its back buffer. Its
// storage is made once (again only when the number of rows shown changes);
// each present keys the back buffer's rows into the copy last uploaded and
// sends only the rows that changed, nothing at all for an unchanged frame.
// Lives and dies with the screen's context.
class KePresentTexture {
public:
    KePresentTexture() = default;
    KePresentTexture(const KePresentTexture&) = delete;
    KePresentTexture& operator=(const KePresentTexture&) = delete;

    // rows rows of width pixels, pitch words apart, in the 0xAARRGGBB layout
    // when rgbaLayout is false (0xAABBGGRR when true); pixels equal to key stay
    // as they are, every other pixel with alpha byte 0 becomes opaque. Leaves
    // the texture bound to unit 0.
    void Update(const uint32_t* pixels, int32_t width, int32_t rows, int32_t pitch, bool rgbaLayout, uint32_t key);
    // Needs the context current.
    void Release();

    uint32_t Name() const { return m_name; }
    // Rows sent by the last update (0 for an unchanged frame).
    int32_t UploadedRows() const { return m_uploadedRows; }
    // Where their pixels changed, rows from the top.
    const KePixelRect& Changed() const { return m_changed; }
    // True when every pixel of the texture is opaque: nothing under it shows.
    bool Opaque() const { return m_opaque; }

private:
    void Allocate(int32_t width, int32_t rows);

    uint32_t m_name = 0;
    int32_t m_width = 0;
    int32_t m_rows = 0;
    bool m_rgbaLayout = false;
    int32_t m_uploadedRows = 0;
    KePixelRect m_changed;
    bool m_opaque = false;
    std::vector<uint32_t> m_uploaded;
};
