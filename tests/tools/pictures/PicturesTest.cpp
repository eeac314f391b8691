// The generated pictures against the rules the game's loaders and drawing
// rely on: format, sizes, sheet layouts, the transparent key and the colours
// that the game recolours at run time.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kKey{255, 0, 255};

struct Png {
    bool read = false;
    int colourType = -1;
    int bitDepth = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int Count(Rgb colour) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour)); }
};

// Reads a PNG as the game does: palette expanded, alpha dropped.
Png ReadPng(const fs::path& path)
{
    Png png;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return png;
    }
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return Png{};
    }
    png_init_io(reader, file);
    png_read_info(reader, info);
    png.colourType = png_get_color_type(reader, info);
    png.bitDepth = png_get_bit_depth(reader, info);
    png.width = static_cast<int>(png_get_image_width(reader, info));
    png.height = static_cast<int>(png_get_image_height(reader, info));
    png_set_expand(reader);
    png_set_strip_16(reader);
    png_set_strip_alpha(reader);
    png_set_gray_to_rgb(reader);
    png_read_update_info(reader, info);
    bytes.resize(static_cast<size_t>(png.width) * static_cast<size_t>(png.height) * 3);
    for (int y = 0; y < png.height; ++y) {
        rows.push_back(&bytes[static_cast<size_t>(y) * static_cast<size_t>(png.width) * 3]);
    }
    png_read_image(reader, rows.data());
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        png.pixels.push_back(Rgb{bytes[i], bytes[i + 1], bytes[i + 2]});
    }
    png.read = true;
    return png;
}

fs::path Assets()
{
    return fs::path(BLINKVALE_DATA_DIR) / "Assets";
}

Png Load(const std::string& relative)
{
    return ReadPng(Assets() / relative);
}

std::vector<std::string> Sized(const std::vector<std::string>& names, const std::string& folder)
{
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        for (const char* size : {"16", "32", "64"}) {
            paths.push_back(folder + name + "_" + size + ".png");
        }
    }
    return paths;
}

int SizeInName(const std::string& path)
{
    for (const int size : {16, 32, 64}) {
        if (path.find("_" + std::to_string(size) + ".png") != std::string::npos) {
            return size;
        }
    }
    return 0;
}

struct Expected {
    std::string path;
    int width;
    int height;
};

std::vector<Expected> FixedSizes()
{
    std::vector<Expected> expected = {{"Icon.png", 64, 64},
                                      {"Blocks/Finish_3D.png", 64, 64},
                                      {"Characters/Default.png", 64, 64},
                                      {"Characters/Default_Sides.png", 64, 64},
                                      {"Characters/Default_32.png", 32, 32},
                                      {"Characters/Default_32_Sides.png", 32, 32},
                                      {"Characters/Default_16.png", 16, 16},
                                      {"Characters/Default_16_Sides.png", 16, 16},
                                      {"Characters/Cow/Cow_16.png", 96, 16},
                                      {"Characters/Cow/Cow_32.png", 192, 32},
                                      {"Characters/Cow/Cow_64.png", 384, 64},
                                      {"Party/Versus.png", 192, 192},
                                      {"Party/Marathon.png", 192, 192}};
    std::vector<std::string> cells = {"Background_16.png", "Background_32.png", "Background_64.png"};
    for (const auto& group : {Sized({"Blank", "Orange", "Blue", "Green", "Yellow", "Red", "Border", "Fire", "Finish",
                                     "Editor", "EditorFlash"},
                                    "Blocks/"),
                              Sized({"SuperJump", "SpeedUp", "FlipScreen", "RedGateKey", "Disco"}, "Pickups/"),
                              Sized({"Red"}, "Gates/")}) {
        cells.insert(cells.end(), group.begin(), group.end());
    }
    for (const std::string& cell : cells) {
        const int size = SizeInName(cell) ? SizeInName(cell) : 0;
        expected.push_back({cell, size, size});
    }
    for (int frame = 0; frame < 6; ++frame) {
        expected.push_back({"Characters/DefaultAnimation/" + std::to_string(frame) + ".png", 64, 64});
        expected.push_back({"Characters/DefaultAnimation/32/" + std::to_string(frame) + ".png", 32, 32});
    }
    for (const char* flag : {"Dutch", "English", "French", "Norwegian"}) {
        expected.push_back({std::string("Lang/") + flag + ".png", 80, 40});
    }
    for (const char* button : {"Save", "Play", "MapSizeSmall", "MapSizeLarge", "Options", "LockedG", "UnlockedG",
                               "EditableG", "NotEditableG", "Dice", "Clear", "Fill", "Copy"}) {
        expected.push_back({std::string("EditorGUI/") + button + ".png", 32, 32});
        expected.push_back({std::string("EditorGUI/") + button + "Hover.png", 32, 32});
    }
    return expected;
}

const std::vector<std::string> kStatusIcons = {"Edited", "Locked", "Unlocked", "Editable", "NotEditable"};
const std::vector<std::string> kControlIcons = {"Select", "Place", "EditName", "MapSizeLarge", "Locked",
                                                "Editable", "ResetScore", "Clear", "Save", "Play",
                                                "Fill", "Dice", "Copy", "Back"};

// Colours that the Finish colour walk passes through (its six edges around
// the colour wheel, red at most 254).
bool OnRainbowWalk(Rgb c)
{
    return (c.r == 254 && c.b == 0) || (c.g == 255 && c.b == 0 && c.r <= 254) || (c.r == 0 && c.g == 255) ||
           (c.r == 0 && c.b == 255) || (c.g == 0 && c.b == 255 && c.r <= 254) || (c.r == 254 && c.g == 0);
}

} // namespace

TEST(Pictures, EveryPictureIsEightBitColourAtItsSize)
{
    for (const Expected& expected : FixedSizes()) {
        SCOPED_TRACE(expected.path);
        const Png png = Load(expected.path);
        ASSERT_TRUE(png.read);
        EXPECT_EQ(png.width, expected.width);
        EXPECT_EQ(png.height, expected.height);
    }
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(entry.path().extension(), ".png");
        const Png png = ReadPng(entry.path());
        ASSERT_TRUE(png.read);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_TRUE(png.colourType == PNG_COLOR_TYPE_RGB || png.colourType == PNG_COLOR_TYPE_PALETTE ||
                    png.colourType == PNG_COLOR_TYPE_RGB_ALPHA);
    }
}

TEST(Pictures, FreeSizesStayWithinWhatTheScreensLeaveThem)
{
    const Png logo = Load("Logo.png");
    ASSERT_TRUE(logo.read);
    EXPECT_LE(logo.height, 80);   // drawn at y 30, above the menu buttons at y 115
    EXPECT_LE(logo.width, 640);

    const Png eye = Load("Characters/Eye.png");
    const Png smallEye = Load("Characters/Eye_32.png");
    ASSERT_TRUE(eye.read && smallEye.read);
    EXPECT_LE(eye.width, 19);
    EXPECT_LE(smallEye.width, 9);
    EXPECT_LE(20 + 3 + eye.height, 64);
    EXPECT_LE(10 + 1 + smallEye.height, 32);

    std::set<int> badgeWidths;
    for (const char* badge : {"Gold", "Silver", "Bronze", "Badge"}) {
        const Png png = Load(std::string("Badges/") + badge + ".png");
        ASSERT_TRUE(png.read) << badge;
        badgeWidths.insert(png.width);
        EXPECT_LE(png.height, 40) << badge;
    }
    EXPECT_EQ(badgeWidths.size(), 1u);

    std::set<int> statusHeights;
    for (const std::string& icon : kStatusIcons) {
        const Png png = Load("EditorGUI/" + icon + ".png");
        ASSERT_TRUE(png.read) << icon;
        statusHeights.insert(png.height);
        EXPECT_LE(png.width, 24) << icon;   // the icons stand 26 pixels apart
    }
    EXPECT_EQ(statusHeights.size(), 1u);

    for (const std::string& icon : kControlIcons) {
        const Png png = Load("EditorGUI/DisplayControls/" + icon + ".png");
        ASSERT_TRUE(png.read) << icon;
        EXPECT_LE(png.width, 38) << icon;    // titles start 40 pixels right of the icon
        EXPECT_LE(png.height, 20) << icon;   // rows are 20 pixels apart
    }
}

TEST(Pictures, SheetsCutIntoWholeTilesThatThePaletteCanOffer)
{
    struct Grid {
        int rows;
        int columns;
    };
    const auto grid = [](const std::string& path, int tile) {
        const Png png = Load(path);
        EXPECT_TRUE(png.read) << path;
        EXPECT_EQ(png.width % tile, 0) << path;
        EXPECT_EQ(png.height % tile, 0) << path;
        return Grid{png.height / tile, png.width / tile};
    };
    const Grid tiles16 = grid("Blocks/Tileset_Forest_16.png", 16);
    const Grid tiles32 = grid("Blocks/Tileset_Forest_32.png", 32);
    const Grid tiles64 = grid("Blocks/Tileset_Forest_64.png", 64);
    EXPECT_GE(tiles32.rows, 12);
    EXPECT_GE(tiles32.columns, 6);   // one tile per cube face
    for (const Grid& other : {tiles16, tiles64}) {
        EXPECT_GE(other.rows, tiles32.rows);
        EXPECT_GE(other.columns, tiles32.columns);
    }

    const Grid decorations16 = grid("Decorations/Forest_Decorations_16.png", 16);
    const Grid decorations32 = grid("Decorations/Forest_Decorations_32.png", 32);
    const Grid decorations64 = grid("Decorations/Forest_Decorations_64.png", 64);
    const int decorations = decorations64.rows * decorations64.columns;
    EXPECT_GT(decorations, 0);
    EXPECT_LE(decorations, 96);   // decoration codes 150 to 245
    for (const Grid& other : {decorations16, decorations32}) {
        EXPECT_GE(other.rows, decorations64.rows);
        EXPECT_GE(other.columns, decorations64.columns);
    }
    // The editor's palette has 71 cells for the five plain blocks, the forest
    // blocks and the decorations together.
    EXPECT_LE(5 + tiles32.rows + decorations, 71);
}

TEST(Pictures, KeyIsExactlyMagentaWithNoPinkFringes)
{
    const auto nearKey = [](Rgb c) {
        return !(c == kKey) && std::abs(c.r - 255) <= 64 && c.g <= 64 && std::abs(c.b - 255) <= 64;
    };
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const Png png = ReadPng(entry.path());
        ASSERT_TRUE(png.read) << entry.path();
        EXPECT_TRUE(std::none_of(png.pixels.begin(), png.pixels.end(), nearKey)) << entry.path();
    }
}

TEST(Pictures, FinishCarriesTheRainbowStartAndNoOtherWalkColour)
{
    for (const char* finish : {"Blocks/Finish_16.png", "Blocks/Finish_32.png", "Blocks/Finish_64.png",
                               "Blocks/Finish_3D.png"}) {
        const Png png = Load(finish);
        ASSERT_TRUE(png.read) << finish;
        const Rgb start{254, 0, 0};
        EXPECT_GT(png.Count(start), png.width * png.height / 4) << finish;
        for (const Rgb& pixel : png.pixels) {
            ASSERT_TRUE(pixel == start || !OnRainbowWalk(pixel))
                << finish << ": " << pixel.r << ", " << pixel.g << ", " << pixel.b;
        }
    }
}

TEST(Pictures, PicturesCopiedWholeOrUsedAsCubeFacesAreOpaque)
{
    std::vector<std::string> opaque = {"Background_16.png", "Background_32.png", "Background_64.png",
                                       "Blocks/Tileset_Forest_16.png", "Blocks/Tileset_Forest_32.png",
                                       "Blocks/Tileset_Forest_64.png", "Party/Versus.png", "Party/Marathon.png"};
    const std::vector<std::string> plain =
        Sized({"Blank", "Orange", "Blue", "Green", "Yellow", "Red", "Border"}, "Blocks/");
    opaque.insert(opaque.end(), plain.begin(), plain.end());
    for (const std::string& path : opaque) {
        const Png png = Load(path);
        ASSERT_TRUE(png.read) << path;
        EXPECT_EQ(png.Count(kKey), 0) << path;
    }
}

TEST(Pictures, EditorMarksAreACyanFaceAndACyanFrame)
{
    const Rgb cyan{0, 255, 255};
    for (const int size : {16, 32, 64}) {
        const std::string suffix = "_" + std::to_string(size) + ".png";
        const Png face = Load("Blocks/Editor" + suffix);
        const Png frame = Load("Blocks/EditorFlash" + suffix);
        ASSERT_TRUE(face.read && frame.read) << size;
        EXPECT_EQ(face.Count(cyan), size * size) << size;
        const int border = std::max(1, size / 16);
        EXPECT_EQ(frame.Count(cyan), size * size - (size - 2 * border) * (size - 2 * border)) << size;
        EXPECT_EQ(frame.At(border, border), kKey) << size;
        EXPECT_EQ(frame.At(border - 1, size / 2), cyan) << size;
    }
}

TEST(Pictures, HeroIsTheWhiteBlockWithItsEyesWhereTheRaceDrawsThem)
{
    struct Face {
        std::string body;
        std::string eye;
        int left;
        int right;
        int top;
    };
    for (const Face& face : {Face{"Characters/Default.png", "Characters/Eye.png", 16, 42, 20},
                             Face{"Characters/Default_32.png", "Characters/Eye_32.png", 8, 22, 10}}) {
        const Png body = Load(face.body);
        const Png eye = Load(face.eye);
        ASSERT_TRUE(body.read && eye.read) << face.body;
        // What the race paints every frame: white, then the eye twice, keyed.
        std::vector<Rgb> painted(body.pixels.size(), Rgb{255, 255, 255});
        for (const int left : {face.left, face.right}) {
            for (int y = 0; y < eye.height; ++y) {
                for (int x = 0; x < eye.width; ++x) {
                    if (!(eye.At(x, y) == kKey)) {
                        painted[static_cast<size_t>((face.top + y) * body.width + left + x)] = eye.At(x, y);
                    }
                }
            }
        }
        EXPECT_EQ(body.pixels, painted) << face.body;
    }
}

TEST(Pictures, BlinkFramesCloseStepByStepOverBothEyes)
{
    struct Size {
        std::string folder;
        std::string eye;
        int left;
        int right;
        int top;
    };
    for (const Size& size : {Size{"Characters/DefaultAnimation/", "Characters/Eye.png", 16, 42, 20},
                             Size{"Characters/DefaultAnimation/32/", "Characters/Eye_32.png", 8, 22, 10}}) {
        const Png eye = Load(size.eye);
        ASSERT_TRUE(eye.read);
        int covered = -1;
        for (int frame = 0; frame < 6; ++frame) {
            const Png png = Load(size.folder + std::to_string(frame) + ".png");
            ASSERT_TRUE(png.read) << size.folder << frame;
            const int drawn = png.width * png.height - png.Count(kKey);
            if (frame == 0) {
                EXPECT_EQ(drawn, 0) << size.folder;
            } else {
                EXPECT_GT(drawn, covered) << size.folder << frame;
            }
            covered = drawn;
            if (frame == 5) {
                for (const int left : {size.left, size.right}) {
                    for (int y = 0; y < eye.height; ++y) {
                        for (int x = 0; x < eye.width; ++x) {
                            EXPECT_FALSE(png.At(left + x, size.top + y) == kKey) << size.folder << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(Pictures, GeneratorMakesTheSameBytesEveryRun)
{
    const fs::path folder = fs::temp_directory_path() / ("blinkvale-pictures-" + std::to_string(::getpid()));
    const fs::path generator = fs::path(BLINKVALE_DATA_DIR) / "blinkvale_pictures";
    const std::string command =
        "'" + generator.string() + "' '" + folder.string() + "' '" + (folder / "Sheet.png").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (entry.is_regular_file()) {
            const fs::path again = folder / "Assets" / fs::relative(entry.path(), Assets());
            EXPECT_EQ(bytes(entry.path()), bytes(again)) << entry.path();
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    fs::remove_all(folder);
}
