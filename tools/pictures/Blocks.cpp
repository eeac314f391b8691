// The plain blocks, the level border, the Finish, the fire tile and the
// editor's cell marks, each at 16, 32 and 64 pixels.
#include "Draw.h"
#include "Families.h"
#include "Palette.h"
#include "Rng.h"

#include <cmath>
#include <string>

namespace pictures {

namespace {

using namespace palette;

const int kSizes[] = {16, 32, 64};

// BlockPath("Red", 32) gives "Assets/Blocks/Red_32.png".
std::string BlockPath(const std::string& name, int size)
{
    return "Assets/Blocks/" + name + "_" + std::to_string(size) + ".png";
}

Canvas PlainBlock(Rgb base, int size)
{
    Canvas canvas(size, size);
    BevelledSquare(canvas, base);
    return canvas;
}

Canvas Border(int size)
{
    Canvas canvas(size, size);
    const Rgb stone = Hex(0x566170);
    BevelledSquare(canvas, stone);
    // One sixteenth of the side, so the inset covers the middle half at every size: at 64 pixels u
    // is 4 and the inset runs from 16 to 48.
    const float u = static_cast<float>(size) / 16.0f;
    Mask inset = Mask::Of(canvas);
    inset.Rect(4 * u, 4 * u, 12 * u, 12 * u);
    // The darker edge colour comes before the lighter one, the reverse of the raised face in
    // Finish, so the inner square looks sunk.
    Bevel(canvas, inset, Darker(stone, 0.12f), Darker(stone, 0.35f), Lighter(stone, 0.3f), std::max(1, size / 32));
    return canvas;
}

// The rainbow runs over the face in (254, 0, 0); every other colour is grey,
// black or white, so the colour walk never touches the frame or the flag.
Canvas Finish(int size)
{
    Canvas canvas(size, size, kBlack);
    const int edge = OutlineFor(size);
    Mask face = Mask::Of(canvas);
    // The face stops short of the sides by the outline's width, which leaves the black canvas
    // showing as the frame.
    face.Rect(static_cast<float>(edge), static_cast<float>(edge), static_cast<float>(size - edge),
              static_cast<float>(size - edge));
    Bevel(canvas, face, kRainbowStart, kWhite, Hex(0x808080), edge);
    // Whole-pixel checks keep the flag even. At 64 pixels a check is 8, the flag 24 and its origin
    // 20; at 16 they are 2, 6 and 5.
    const int check = size / 8;
    const int flag = check * 3;
    const int origin = (size - flag) / 2;
    canvas.FillRect(origin - edge, origin - edge, flag + 2 * edge, flag + 2 * edge, kBlack);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            canvas.FillRect(origin + column * check, origin + row * check, check, check,
                            (row + column) % 2 == 0 ? kWhite : Hex(0x202020));
        }
    }
    return canvas;
}

// The game paints fresh flames into these every few milliseconds; the file
// only has to have the size, so it shows flames of the same kind.
Canvas Fire(int size)
{
    Canvas canvas(size, size);
    // The size is part of the seed, so each size has its own flames but the same ones on each run.
    Rng rng(0xF17Eu + static_cast<uint32_t>(size));
    float t = 0.0f;
    while (t < 1.0f) {
        // Flames are tallest in the middle: a is 0.5 at the left side and 1 at t = 0.5. It stays
        // at 0.5 or more, so the bound given to Below for the height is at least 4.
        const float a = 1.0f - std::fabs(0.5f - t);
        const float w = static_cast<float>(rng.Below(3)) * 0.1f;
        // The sum can reach about 1 in the middle; the cap keeps the top of the flame from rising
        // above the tile.
        float h = static_cast<float>(rng.Below(static_cast<int>(a * 9.0f))) * 0.1f + a * 0.2f;
        h = std::min(h, 1.0f);
        const auto s = static_cast<float>(size);
        const int x = static_cast<int>(std::ceil(s * t));
        const int width = static_cast<int>(std::ceil(s * w));
        canvas.FillRect(x, static_cast<int>(std::ceil(s * (1 - h))), width, static_cast<int>(std::ceil(s * h)),
                        Hex(0xFF0000));
        // The orange core starts 0.4 of the flame's height above the bottom but is 0.5 of it tall;
        // the canvas drops the overhang. At 64 pixels with h = 0.5 it starts at row 52 and would
        // run 16 rows, to 68.
        canvas.FillRect(x, static_cast<int>(std::ceil(s * (1 - 0.4f * h))), width,
                        static_cast<int>(std::ceil(s * h * 0.5f)), Hex(0xFFAA00));
        // When w is 0 the column has no width and t stays put, so the loop simply draws new
        // numbers for the same place.
        t += w;
    }
    return canvas;
}

Canvas EditorMark(int size, bool flash)
{
    Canvas canvas(size, size, kCyan);
    if (flash) {
        const int frame = std::max(1, size / 16);
        // Filling the inside with the key colour leaves only a cyan frame, 1, 2 or 4 pixels thick
        // at 16, 32 and 64.
        canvas.FillRect(frame, frame, size - 2 * frame, size - 2 * frame, kKey);
    }
    return canvas;
}

} // namespace

void AddBlocks(PictureSet& set)
{
    const struct {
        const char* name;
        Rgb colour;
    } plain[] = {{"Blank", kBlank}, {"Orange", kOrange}, {"Blue", kBlue},
                 {"Green", kGreen}, {"Yellow", kYellow}, {"Red", kRed}};
    for (const auto& block : plain) {
        for (const int size : kSizes) {
            set.Add(BlockPath(block.name, size), PlainBlock(block.colour, size));
        }
    }
    for (const int size : kSizes) {
        set.Add(BlockPath("Border", size), Border(size));
    }
    for (const int size : kSizes) {
        set.Add(BlockPath("Finish", size), Finish(size));
    }
    // The same pixels as Finish_64.png under a second name.
    set.Add("Assets/Blocks/Finish_3D.png", Finish(64));
    for (const int size : kSizes) {
        set.Add(BlockPath("Fire", size), Fire(size));
    }
    for (const int size : kSizes) {
        set.Add(BlockPath("Editor", size), EditorMark(size, false));
        set.Add(BlockPath("EditorFlash", size), EditorMark(size, true));
    }
}

} // namespace pictures
