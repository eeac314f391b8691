#pragma once

#include "Screen/Surface/KeSurface.h"

#include <memory>
#include <string>

class KePNGFile;

// A surface loaded from a PNG file (which keeps the file's size and path, its
// decoded pixels freed once copied), or a window onto a rectangle of another
// surface's pixels (a tile of a sprite sheet), which must outlive it.
class KeImage : public KeSurface {
public:
    // Either (null, 0, 0, null, path) to load a file, or (pixels inside
    // source, width, height, source, "") to wrap a tile.
    KeImage(uint32_t* pixels, int32_t width, int32_t height, const KeSurface* source, std::string path);
    ~KeImage() override;

    const std::string& Path() const { return m_path; }
    const KePNGFile* PngFile() const { return m_pngFile.get(); }

private:
    void LoadFile();

    std::unique_ptr<KePNGFile> m_pngFile;
    std::string m_path;
};
