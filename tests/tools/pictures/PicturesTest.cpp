// The generated pictures against the rules the game's loaders and drawing
// rely on: format, sizes, sheet layouts, the transparent key and the colours
// that the game recolours at run time.
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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
// Checks the generated pictures by loading them as the game does, into plain arrays of pixels, and
// comparing sizes, colours and layouts with what the drawing code expects. What loading hides, the
// colour type and depth, is read from the PNG file directly. Load and LoadFile report a missing
// file as an empty picture, so the tests look at its loaded flag before relying on its pixels. The
// tests share no changing state; the last one runs the generator again and compares bytes.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Signed channels let callers subtract without wrapping round: 0x00FE0000 gives red 254, and 254 -
// 255 is -1.
Rgb Channels(uint32_t pixel)
{
    return Rgb{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
               static_cast<int>(pixel & 0xFF)};
}

constexpr uint32_t kKey = KeSurface::KeyColor;

// A picture as the game sees it: loaded through KeImage, 0x00RRGGBB pixels.
struct Picture {
    bool loaded = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    // Pixels lie row after row without gaps: in a picture 64 wide, (3, 2) is at 2 * 64 + 3 = 131.
    // Nothing checks the range, and an x beyond the width lands in the next row.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    int Count(uint32_t colour) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour)); }
};

// A missing file would halt the loader (and the test program with it), so it
// fails here first.
Picture LoadFile(const fs::path& path)
{
    Picture picture;
    if (!fs::is_regular_file(path)) {
        return picture;
    }
    const KeImage image(nullptr, 0, 0, nullptr, path.string());
    picture.width = image.Width();
    picture.height = image.Height();
    for (int y = 0; y < image.Height(); ++y) {
        // Rows in the image are a pitch apart, counted in pixels, and the pitch need not equal the
        // width. Copying only the width of each row gives the gapless layout that At and
        // whole-picture comparisons need.
        const uint32_t* row = image.Pixels() + static_cast<ptrdiff_t>(image.Pitch()) * y;
        picture.pixels.insert(picture.pixels.end(), row, row + image.Width());
    }
    // Set last, so a picture with this flag has its size and all its pixels.
    picture.loaded = true;
    return picture;
}

struct Header {
    bool read = false;
    // PNG uses 0 for greyscale, so a header that was not read needs a value outside the real
    // types.
    int colourType = -1;
    int bitDepth = 0;
};

// The file's own colour type and depth, which the loaded pixels no longer show.
Header ReadHeader(const fs::path& path)
{
    Header header;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return header;
    }
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(reader);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The reader and the file must be released here, because the code below is never finished in
    // that case. A new Header is returned since a local changed after setjmp has no dependable
    // value after the jump.
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        std::fclose(file);
        return Header{};
    }
    png_init_io(reader, file);
    // Reads only the chunks ahead of the image data, so damage in the pixels themselves is not
    // noticed here.
    png_read_info(reader, info);
    header = Header{true, png_get_color_type(reader, info), png_get_bit_depth(reader, info)};
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    return header;
}

fs::path Assets()
{
    return fs::path(BLINKVALE_DATA_DIR) / "Assets";
}

Picture Load(const std::string& relative)
{
    return LoadFile(Assets() / relative);
}

// Every name gives three paths: "Blank" in "Blocks/" becomes Blocks/Blank_16.png,
// Blocks/Blank_32.png and Blocks/Blank_64.png.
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
        // The size must stand right before the extension. "Background_32.png" gives 32, while
        // "Default_32_Sides.png" gives 0, which is why such names have their sizes written out in
        // the table.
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

// Pictures whose size can't be told from the name are listed with it; the square ones that end in
// their size are gathered first and measured by name. A new fixed-size picture belongs here, or
// only its format will be checked.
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
    for (const auto& group :
         {Sized({"Blank", "Orange", "Blue", "Green", "Yellow", "Red", "Border", "Fire", "Finish", "Editor",
                 "EditorFlash"},
                "Blocks/"),
          Sized({"SuperJump", "SpeedUp", "FlipScreen", "RedGateKey", "Disco"}, "Pickups/"), Sized({"Red"}, "Gates/")}) {
        cells.insert(cells.end(), group.begin(), group.end());
    }
    for (const std::string& cell : cells) {
        // A name without a size would expect 0 x 0 and so fail the test rather than pass
        // unmeasured.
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
        // Each button needs a second picture of the same size with "Hover" added to its name.
        expected.push_back({std::string("EditorGUI/") + button + ".png", 32, 32});
        expected.push_back({std::string("EditorGUI/") + button + "Hover.png", 32, 32});
    }
    return expected;
}

const std::vector<std::string> kStatusIcons = {"Edited", "Locked", "Unlocked", "Editable", "NotEditable"};
const std::vector<std::string> kControlIcons = {"Select",   "Place",      "EditName", "MapSizeLarge", "Locked",
                                                "Editable", "ResetScore", "Clear",    "Save",         "Play",
                                                "Fill",     "Dice",       "Copy",     "Back"};

// Colours that the Finish colour walk passes through (its six edges around
// the colour wheel, red at most 254).
bool OnRainbowWalk(uint32_t pixel)
{
    const Rgb c = Channels(pixel);
    // On each edge one channel moves while the other two stand still, starting from red towards
    // yellow. The limit of 254 on red keeps the key out: magenta with red 255 matches none of the
    // six cases, and neither does pure red 0x00FF0000.
    return (c.r == 254 && c.b == 0) || (c.g == 255 && c.b == 0 && c.r <= 254) || (c.r == 0 && c.g == 255) ||
           (c.r == 0 && c.b == 255) || (c.g == 0 && c.b == 255 && c.r <= 254) || (c.r == 254 && c.g == 0);
}

} // namespace

TEST(Pictures, EveryPictureIsEightBitColourAtItsSize)
{
    // The list proves that the expected files exist at their sizes. The walk over the folder below
    // adds the format check for every file, listed or not.
    for (const Expected& expected : FixedSizes()) {
        SCOPED_TRACE(expected.path);
        const Picture png = Load(expected.path);
        ASSERT_TRUE(png.loaded);
        EXPECT_EQ(png.width, expected.width);
        EXPECT_EQ(png.height, expected.height);
    }
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(entry.path().extension(), ".png");
        const Header header = ReadHeader(entry.path());
        ASSERT_TRUE(header.read);
        EXPECT_EQ(header.bitDepth, 8);
        // Greyscale files fail here, with or without alpha.
        EXPECT_TRUE(header.colourType == PNG_COLOR_TYPE_RGB || header.colourType == PNG_COLOR_TYPE_PALETTE ||
                    header.colourType == PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_TRUE(LoadFile(entry.path()).loaded);
    }
}

TEST(Pictures, FreeSizesStayWithinWhatTheScreensLeaveThem)
{
    const Picture logo = Load("Logo.png");
    ASSERT_TRUE(logo.loaded);
    EXPECT_LE(logo.height, 80); // drawn at y 30, above the menu buttons at y 115
    EXPECT_LE(logo.width, 640);

    const Picture eye = Load("Characters/Eye.png");
    const Picture smallEye = Load("Characters/Eye_32.png");
    ASSERT_TRUE(eye.loaded && smallEye.loaded);
    // The right eye starts at column 42 of the 64 pixel face, so a width of 19 ends it at 61. On
    // the small face 22 + 9 = 31 stays within 32.
    EXPECT_LE(eye.width, 19);
    EXPECT_LE(smallEye.width, 9);
    // Leaves the eye at most 41 pixels of height, and the small one below at most 21.
    EXPECT_LE(20 + 3 + eye.height, 64);
    EXPECT_LE(10 + 1 + smallEye.height, 32);

    // A set keeps equal widths once, so a size of 1 at the end means all four badges are equally
    // wide. The heights of the status icons are compared in the same way below.
    std::set<int> badgeWidths;
    for (const char* badge : {"Gold", "Silver", "Bronze", "Badge"}) {
        const Picture png = Load(std::string("Badges/") + badge + ".png");
        ASSERT_TRUE(png.loaded) << badge;
        badgeWidths.insert(png.width);
        EXPECT_LE(png.height, 40) << badge;
    }
    EXPECT_EQ(badgeWidths.size(), 1u);

    std::set<int> statusHeights;
    for (const std::string& icon : kStatusIcons) {
        const Picture png = Load("EditorGUI/" + icon + ".png");
        ASSERT_TRUE(png.loaded) << icon;
        statusHeights.insert(png.height);
        EXPECT_LE(png.width, 24) << icon; // the icons stand 26 pixels apart
    }
    EXPECT_EQ(statusHeights.size(), 1u);

    for (const std::string& icon : kControlIcons) {
        const Picture png = Load("EditorGUI/DisplayControls/" + icon + ".png");
        ASSERT_TRUE(png.loaded) << icon;
        EXPECT_LE(png.width, 38) << icon;  // titles start 40 pixels right of the icon
        EXPECT_LE(png.height, 20) << icon; // rows are 20 pixels apart
    }
}

TEST(Pictures, SheetsCutIntoWholeTilesThatThePaletteCanOffer)
{
    struct Grid {
        int rows;
        int columns;
    };
    // Uses EXPECT because googletest's ASSERT returns without a value, which a lambda returning a
    // Grid can't do. A missing sheet comes out as 0 rows and 0 columns, passes the remainder
    // checks and then fails the lower bounds further on.
    const auto grid = [](const std::string& path, int tile) {
        const Picture png = Load(path);
        EXPECT_TRUE(png.loaded) << path;
        EXPECT_EQ(png.width % tile, 0) << path;
        EXPECT_EQ(png.height % tile, 0) << path;
        return Grid{png.height / tile, png.width / tile};
    };
    const Grid tiles16 = grid("Blocks/Tileset_Forest_16.png", 16);
    const Grid tiles32 = grid("Blocks/Tileset_Forest_32.png", 32);
    const Grid tiles64 = grid("Blocks/Tileset_Forest_64.png", 64);
    EXPECT_GE(tiles32.rows, 12);
    EXPECT_GE(tiles32.columns, 6); // one tile per cube face
    // The sheet of 32 pixel tiles sets the number of blocks. The other two may hold more but not
    // fewer, or a block would have no tile at some size.
    for (const Grid& other : {tiles16, tiles64}) {
        EXPECT_GE(other.rows, tiles32.rows);
        EXPECT_GE(other.columns, tiles32.columns);
    }

    const Grid decorations16 = grid("Decorations/Forest_Decorations_16.png", 16);
    const Grid decorations32 = grid("Decorations/Forest_Decorations_32.png", 32);
    const Grid decorations64 = grid("Decorations/Forest_Decorations_64.png", 64);
    // Here the sheet of 64 pixel tiles sets the number, and the two smaller ones must reach at
    // least its rows and columns.
    const int decorations = decorations64.rows * decorations64.columns;
    EXPECT_GT(decorations, 0);
    EXPECT_LE(decorations, 96); // decoration codes 150 to 245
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
    // Only the exact key is transparent, so a pixel merely close to it would be drawn as a pink
    // speck. Close means within 64 on all three channels: 240, 16, 240 is refused, while anything
    // with green above 64 passes.
    const auto nearKey = [](uint32_t pixel) {
        const Rgb c = Channels(pixel);
        return pixel != kKey && std::abs(c.r - 255) <= 64 && c.g <= 64 && std::abs(c.b - 255) <= 64;
    };
    for (const auto& entry : fs::recursive_directory_iterator(Assets())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const Picture png = LoadFile(entry.path());
        ASSERT_TRUE(png.loaded) << entry.path();
        EXPECT_TRUE(std::none_of(png.pixels.begin(), png.pixels.end(), nearKey)) << entry.path();
    }
}

TEST(Pictures, FinishCarriesTheRainbowStartAndNoOtherWalkColour)
{
    for (const char* finish :
         {"Blocks/Finish_16.png", "Blocks/Finish_32.png", "Blocks/Finish_64.png", "Blocks/Finish_3D.png"}) {
        const Picture png = Load(finish);
        ASSERT_TRUE(png.loaded) << finish;
        // Red at 254 rather than 255, which puts it on the walk.
        const uint32_t start = 0x00FE0000;
        // The recoloured part must be large enough to see: in a picture of 64 x 64, more than 1024
        // pixels.
        EXPECT_GT(png.Count(start), png.width * png.height / 4) << finish;
        for (const uint32_t pixel : png.pixels) {
            // Any other pixel on the walk could not be told from the moving colour once the walk
            // has got there, so no such colour may appear elsewhere in the picture.
            ASSERT_TRUE(pixel == start || !OnRainbowWalk(pixel)) << finish << ": " << std::hex << pixel;
        }
    }
}

TEST(Pictures, PicturesCopiedWholeOrUsedAsCubeFacesAreOpaque)
{
    std::vector<std::string> opaque = {"Background_16.png",
                                       "Background_32.png",
                                       "Background_64.png",
                                       "Blocks/Tileset_Forest_16.png",
                                       "Blocks/Tileset_Forest_32.png",
                                       "Blocks/Tileset_Forest_64.png",
                                       "Party/Versus.png",
                                       "Party/Marathon.png"};
    // Fire, Finish and the two editor marks are left out of this list; the editor frame, for one,
    // is transparent in the middle.
    const std::vector<std::string> plain =
        Sized({"Blank", "Orange", "Blue", "Green", "Yellow", "Red", "Border"}, "Blocks/");
    opaque.insert(opaque.end(), plain.begin(), plain.end());
    for (const std::string& path : opaque) {
        const Picture png = Load(path);
        ASSERT_TRUE(png.loaded) << path;
        // A single key pixel is enough to fail, since it would show as magenta where a picture is
        // copied without keying.
        EXPECT_EQ(png.Count(kKey), 0) << path;
    }
}

TEST(Pictures, EditorMarksAreACyanFaceAndACyanFrame)
{
    const uint32_t cyan = 0x0000FFFF;
    for (const int size : {16, 32, 64}) {
        const std::string suffix = "_" + std::to_string(size) + ".png";
        const Picture face = Load("Blocks/Editor" + suffix);
        const Picture frame = Load("Blocks/EditorFlash" + suffix);
        ASSERT_TRUE(face.loaded && frame.loaded) << size;
        EXPECT_EQ(face.Count(cyan), size * size) << size;
        // The frame grows with the size: 1, 2 and 4 pixels for 16, 32 and 64. The lower bound
        // keeps it from vanishing at sizes below 16.
        const int border = std::max(1, size / 16);
        // The whole square less its inner square: at 32 that is 1024 - 28 * 28 = 240 cyan pixels.
        EXPECT_EQ(frame.Count(cyan), size * size - (size - 2 * border) * (size - 2 * border)) << size;
        // The count alone says nothing about where the cyan lies. These two pixels, the first one
        // inside the corner and the last one of the left edge, fix the thickness of the frame.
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
    // The left edges of both eyes and their common top, for the large and the small face.
    // BlinkFramesCloseStepByStepOverBothEyes repeats these numbers, so the two must change
    // together.
    for (const Face& face : {Face{"Characters/Default.png", "Characters/Eye.png", 16, 42, 20},
                             Face{"Characters/Default_32.png", "Characters/Eye_32.png", 8, 22, 10}}) {
        const Picture body = Load(face.body);
        const Picture eye = Load(face.eye);
        ASSERT_TRUE(body.loaded && eye.loaded) << face.body;
        // What the race paints every frame: white, then the eye twice, keyed.
        std::vector<uint32_t> painted(body.pixels.size(), kWhite);
        for (const int left : {face.left, face.right}) {
            for (int y = 0; y < eye.height; ++y) {
                for (int x = 0; x < eye.width; ++x) {
                    if (eye.At(x, y) != kKey) {
                        // The index uses the body's width, as the eye is painted into the body's
                        // rows. The eye has to fit: from left 42 on a face 64 wide there are 22
                        // columns, and a wider eye would run into the next row.
                        painted[static_cast<size_t>((face.top + y) * body.width + left + x)] = eye.At(x, y);
                    }
                }
            }
        }
        // Compares every pixel, so shading, an outline or a transparent corner on the body would
        // fail as much as a misplaced eye.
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
        const Picture eye = Load(size.eye);
        ASSERT_TRUE(eye.loaded);
        // Only carries the count from one frame to the next; frame 0 is held to exactly 0 and
        // never compared with this first value.
        int covered = -1;
        for (int frame = 0; frame < 6; ++frame) {
            const Picture png = Load(size.folder + std::to_string(frame) + ".png");
            ASSERT_TRUE(png.loaded) << size.folder << frame;
            // Everything that is not the key counts as drawn, whatever its colour.
            const int drawn = png.width * png.height - png.Count(kKey);
            if (frame == 0) {
                EXPECT_EQ(drawn, 0) << size.folder;
            } else {
                // Strictly more than the frame before, so two equal frames in a row fail.
                EXPECT_GT(drawn, covered) << size.folder << frame;
            }
            covered = drawn;
            if (frame == 5) {
                for (const int left : {size.left, size.right}) {
                    for (int y = 0; y < eye.height; ++y) {
                        for (int x = 0; x < eye.width; ++x) {
                            // The last frame must cover the whole rectangle of each eye, including
                            // the corners where the eye picture itself is transparent; otherwise
                            // part of the face's eye could show through a closed lid.
                            EXPECT_NE(png.At(left + x, size.top + y), kKey) << size.folder << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(Pictures, GeneratorMakesTheSameBytesEveryRun)
{
    const testenv::ScopedFolder scoped("pictures");
    const fs::path& folder = scoped.Path();
    const fs::path generator = fs::path(BLINKVALE_DATA_DIR) / "blinkvale_pictures";
    const std::string command =
        "'" + generator.string() + "' '" + folder.string() + "' '" + (folder / "Sheet.png").string() + "'";
    // The pictures to compare exist only if the generator succeeded, so the test stops here when
    // it fails.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Reads in binary so that no byte is translated. A file that can't be opened gives an empty
    // string, which makes a picture absent from the new run show up as a difference.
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
    // With an empty Assets folder the loop would compare nothing and the test would pass without
    // having checked anything.
    EXPECT_GT(compared, 0);
}
