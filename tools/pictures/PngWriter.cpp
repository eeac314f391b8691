/*
 * Writes a canvas to disk through libpng, row by row. WritePng opens and closes the file, while
 * Encode owns the libpng structures and frees them on each way out; success needs both the
 * encoding and the closing to succeed.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace pictures {

namespace {

bool Encode(std::FILE* file, const Canvas& canvas)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Declared before setjmp so that an error jump does not skip its construction or destructor.
    // It holds one row at three bytes a pixel.
    std::vector<png_byte> row(static_cast<size_t>(canvas.Width()) * 3);
    // libpng reports an error in the calls below by jumping back here, with a nonzero result.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()), static_cast<png_uint_32>(canvas.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb pixel = canvas.At(x, y);
            row[static_cast<size_t>(x) * 3] = pixel.r;
            row[static_cast<size_t>(x) * 3 + 1] = pixel.g;
            row[static_cast<size_t>(x) * 3 + 2] = pixel.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, const Canvas& canvas)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Could not create %s\n", path.c_str());
        return false;
    }
    const bool encoded = Encode(file, canvas);
    // Closing flushes buffered bytes and so can fail itself; it runs even after a failed encoding.
    const bool closed = std::fclose(file) == 0;
    if (!encoded || !closed) {
        std::fprintf(stderr, "Could not write %s\n", path.c_str());
    }
    return encoded && closed;
}

} // namespace pictures
