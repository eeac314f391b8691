#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// PNG files that the tests write themselves with libpng.
namespace pngfixture {

struct Image {
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rows; // packed rows, exactly as the file stores them
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha; // a tRNS chunk for palette images
    bool colourKey = false;            // a tRNS chunk for grey and RGB images
    png_color_16 key{};
};

// An image without palette or transparency.
Image Plain(int colourType, int bitDepth, uint32_t width, uint32_t height, std::vector<uint8_t> rows);

// A folder inside this run's temporary data folder.
std::filesystem::path Folder();

// Writes the image; returns the file's path.
std::filesystem::path Write(const std::string& name, const Image& image);

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes);

// The bytes of a written file with its header changed to declare width x
// height (the header's checksum made right again); the rows stay the file's.
std::string DeclaringSize(const std::filesystem::path& file, uint32_t width, uint32_t height);

} // namespace pngfixture
