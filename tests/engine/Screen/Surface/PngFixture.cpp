/*
 * Builds small PNG files for tests with libpng and zlib. A filled Image goes to Write, which turns
 * its packed rows and optional palette or transparency into a file under Folder and returns the
 * path. DeclaringSize takes such a path and gives back altered bytes, which WriteBytes can store
 * as a second file.
 */
#include "PngFixture.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace pngfixture {

Image Plain(int colourType, int bitDepth, uint32_t width, uint32_t height, std::vector<uint8_t> rows)
{
    Image image;
    image.colourType = colourType;
    image.bitDepth = bitDepth;
    image.width = width;
    image.height = height;
    image.rows = std::move(rows);
    return image;
}

std::filesystem::path Folder()
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "png-fixtures";
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path Write(const std::string& name, const Image& image)
{
    const std::filesystem::path path = Folder() / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The null checks come first because png_jmpbuf needs a valid png. An error in a later libpng
    // call jumps back here with a non-zero setjmp result, so it too ends in the exception.
    if (file == nullptr || png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    }
    if (!image.paletteAlpha.empty()) {
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
    }
    if (image.colourKey) {
        png_set_tRNS(png, info, nullptr, 0, &image.key);
    }
    png_write_info(png, info);
    // Rows are taken as equally long, so height must not be zero. A 4 x 2 RGB image at 8 bits has
    // 24 bytes, 12 for each row.
    const size_t rowBytes = image.rows.size() / image.height;
    for (uint32_t y = 0; y < image.height; ++y) {
        png_write_row(png, image.rows.data() + rowBytes * y);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = Folder() / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string DeclaringSize(const std::filesystem::path& file, uint32_t width, uint32_t height)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The signature, then the header chunk: length, "IHDR", width, height, ...
    constexpr size_t kType = 12;
    constexpr size_t kData = 16;
    constexpr size_t kDataLength = 13;
    auto put32 = [&bytes](size_t at, uint32_t value) {
        for (int k = 0; k < 4; ++k) {
            // PNG stores integers with the high byte first: 400 becomes 00 00 01 90.
            bytes[at + k] = static_cast<char>(value >> (24 - 8 * k));
        }
    };
    put32(kData, width);
    put32(kData + 4, height);
    const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + kType);
    // The checksum covers the type and the 13 data bytes, bytes 12 to 28, and is stored at 29. It
    // must come after both sizes are patched.
    put32(kData + kDataLength, static_cast<uint32_t>(crc32(0, chunk, 4 + kDataLength)));
    return bytes;
}

} // namespace pngfixture
