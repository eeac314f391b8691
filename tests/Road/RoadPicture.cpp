/*
 * Holds a picture as one 0xRRGGBB word per pixel, cuts and compares pictures, and converts them to
 * and from PNG. Both comparisons measure pixels with ChannelDistance and give 0 for pictures of
 * different sizes; they differ in which pixels they count. ReadPng answers a failure with an empty
 * picture, and WritePng returns without a report when the file cannot be opened or libpng fails.
 */
#include "Road/RoadPicture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace road {
namespace {
// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;
} // namespace

RoadPicture::RoadPicture(int32_t width, int32_t height, std::vector<uint32_t> pixels)
    : m_width(width), m_height(height), m_pixels(std::move(pixels))
{
}

RoadPicture RoadPicture::Crop(const Rect& area) const
{
    const int32_t x0 = std::clamp(area.x, 0, m_width);
    const int32_t y0 = std::clamp(area.y, 0, m_height);
    // The far edges are clamped to no less than the near ones, so an area outside the picture
    // gives an empty crop, not a negative size. On a picture 640 wide, x 600 with width 100 yields
    // 40 columns.
    const int32_t x1 = std::clamp(area.x + area.width, x0, m_width);
    const int32_t y1 = std::clamp(area.y + area.height, y0, m_height);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>((x1 - x0) * (y1 - y0)));
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            pixels.push_back(At(x, y));
        }
    }
    return {x1 - x0, y1 - y0, std::move(pixels)};
}

bool IsBright(uint32_t pixel)
{
    constexpr uint32_t kBright = 0xB0;
    // One channel is enough: pure blue 0x0000FF is bright, the grey 0xAFAFAF is not.
    return ((pixel >> 16) & 0xFF) >= kBright || ((pixel >> 8) & 0xFF) >= kBright || (pixel & 0xFF) >= kBright;
}

int32_t ChannelDistance(uint32_t a, uint32_t b)
{
    int32_t largest = 0;
    // Goes through blue, green and red: 0x102030 against 0x152010 differs by 32, 0 and 5, which
    // gives 32.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        largest = std::max(largest, std::abs(ca - cb));
    }
    return largest;
}

double RoadPicture::ShareAlike(const RoadPicture& reference, int32_t tolerance) const
{
    if (m_width != reference.m_width || m_height != reference.m_height || m_pixels.empty()) {
        return 0.0;
    }
    size_t alike = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        // The reference alone decides which rule applies. Where it is 0x202020, a pixel of
        // 0x606060 counts as alike whatever the tolerance, and 0xC0C0C0 does not.
        const uint32_t expected = reference.m_pixels[i];
        const bool same =
            IsBright(expected) ? ChannelDistance(m_pixels[i], expected) <= tolerance : !IsBright(m_pixels[i]);
        alike += same ? 1 : 0;
    }
    return static_cast<double>(alike) / static_cast<double>(m_pixels.size());
}

double RoadPicture::InkAlike(const RoadPicture& other, int32_t ink, int32_t tolerance) const
{
    if (m_width != other.m_width || m_height != other.m_height) {
        return 0.0;
    }
    // The distance to black is the pixel's largest channel, so one strong channel makes it ink.
    const auto inked = [ink](uint32_t pixel) { return ChannelDistance(pixel, 0) >= ink; };
    size_t counted = 0;
    size_t alike = 0;
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        // Taking ink from either picture makes missing and surplus ink both count against the
        // match: 10 matching pixels and 10 that are far off in one picture give 0.5.
        if (inked(m_pixels[i]) || inked(other.m_pixels[i])) {
            ++counted;
            alike += ChannelDistance(m_pixels[i], other.m_pixels[i]) <= tolerance ? 1 : 0;
        }
    }
    // Two blank pictures have nothing to compare and give 0, not a perfect match.
    return counted > 0 ? static_cast<double>(alike) / static_cast<double>(counted) : 0.0;
}

void RoadPicture::WritePng(const std::filesystem::path& path) const
{
    std::filesystem::create_directories(path.parent_path());
    const File file(std::fopen(path.c_str(), "wb"));
    if (!file || m_pixels.empty()) {
        return;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The file is closed by its owner on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(m_width) * 3);
    for (int32_t y = 0; y < m_height; ++y) {
        for (int32_t x = 0; x < m_width; ++x) {
            const uint32_t pixel = At(x, y);
            // The casts keep the low byte, so 0x123456 is stored as 0x12, 0x34, 0x56, the order
            // PNG expects for RGB.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixel >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixel >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

RoadPicture RoadPicture::ReadPng(const std::filesystem::path& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    // On a little-endian machine the bytes B, G, R, A read as one 0xAARRGGBB word, so only the
    // alpha has to be masked off below.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    // A row stride of 0 means tightly packed rows, which matches the one word per pixel allocated
    // above.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    for (uint32_t& pixel : pixels) {
        pixel &= 0xFFFFFFu;
    }
    return {static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), std::move(pixels)};
}

} // namespace road
