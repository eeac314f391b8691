// The cow: a spotted block. Its sheets hold one row of six tiles: tile 0 is
// the 2D picture and the front of its cube, then back, left, right, bottom
// and top.
#include "Draw.h"
#include "Families.h"
#include "Palette.h"
#include "Rng.h"
#include "Sketch.h"

#include <string>

namespace pictures {

namespace {

using namespace palette;

const Rgb kHide = Hex(0xF8F6EF);
const Rgb kSpot = Hex(0x24221F);
const Rgb kMuzzle = Hex(0xF3A3B5);

// Scatters dark spots over a tile that already has its hide, with the seed choosing the pattern.
// All the random numbers come from one sequence, so adding or removing a call changes the spots
// that follow it.
void Spots(Canvas& tile, uint32_t seed)
{
    Sketch s(tile);
    Rng rng(seed);
    Mask spots = s.Empty();
    const Point places[] = {{2, 3}, {13, 2.5f}, {3, 12.5f}, {12.5f, 12}, {8, 7.5f}};
    for (const Point& place : places) {
        // A skipped place leaves a gap, so tiles differ in how many spots they have and not just
        // in where they sit.
        if (rng.Below(4) == 0) {
            continue;
        }
        // Taking off 0.75 centres the shift on the place: a Unit of 0.5 leaves it where it is.
        const float x = place.x + rng.Unit() * 1.5f - 0.75f;
        const float y = place.y + rng.Unit() * 1.5f - 0.75f;
        spots.Add(s.Ellipse(x, y, 2.2f + rng.Unit(), 1.8f + rng.Unit()));
        // A small disc to the lower right makes the outline uneven, so the spot is not a plain
        // ellipse.
        spots.Add(s.Disc(x + 1.5f, y + 1.0f, 1.3f));
    }
    // Spots near a side would run over it, for instance one at x = 2 with a radius of 2.2;
    // trimming them keeps the outer rim of the block clear.
    spots.Keep(s.Rect(1, 1, 15, 15));
    spots.Paint(tile, kSpot);
}

Canvas Hide(int size, uint32_t seed)
{
    Canvas tile(size, size);
    BevelledSquare(tile, kHide);
    Spots(tile, seed);
    return tile;
}

Canvas Face(int size)
{
    Canvas tile(size, size);
    BevelledSquare(tile, kHide);
    Sketch s(tile);
    Mask spots = s.Ellipse(2.5f, 3, 2.5f, 2.2f).Add(s.Ellipse(13.5f, 13, 2.4f, 2)).Keep(s.Rect(1, 1, 15, 15));
    // Painted before the sketch is drawn, so that the horns, eyes and muzzle lie over the spots.
    // These spots are fixed and take no seed.
    spots.Paint(tile, kSpot);
    s.Add(s.Poly({{3.5f, 1}, {5.5f, 1}, {4.5f, 3}}).Add(s.Poly({{10.5f, 1}, {12.5f, 1}, {11.5f, 3}})), Hex(0xE9DDB8),
          Edge::Own);
    s.Add(s.RoundRect(4.5f, 4.5f, 6.5f, 7.8f, 1).Add(s.RoundRect(9.5f, 4.5f, 11.5f, 7.8f, 1)), kInk, Edge::None, false);
    s.Add(s.RoundRect(2.8f, 9, 13.2f, 14.2f, 2.2f), kMuzzle, Edge::Own);
    s.Add(s.Ellipse(5.8f, 11.6f, 0.9f, 1.1f).Add(s.Ellipse(10.2f, 11.6f, 0.9f, 1.1f)), Hex(0xB0566C), Edge::None,
          false);
    s.Draw();
    // The glints are 1, 1 and 2 pixels at sizes 16, 32 and 64. They go straight onto the tile
    // after Draw, since the eyes would otherwise cover them.
    const int glint = std::max(1, size / 32);
    tile.FillRect(s.Px(4.5f) + glint, s.Px(4.5f) + glint, glint, glint, kWhite);
    tile.FillRect(s.Px(9.5f) + glint, s.Px(4.5f) + glint, glint, glint, kWhite);
    return tile;
}

Canvas Back(int size)
{
    Canvas tile = Hide(size, 11u);
    Sketch s(tile);
    // The tail is a slightly slanted stroke with an ellipse at its lower end as the tuft, drawn
    // over the spotted hide.
    s.Add(s.Stroke(8, 3, 8.5f, 10, 0.9f), kSpot, Edge::None, false);
    s.Add(s.Ellipse(8.6f, 11, 1.2f, 1.6f), kSpot, Edge::None, false);
    s.Draw();
    return tile;
}

Canvas Belly(int size)
{
    Canvas tile(size, size);
    BevelledSquare(tile, kHide);
    Sketch s(tile);
    s.Add(s.Ellipse(8, 8, 4, 3.2f), kMuzzle, Edge::Own);
    for (const Point teat : {Point{6, 7}, Point{10, 7}, Point{6, 9.5f}, Point{10, 9.5f}}) {
        s.Add(s.Disc(teat.x, teat.y, 0.8f), Hex(0xD9788F), Edge::None, false);
    }
    s.Draw();
    return tile;
}

Canvas Sheet(int size)
{
    Canvas sheet(size * 6, size);
    // The array order is the tile order of the sheet, so Belly has to stay at index 4, the bottom.
    // At size 32 the sheet is 192 by 32 and that tile starts at x = 128. The three plain hides use
    // different seeds so that the sides and top do not repeat one pattern.
    const Canvas tiles[] = {Face(size), Back(size), Hide(size, 5u), Hide(size, 7u), Belly(size), Hide(size, 23u)};
    for (int i = 0; i < 6; ++i) {
        sheet.Paste(tiles[i], i * size, 0);
    }
    return sheet;
}

} // namespace

void AddCow(PictureSet& set)
{
    for (const int size : {16, 32, 64}) {
        set.Add("Assets/Characters/Cow/Cow_" + std::to_string(size) + ".png", Sheet(size));
    }
}

} // namespace pictures
