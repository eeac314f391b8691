/*
 * Writes small PNG files in many layouts, loads them and compares the decoded 32-bit words. The
 * helpers describe the same six colours in different encodings, so one list of expected pixels
 * serves them all. Files that are missing, damaged or too large are loaded in death tests, because
 * the constructor ends the process with code 1. Their patterns check the caption, the file name
 * and the suffix taken from the application's registry.
 */
#include "Screen/Surface/KePNGFile.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "EngineTop/KeApp.h"

#include "PngFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using pngfixture::Image;
using pngfixture::Plain;

namespace {

// Three pixels in a row, then three more: red, green, blue / magenta, (1, 2, 3), white.
const std::vector<uint32_t> kSixColours = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FF00FF, 0x00010203, 0x00FFFFFF};

Image Rgb8()
{
    return Plain(PNG_COLOR_TYPE_RGB, 8, 3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 1, 2, 3, 255, 255, 255});
}

Image Rgba8()
{
    // Alpha 0 on the red and the magenta pixel: the file's alpha is not used.
    return Plain(PNG_COLOR_TYPE_RGB_ALPHA, 8, 3, 2,
                 {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 255, 0, 255, 0, 1, 2, 3, 7, 255, 255, 255, 255});
}

// PNG stores the high byte of a 16-bit sample first. The low byte 0x9C tells cutting from
// rounding: 0x019C is 412, and 412 / 257 rounds to 2, while the expected sample is the plain high
// byte, 1.
Image Rgb16()
{
    // Each sample's high byte counts; the low bytes are noise.
    Image image = Plain(PNG_COLOR_TYPE_RGB, 16, 3, 2, {});
    const uint8_t high[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 255, 1, 2, 3, 255, 255, 255};
    for (const uint8_t byte : high) {
        image.rows.push_back(byte);
        image.rows.push_back(0x9C);
    }
    return image;
}

// The palette lists the six colours in their expected order, so the indices simply count from 0 to
// 5. Alpha is given for the first four entries only, which PNG allows, and must not change the
// result.
Image Palette(int bitDepth, bool withAlpha)
{
    Image image = Plain(PNG_COLOR_TYPE_PALETTE, bitDepth, 3, 2, {});
    image.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}, {1, 2, 3}, {255, 255, 255}};
    if (bitDepth == 8) {
        image.rows = {0, 1, 2, 3, 4, 5};
    } else { // 4 bits: two indices a byte, rows padded to whole bytes
        // Row 0 is 0, 1, 2 and a padding nibble, row 1 is 3, 4, 5 and another. A reader that
        // ignored the padding would start row 1 at the wrong index.
        image.rows = {0x01, 0x20, 0x34, 0x50};
    }
    if (withAlpha) {
        image.paletteAlpha = {0, 128, 255, 0};
    }
    return image;
}

// Big enough that a file cut in half ends inside the image data.
Image Noise()
{
    // 64 x 64 x 3 is 12288 bytes that hardly compress, so the image data makes up nearly the whole
    // file.
    Image image = Plain(PNG_COLOR_TYPE_RGB, 8, 64, 64, {});
    // A fixed seed gives the same file on each run; the state wraps at 32 bits, which is defined
    // for unsigned numbers.
    uint32_t state = 12345;
    for (int i = 0; i < 64 * 64 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after a few
        // steps.
        image.rows.push_back(static_cast<uint8_t>(state >> 16));
    }
    return image;
}

// The file declares pure red as its transparent colour. The first pixel is red and must still come
// out as 0x00FF0000.
Image RgbWithColourKey()
{
    Image image = Rgb8();
    image.colourKey = true;
    image.key.red = 255;
    image.key.green = 0;
    image.key.blue = 0;
    return image;
}

} // namespace

TEST(KePNGFile, DecodesEveryLayoutIntoOpaqueRgbWordsTopRowFirst)
{
    struct Case {
        const char* name;
        Image image;
        std::vector<uint32_t> pixels;
    };
    // The grey rows worked through: 0xA0 is 1010 0000, so its first three bits give white, black,
    // white; 0x12FF and 0xFE01 keep 0x12 and 0xFE; 40 and 200 become 0x28 and 0xC8 in all three
    // channels, whatever their alpha.
    const std::vector<Case> cases = {
        {"rgb8.png", Rgb8(), kSixColours},
        {"rgba8.png", Rgba8(), kSixColours},
        {"rgb16.png", Rgb16(), kSixColours},
        {"rgb-key.png", RgbWithColourKey(), kSixColours},
        {"palette8.png", Palette(8, false), kSixColours},
        {"palette8-trns.png", Palette(8, true), kSixColours},
        {"palette4-trns.png", Palette(4, true), kSixColours},
        {"grey8.png", Plain(PNG_COLOR_TYPE_GRAY, 8, 3, 1, {0, 128, 255}), {0x00000000, 0x00808080, 0x00FFFFFF}},
        {"grey1.png", Plain(PNG_COLOR_TYPE_GRAY, 1, 3, 1, {0xA0}), {0x00FFFFFF, 0x00000000, 0x00FFFFFF}},
        {"grey16.png", Plain(PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0x12, 0xFF, 0xFE, 0x01}), {0x00121212, 0x00FEFEFE}},
        {"grey-alpha.png", Plain(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, {40, 0, 200, 255}), {0x00282828, 0x00C8C8C8}},
    };
    for (const Case& c : cases) {
        const KePNGFile file(pngfixture::Write(c.name, c.image).string());
        // The sizes are asserted first, since the copy below reads as many words as they multiply
        // to.
        ASSERT_EQ(file.Width(), c.image.width) << c.name;
        ASSERT_EQ(file.Height(), c.image.height) << c.name;
        const std::vector<uint32_t> pixels(file.Pixels(), file.Pixels() + file.Width() * file.Height());
        EXPECT_EQ(pixels, c.pixels) << c.name;
    }
}

TEST(KePNGFileDeathTest, BrokenFilesHaltWithTheirCaptionAndName)
{
    const std::filesystem::path good = pngfixture::Write("whole.png", Noise());
    std::ifstream in(good, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string missing = "Assets/NoSuchFolder/Missing.png";

    struct Case {
        std::string path;
        std::string expected;
    };
    // The cuts follow the PNG layout. Five bytes are fewer than the 8-byte signature. Twenty hold
    // the signature, the header chunk's length and type and just the width, out of 13 bytes of
    // header data. Half the file ends in the noise.
    const std::vector<Case> cases = {
        {missing, "Halt: Could not find image: App halted when loading image: " + missing + " \\(KePNGFile::Load\\)"},
        // A death test's child writes the files anew: the patterns match their names.
        {pngfixture::WriteBytes("short.png", bytes.substr(0, 5)).string(),
         "Halt: Invalid Image Type: App halted when loading invalid image type: [^ ]*/short\\.png "
         "\\(KePNGFile::Load\\)"},
        {pngfixture::WriteBytes("text.png", "just some text, not an image").string(),
         "Halt: Invalid Image Type: .*/text\\.png"},
        // Cut inside the header chunk, and inside the image data.
        {pngfixture::WriteBytes("cut-header.png", bytes.substr(0, 20)).string(),
         "Halt: Unable to read image rows: App halted when reading rows from image: [^ ]*/cut-header\\.png "
         "\\(KePNGFile::Load\\)"},
        {pngfixture::WriteBytes("cut-rows.png", bytes.substr(0, bytes.size() / 2)).string(),
         "Halt: Unable to read image rows: .*/cut-rows\\.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(KePNGFile{c.path}, testing::ExitedWithCode(1), c.expected) << c.path;
    }
}

// An application made only for its settings.
class SettingsOnlyApp : public KeApp {
public:
    // Empty, because the tests below use the application for its registry and never run it.
    void Create() override {}
    void Frame() override {}
};

TEST(KePNGFileDeathTest, TheHaltEndsWithTheApplicationsErrorMessageSuffix)
{
    const std::string broken = pngfixture::WriteBytes("suffixed.png", "not a picture").string();
    EXPECT_EXIT(
        {
            SettingsOnlyApp app;
            app.Registry()->SetString(KeSetting::ErrorMessageSuffix, "\n\nPlease download the latest version.");
            KeApp::SetInstance(&app);
            const KePNGFile file(broken);
        },
        testing::ExitedWithCode(1),
        "Halt: Invalid Image Type: App halted when loading invalid image type: [^ ]*/suffixed\\.png "
        "\\(KePNGFile::Load\\)\n\nPlease download the latest version\\.");
    // The same suffix on the other path: here the file cannot be opened at all, while above it
    // opens and has the wrong signature.
    EXPECT_EXIT(
        {
            SettingsOnlyApp app;
            app.Registry()->SetString(KeSetting::ErrorMessageSuffix, "\n\nPlease download the latest version.");
            KeApp::SetInstance(&app);
            const KePNGFile file("Assets/NoSuchFolder/Missing.png");
        },
        testing::ExitedWithCode(1), "Halt: Could not find image: .*\n\nPlease download the latest version\\.");
}

TEST(KePNGFileDeathTest, AnImageDeclaredTooLargeIsRefusedBeforeItsRowsAreRead)
{
    const std::filesystem::path small = pngfixture::Write("small.png", Plain(PNG_COLOR_TYPE_RGB, 8, 1, 1, {1, 2, 3}));
    // Two sizes are far too large in total, two exceed a side of 4096 by one pixel while holding
    // just 4097 pixels, so the sides must be limited as well as the area.
    const std::pair<uint32_t, uint32_t> sizes[] = {{1000000, 1000000}, {20000, 20000}, {4097, 1}, {1, 4097}};
    for (const auto& [width, height] : sizes) {
        const std::string name = std::to_string(width) + "x" + std::to_string(height) + ".png";
        const std::filesystem::path path =
            pngfixture::WriteBytes(name, pngfixture::DeclaringSize(small, width, height));
        // The data in the file is enough for a single pixel. Reading rows would end in "Unable to
        // read image rows", so this caption shows that the header alone led to the refusal.
        EXPECT_EXIT(KePNGFile{path.string()}, testing::ExitedWithCode(1),
                    "^Halt: Invalid Image Type: App halted when loading invalid image type")
            << name;
    }
    // The largest side that is accepted, to pin the limit from below; the last pixel shows that
    // the row was decoded to its end.
    const KePNGFile widest(
        pngfixture::Write("widest.png", Plain(PNG_COLOR_TYPE_GRAY, 8, 4096, 1, std::vector<uint8_t>(4096, 9)))
            .string());
    EXPECT_EQ(widest.Width(), 4096u);
    EXPECT_EQ(widest.Pixels()[4095], 0x00090909u);
}
