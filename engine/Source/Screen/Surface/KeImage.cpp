/*
 * Fills a surface either by pointing it at another surface's pixels, with that surface's pitch and
 * format, or by decoding a PNG into a buffer of its own.
 */
#include "Screen/Surface/KeImage.h"

#include "App/KeAssert.h"
#include "Screen/Surface/KePNGFile.h"

#include <cstring>
#include <utility>

KeImage::KeImage(uint32_t* pixels, int32_t width, int32_t height, const KeSurface* source, std::string path)
    : m_path(std::move(path))
{
    if (pixels != nullptr) {
        KE_ASSERT(source != nullptr);
        SetExternalBuffer(pixels, width, height, source->Pitch(), source->Format());
    }
    if (!m_path.empty()) {
        LoadFile();
    }
}

KeImage::~KeImage() = default;

void KeImage::LoadFile()
{
    // Decodes in the constructor and halts the program on failure, so the size read next belongs
    // to a decoded picture.
    m_pngFile = std::make_unique<KePNGFile>(m_path);
    const auto width = static_cast<int32_t>(m_pngFile->Width());
    const auto height = static_cast<int32_t>(m_pngFile->Height());
    AdoptSdlSurface(CreateSdlSurface(width, height, 0));
    Fill(0);
    uint32_t* target = Pixels();
    for (int32_t y = 0; y < height; ++y) {
        // Copied row by row because Pitch, counted in pixels, may differ from the width, while the
        // decoded rows are packed.
        std::memcpy(target + static_cast<ptrdiff_t>(Pitch()) * y,
                    m_pngFile->Pixels() + static_cast<ptrdiff_t>(width) * y,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    }
    // Nothing reads the decoded copy after this: the image holds its pixels once.
    m_pngFile->ReleasePixels();
}
