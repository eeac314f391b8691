// The window icon, the logo and the tiled backdrop behind levels and menus.
#include "Draw.h"
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"

#include <algorithm>
#include <array>
#include <string>

namespace pictures {

namespace {

using namespace palette;

// The motif is laid out in sixteenths of the tile, so u is 1 pixel at size 16 and 4 at size 64,
// and one set of coordinates serves every size.
Canvas Backdrop(int size)
{
    Canvas canvas(size, size, kBackdrop);
    const float u = static_cast<float>(size) / 16.0f;
    // A thirty-second of the tile rounds down to 0 at 16 pixels, so the minimum of 1 keeps the
    // line visible there; 64 gives 2.
    const int line = std::max(1, size / 32);
    Mask leaves = Mask::Of(canvas);
    leaves.Polygon({{2 * u, 7 * u}, {4.5f * u, 3 * u}, {7 * u, 2 * u}, {5.5f * u, 5.5f * u}});
    leaves.Polygon({{9 * u, 13 * u}, {10.5f * u, 10.5f * u}, {13 * u, 9.5f * u}, {11.5f * u, 12 * u}});
    leaves.Line(11 * u, 3 * u, 12.5f * u, 4.5f * u, 1.2f * u);
    leaves.Paint(canvas, kBackdropLight);
    // Only the bottom and right edges are darkened. When tiles repeat, each joint then gets one
    // line; darkening all four edges would double it.
    canvas.FillRect(0, size - line, size, line, kBackdropDark);
    canvas.FillRect(size - line, 0, line, size, kBackdropDark);
    return canvas;
}

// The block hero's face: a white square with two eyes, centred in the box.
void DrawHeroFace(Canvas& canvas, int x, int y, int side)
{
    Mask body = Mask::Of(canvas);
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto s = static_cast<float>(side);
    body.Rect(fx, fy, fx + s, fy + s);
    Outlined(canvas, body, kWhite, kInk, std::max(1, side / 16));
    // Eye measures are 64ths of the side: a side of 34 gives eyes about 5.3 wide and 8.5 high.
    const float eyeWidth = s * 10.0f / 64.0f;
    const float eyeHeight = s * 16.0f / 64.0f;
    for (const float left : {16.0f, 42.0f}) {
        Mask eye = Mask::Of(canvas);
        eye.RoundRect(fx + s * left / 64.0f, fy + s * 20.0f / 64.0f, fx + s * left / 64.0f + eyeWidth,
                      fy + s * 20.0f / 64.0f + eyeHeight, eyeWidth / 2.0f);
        eye.Paint(canvas, kInk);
    }
}

Canvas Icon()
{
    Canvas canvas(64, 64);
    Mask plate = Mask::Of(canvas);
    plate.RoundRect(1, 1, 63, 63, 12);
    Outlined(canvas, plate.Shrunk(2), kLeaf, kInk, 2);
    Bevel(canvas, plate.Shrunk(2), kLeaf, kLeafLight, kLeafDark, 3);
    // The three strips start at the same row and get thinner, so the order matters: grass covers
    // the top 3 rows of dirt, and the light row covers the first of those.
    canvas.FillRect(6, 47, 52, 10, kDirt);
    canvas.FillRect(6, 47, 52, 3, kGrass);
    canvas.FillRect(6, 47, 52, 1, kGrassLight);
    // With 15 pixels on either side the face is centred across the icon. It ends at row 45, two
    // above the ground at 47, which leaves room for its outline of 34 / 16 = 2.
    DrawHeroFace(canvas, 15, 11, 34);
    return canvas;
}

// The name spelt in blocks: every lit cell of the capital font is a small
// bevelled block, each letter in the next plain block colour.
Canvas Logo()
{
    const std::string name = "BLINKVALE";
    const std::array<Rgb, 5> colours = {kOrange, kBlue, kGreen, kYellow, kRed};
    constexpr int cell = 9;
    constexpr int border = 3;
    constexpr int shadow = 4;
    // The border counts on both sides but the shadow only once, because it is shifted right and
    // down only.
    const int width = TextWidth(name, cell) + 2 * border + shadow;
    const int height = 7 * cell + 2 * border + shadow;
    Canvas canvas(width, height);
    const Mask letters = TextMask(width, height, name, border, border, cell);
    letters.Grown(border).Shifted(shadow, shadow).Paint(canvas, Hex(0x15342D));
    letters.Grown(border).Paint(canvas, kInk);
    // Each letter is masked alone below, so this step must match the spacing TextMask gives the
    // whole word, or the colours would slide off the ink outline. The second letter starts at 3 +
    // 54 = 57.
    const int advance = 6 * cell;
    for (size_t i = 0; i < name.size(); ++i) {
        const Rgb base = colours[i % colours.size()];
        const Mask letter =
            TextMask(width, height, std::string(1, name[i]), border + static_cast<int>(i) * advance, border, cell);
        letter.Paint(canvas, Darker(base, 0.3f));
        for (int y = 0; y < height; y += 1) {
            for (int x = 0; x < width; x += 1) {
                // Left of or above the border these remainders are negative, but such pixels are
                // skipped before the values are used.
                const int cx = (x - border) % cell;
                const int cy = (y - border) % cell;
                if (!letter.At(x, y) || x < border || y < border) {
                    continue;
                }
                // Within a 9-pixel cell, offsets 0 and 1 are lit and 8 is shaded. Shade wins where
                // they meet, as at (0, 8).
                const bool lit = cx < 2 || cy < 2;
                const bool shaded = cx >= cell - 1 || cy >= cell - 1;
                canvas.Set(x, y, shaded ? Darker(base, 0.3f) : (lit ? Lighter(base, 0.35f) : base));
            }
        }
    }
    return canvas;
}

} // namespace

void AddMenuPictures(PictureSet& set)
{
    set.Add("Assets/Icon.png", Icon());
    set.Add("Assets/Logo.png", Logo());
    for (const int size : {16, 32, 64}) {
        set.Add("Assets/Background_" + std::to_string(size) + ".png", Backdrop(size));
    }
}

} // namespace pictures
