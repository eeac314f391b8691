#include "Screen/Surface/KePNGFile.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace {

KePNGFile::EarlySource g_earlySource = nullptr;
KePNGFile::HaltSuffixSource g_haltSuffixSource = nullptr;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The samples of a decoded image: rows of width x channels bytes, top row first.
struct Samples {
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
    int channels = 0;
};

// Every image becomes 8-bit RGB or RGBA: palette and grey are expanded to
// colour, transparency to an alpha channel, 16-bit samples keep their high byte.
void SetTransforms(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The header is read before any row and could declare anything up to
// 10^6 x 10^6: a side past this is refused before its buffers are sized. The
// game's largest picture is a quarter of it.
constexpr uint32_t kLargestSide = 4096;

enum class ReadResult { Read, TooLarge, Broken };

// Reads the header and the rows. A libpng error anywhere in here (a broken or
// truncated file) comes back as Broken.
ReadResult ReadImage(png_structp png, png_infop info, std::FILE* file, uint32_t& width, uint32_t& height,
                     Samples& samples)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return ReadResult::Broken;
    }
    png_set_read_fn(png, file, &KePNGFile::ReadCallback);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width > kLargestSide || height > kLargestSide) {
        width = 0;
        height = 0;
        return ReadResult::TooLarge;
    }
    SetTransforms(png, info);
    samples.channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    KE_ASSERT((samples.channels == 3 || samples.channels == 4) &&
              rowBytes == size_t{width} * static_cast<size_t>(samples.channels));
    samples.bytes.resize(rowBytes * height);
    samples.rows.resize(height);
    for (uint32_t y = 0; y < height; ++y) {
        samples.rows[y] = samples.bytes.data() + rowBytes * y;
    }
    png_read_image(png, samples.rows.data());
    return ReadResult::Read;
}

// A picture that stops the game is one of its data files, which a newer
// build brings whole: the application's KE_ERROR_MESSAGE_SUFFIX says so, as it
// does under the shader halts (nothing without an application).
std::string ErrorSuffix()
{
    return g_haltSuffixSource != nullptr ? g_haltSuffixSource() : std::string();
}

[[noreturn]] void Halt(const std::string& caption, const std::string& text)
{
    KeFatalHalt(caption, text + ErrorSuffix());
}

[[noreturn]] void HaltInvalidType(const std::string& path)
{
    Halt("Halt: Invalid Image Type", "App halted when loading invalid image type: " + path + " (KePNGFile::Load)");
}

} // namespace

KePNGFile::KePNGFile(std::string path) : m_path(std::move(path))
{
    Load(m_path);
}

void KePNGFile::ReadCallback(png_struct_def* png, unsigned char* destination, size_t length)
{
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(destination, 1, length, file) != length) {
        png_error(png, "the file ends too early");
    }
}

KePNGDecoded KePNGFile::Decode(const std::string& path)
{
    KePNGDecoded decoded;
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return decoded;
    }
    decoded.status = KePNGStatus::InvalidType;
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return decoded;
    }
    decoded.status = KePNGStatus::NoReadStruct;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return decoded;
    }
    decoded.status = KePNGStatus::NoInfoStruct;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return decoded;
    }
    Samples samples;
    const ReadResult read = ReadImage(png, info, file.get(), decoded.width, decoded.height, samples);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read != ReadResult::Read) {
        decoded.status = read == ReadResult::TooLarge ? KePNGStatus::InvalidType : KePNGStatus::BrokenRows;
        return decoded;
    }
    decoded.pixels.assign(size_t{decoded.width} * decoded.height, 0);
    for (uint32_t y = 0; y < decoded.height; ++y) {
        const png_byte* sample = samples.rows[y];
        uint32_t* pixel = decoded.pixels.data() + size_t{decoded.width} * y;
        for (uint32_t x = 0; x < decoded.width; ++x, sample += samples.channels) {
            pixel[x] = (uint32_t{sample[0]} << 16) | (uint32_t{sample[1]} << 8) | sample[2];
        }
    }
    decoded.status = KePNGStatus::Decoded;
    return decoded;
}

void KePNGFile::SetEarlySource(EarlySource source)
{
    g_earlySource = source;
}

void KePNGFile::SetHaltSuffixSource(HaltSuffixSource source)
{
    g_haltSuffixSource = source;
}

void KePNGFile::Load(const std::string& path)
{
    std::optional<KePNGDecoded> early = g_earlySource != nullptr ? g_earlySource(path) : std::nullopt;
    KePNGDecoded decoded = early ? std::move(*early) : Decode(path);
    switch (decoded.status) {
    case KePNGStatus::Decoded: break;
    case KePNGStatus::NotFound:
        Halt("Halt: Could not find image", "App halted when loading image: " + path + " (KePNGFile::Load)");
    case KePNGStatus::InvalidType: HaltInvalidType(path);
    case KePNGStatus::NoReadStruct:
        Halt("Halt: Unable to read image", "App halted when reading from image: " + path + " (KePNGFile::Load)");
    case KePNGStatus::NoInfoStruct:
        Halt("Halt: Unable to read image info",
             "App halted when reading info from image: " + path + " (KePNGFile::Load)");
    case KePNGStatus::BrokenRows:
        Halt("Halt: Unable to read image rows",
             "App halted when reading rows from image: " + path + " (KePNGFile::Load)");
    }
    m_width = decoded.width;
    m_height = decoded.height;
    m_pixels = std::move(decoded.pixels);
}
