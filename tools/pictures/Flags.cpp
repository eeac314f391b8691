// The language flags of the options screen, 80 × 40 pixels each.
#include "Families.h"
#include "Mask.h"

#include <string>

namespace pictures {

namespace {

// The stripe positions 13, 27 and 53 below are worked out by hand from this size and do not follow
// it.
constexpr int kWidth = 80;
constexpr int kHeight = 40;
constexpr Rgb kFlagWhite = Hex(0xFFFFFF);
constexpr Rgb kEdge = Hex(0x2A2E36);

// Overwrites the outermost pixels, so each flag calls it after its last stripe or cross.
void Frame(Canvas& flag)
{
    for (int x = 0; x < kWidth; ++x) {
        flag.Set(x, 0, kEdge);
        flag.Set(x, kHeight - 1, kEdge);
    }
    for (int y = 0; y < kHeight; ++y) {
        flag.Set(0, y, kEdge);
        flag.Set(kWidth - 1, y, kEdge);
    }
}

Canvas Dutch()
{
    Canvas flag(kWidth, kHeight, kFlagWhite);
    // 40 rows do not divide by three: the bands are 13, 14 and 13 high, and the middle one is the
    // white the canvas starts with.
    flag.FillRect(0, 0, kWidth, 13, Hex(0xAE1C28));
    flag.FillRect(0, 27, kWidth, 13, Hex(0x21468B));
    Frame(flag);
    return flag;
}

Canvas French()
{
    Canvas flag(kWidth, kHeight, kFlagWhite);
    // The 80 columns split into 27, 26 and 27.
    flag.FillRect(0, 0, 27, kHeight, Hex(0x0055A4));
    flag.FillRect(53, 0, 27, kHeight, Hex(0xEF4135));
    Frame(flag);
    return flag;
}

Canvas Norwegian()
{
    Canvas flag(kWidth, kHeight, Hex(0xBA0C2F));
    // The flag is laid out on a grid of 22 × 16 units, here about 3.64 × 2.5 pixels. The white
    // bars span units 6 to 10 and the blue ones 7 to 9, which leaves one unit of white on either
    // side.
    const float ux = kWidth / 22.0f;
    const float uy = kHeight / 16.0f;
    Mask white(kWidth, kHeight);
    white.Rect(6 * ux, 0, 10 * ux, kHeight).Rect(0, 6 * uy, kWidth, 10 * uy);
    white.Paint(flag, kFlagWhite);
    Mask blue(kWidth, kHeight);
    blue.Rect(7 * ux, 0, 9 * ux, kHeight).Rect(0, 7 * uy, kWidth, 9 * uy);
    blue.Paint(flag, Hex(0x00205B));
    Frame(flag);
    return flag;
}

// The flag of the union, simplified for its size (the red diagonals run
// through the middle of the white ones).
Canvas English()
{
    Canvas flag(kWidth, kHeight, Hex(0x012169));
    const auto w = static_cast<float>(kWidth);
    const auto h = static_cast<float>(kHeight);
    Mask saltire(kWidth, kHeight);
    saltire.Line(0, 0, w, h, 8).Line(0, h, w, 0, 8);
    saltire.Paint(flag, kFlagWhite);
    Mask redSaltire(kWidth, kHeight);
    redSaltire.Line(0, 0, w, h, 3).Line(0, h, w, 0, 3);
    redSaltire.Paint(flag, Hex(0xC8102E));
    // The upright cross comes after both diagonals so that it covers them where they meet. Its
    // white bars are 14 wide and the red ones 8, which leaves 3 pixels of white along each side.
    Mask cross(kWidth, kHeight);
    cross.Rect(w / 2 - 7, 0, w / 2 + 7, h).Rect(0, h / 2 - 7, w, h / 2 + 7);
    cross.Paint(flag, kFlagWhite);
    Mask redCross(kWidth, kHeight);
    redCross.Rect(w / 2 - 4, 0, w / 2 + 4, h).Rect(0, h / 2 - 4, w, h / 2 + 4);
    redCross.Paint(flag, Hex(0xC8102E));
    Frame(flag);
    return flag;
}

} // namespace

void AddFlags(PictureSet& set)
{
    set.Add("Assets/Lang/Dutch.png", Dutch());
    set.Add("Assets/Lang/English.png", English());
    set.Add("Assets/Lang/French.png", French());
    set.Add("Assets/Lang/Norwegian.png", Norwegian());
}

} // namespace pictures
