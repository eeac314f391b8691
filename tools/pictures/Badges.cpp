// The race screen's badges: gold, silver and bronze medals and the ribbon of
// a place in the top ten, all 32 pixels wide and 40 tall.
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Sketch.h"

#include <cmath>
#include <string>

namespace pictures {

namespace {

using namespace palette;

constexpr int kWidth = 32;
constexpr int kHeight = 40;

Canvas Medal(Rgb metal, Rgb ribbon, const std::string& place)
{
    Canvas canvas(kWidth, kHeight);
    Sketch s(canvas);
    s.Add(s.Poly({{2.5f, 0.5f}, {7, 0.5f}, {10, 9}, {6.5f, 11}}), ribbon);
    s.Add(s.Poly({{13.5f, 0.5f}, {9, 0.5f}, {6, 9}, {9.5f, 11}}), Darker(ribbon, 0.2f), Edge::Own);
    s.Add(s.Disc(8, 13.2f, 6.2f), metal, Edge::Own);
    // The ribbon and disc are drawn before the rim, and both before the number, which is stamped
    // straight onto the canvas and has to end up on top.
    s.Draw();
    s.Add(s.Disc(8, 13.2f, 4.6f).Rim(1), Darker(metal, 0.18f), Edge::None, false);
    s.Draw();
    const int width = TextWidth(place, 2, true);
    // A light copy one pixel up and to the left goes first, then the dark number covers most of
    // it, which makes the digit look engraved. A text 10 pixels wide would start at 10 for the
    // light copy and 11 for the dark one.
    StampText(canvas, place, (kWidth - width) / 2 - 1, 20, 2, Lighter(metal, 0.6f), true);
    StampText(canvas, place, (kWidth - width) / 2, 21, 2, Darker(metal, 0.6f), true);
    return canvas;
}

Canvas Rosette()
{
    Canvas canvas(kWidth, kHeight);
    Sketch s(canvas);
    const Rgb blue = Hex(0x2F6FE0);
    s.Add(s.Poly({{4, 11}, {8, 11}, {6, 19.5f}, {4.5f, 18}, {2.5f, 19.5f}}), blue);
    s.Add(s.Poly({{12, 11}, {8, 11}, {10, 19.5f}, {11.5f, 18}, {13.5f, 19.5f}}), Darker(blue, 0.2f), Edge::Own);
    // The petals are gathered in one mask and added once, as a single shape. Ten steps of 0.6283
    // radians, 36 degrees each, make a full turn; neighbouring centres lie about 3.2 apart, less
    // than two radii of 2.4, so the petals overlap.
    Mask petals = s.Empty();
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * 0.6283f;
        petals.Add(s.Disc(8 + std::cos(angle) * 5.2f, 9 + std::sin(angle) * 5.2f, 2.4f));
    }
    s.Add(petals, Hex(0x4F8CF0), Edge::Own);
    s.Add(s.Disc(8, 9, 5.2f), kWhite, Edge::Own);
    s.Draw();
    const std::string place = "10";
    const int width = TextWidth(place, 2, true);
    StampText(canvas, place, (kWidth - width) / 2, 13, 2, blue, true);
    return canvas;
}

} // namespace

void AddBadges(PictureSet& set)
{
    set.Add("Assets/Badges/Gold.png", Medal(kGold, kRed, "1"));
    set.Add("Assets/Badges/Silver.png", Medal(Hex(0xC4CAD3), kBlue, "2"));
    set.Add("Assets/Badges/Bronze.png", Medal(Hex(0xCF8748), Hex(0x2FA84F), "3"));
    set.Add("Assets/Badges/Badge.png", Rosette());
}

} // namespace pictures
