// The party menu's two mode pictures, 192 × 192 each: Versus (two heroes face
// off) and Marathon (a run of levels up to the Finish flag).
#include "Draw.h"
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Sketch.h"

namespace pictures {

namespace {

using namespace palette;

constexpr int kSize = 192;

// A hero block of the given side at (x, y), its eyes turned by look (−1 left,
// 1 right).
void Hero(Canvas& canvas, int x, int y, int side, int look)
{
    // The hero is built on a canvas of its own, so the eyes are placed from its own corner.
    // Pasting it last covers the middle of the grown ink square and leaves a 3-pixel rim.
    Canvas hero(side, side, kWhite);
    // Whole-number division sets the sizes: side 64 gives eyes of 10 by 16 shifted by 5, side 25
    // gives 3 by 6 shifted by 1. Division truncates towards zero, so both looks shift equally far.
    const int eyeWidth = side * 10 / 64;
    const int eyeHeight = side * 16 / 64;
    const int shift = look * side * 5 / 64;
    for (const int left : {side * 16 / 64, side * 42 / 64}) {
        Mask eye = Mask::Of(hero);
        eye.RoundRect(static_cast<float>(left + shift), static_cast<float>(side * 20 / 64),
                      static_cast<float>(left + shift + eyeWidth), static_cast<float>(side * 20 / 64 + eyeHeight),
                      static_cast<float>(eyeWidth) / 2.0f);
        eye.Paint(hero, Hex(0x15171C));
    }
    Mask body = Mask::Of(canvas);
    body.Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + side), static_cast<float>(y + side));
    body.Grown(3).Paint(canvas, kInk);
    canvas.Paste(hero, x, y);
}

void Block(Canvas& canvas, Rgb colour, int x, int y, int side)
{
    Canvas block(side, side);
    BevelledSquare(block, colour);
    canvas.Paste(block, x, y);
}

void Border(Canvas& canvas)
{
    // Both pictures draw this last, since blocks and background reach the canvas edge and would
    // cover it.
    Mask edge = Mask::Of(canvas);
    edge.Rect(0, 0, kSize, kSize);
    edge.Rim(3).Paint(canvas, kInk);
}

Canvas Versus()
{
    Canvas canvas(kSize, kSize, kOrange);
    Mask right = Mask::Of(canvas);
    // The slanted edge runs from 112 at the top to 80 at the bottom, crossing the middle of the
    // picture at 96.
    right.Polygon({{112, 0}, {kSize, 0}, {kSize, kSize}, {80, kSize}});
    right.Paint(canvas, kBlue);
    Mask bolt = Mask::Of(canvas);
    bolt.Polygon({{104, 0}, {120, 0}, {100, 92}, {116, 92}, {78, kSize}, {90, 104}, {72, 104}});
    Outlined(canvas, bolt, kGold, kInk, 3);
    for (int i = 0; i < 4; ++i) {
        // Four blocks of 24 fill each half of 96 pixels. They are drawn after the bolt and so
        // cover its lower tip.
        Block(canvas, Darker(kOrange, 0.15f), i * 24, 168, 24);
        Block(canvas, Darker(kBlue, 0.15f), 96 + i * 24, 168, 24);
    }
    // Both heroes keep 18 pixels from their side of the picture. Their feet at 164 plus the
    // 3-pixel rim end just above the blocks at 168.
    Hero(canvas, 18, 100, 64, 1);
    Hero(canvas, 110, 100, 64, -1);
    const std::string text = "VS";
    const int scale = 6;
    const int x = (kSize - TextWidth(text, scale)) / 2;
    const Mask letters = TextMask(kSize, kSize, text, x, 22, scale);
    letters.Grown(4).Shifted(3, 3).Paint(canvas, Darker(kBlue, 0.6f));
    letters.Grown(4).Paint(canvas, kInk);
    letters.Paint(canvas, kWhite);
    Border(canvas);
    return canvas;
}

void FinishFlag(Canvas& canvas, int x, int y, int check)
{
    // The ink rectangles go first, slightly larger than what covers them, so that their uncovered
    // edges form the outline.
    canvas.FillRect(x - 2, y - 2, 4, check * 7 + 4, kInk);
    canvas.FillRect(x - 1, y, 2, check * 7, kLightGrey);
    canvas.FillRect(x, y - 2, check * 5 + 2, check * 3 + 4, kInk);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            canvas.FillRect(x + 1 + column * check, y + row * check, check, check,
                            (row + column) % 2 == 0 ? kWhite : Hex(0x202020));
        }
    }
}

Canvas Marathon()
{
    Canvas canvas(kSize, kSize, kSky);
    Mask hills = Mask::Of(canvas);
    hills.Ellipse(40, 190, 90, 60).Ellipse(160, 200, 80, 75);
    hills.Paint(canvas, kGrass);
    Mask clouds = Mask::Of(canvas);
    clouds.Ellipse(36, 36, 19, 10).Ellipse(50, 30, 13, 10).Ellipse(128, 58, 16, 8).Ellipse(140, 53, 10, 8);
    Outlined(canvas, clouds, kWhite, Lighter(kSky, 0.45f), 2);
    const Rgb steps[] = {kOrange, kBlue, kGreen, kYellow, kRed, kOrange};
    for (int i = 0; i < 6; ++i) {
        // Column i is i + 1 blocks high. Blocks rise by 22 but are 28 tall, so each one covers the
        // top 6 rows of the block below; drawing from the bottom up is what makes this work.
        for (int level = 0; level <= i; ++level) {
            Block(canvas, steps[i], 4 + i * 28, 162 - level * 22, 28);
        }
    }
    // Each pole is 7 checks long and ends on its column: 10 + 42 = 52 is the top of the last one,
    // 75 + 21 = 96 that of the fourth. The hero's rim likewise ends at 162, on the first. Moving
    // the steps means moving all three.
    FinishFlag(canvas, 152, 10, 6);
    FinishFlag(canvas, 96, 75, 3);
    Hero(canvas, 6, 134, 25, 1);
    Border(canvas);
    return canvas;
}

} // namespace

void AddPartyPictures(PictureSet& set)
{
    set.Add("Assets/Party/Versus.png", Versus());
    set.Add("Assets/Party/Marathon.png", Marathon());
}

} // namespace pictures
