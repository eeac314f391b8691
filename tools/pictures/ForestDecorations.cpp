// The forest decorations: small keyed pictures drawn in front of a cell
// (plants stand on the cell's bottom edge, vines and webs hang from its top).
// Decoration k of the sheet is row × columns + column.
#include "Families.h"
#include "Palette.h"
#include "Rng.h"
#include "Sketch.h"

#include <cmath>
#include <string>

namespace pictures {

namespace {

using namespace palette;

// Sets both the width of the sheet and the cell each decoration lands in, so changing it moves all
// pictures after the first row.
constexpr int kColumns = 8;

using Painter = void (*)(Sketch& s);

// Painters use coordinates of a 16-unit cell at every picture size, with y growing downwards, so y
// = 16 is the ground. Each entry of xs is the middle of one blade's foot.
void Blades(Sketch& s, const std::vector<float>& xs, float height, Rgb colour)
{
    Mask blades = s.Empty();
    for (size_t i = 0; i < xs.size(); ++i) {
        // Even blades lean left and odd ones right. The tops drop by 0, 1.2 and 2.4 in turn: with
        // height 7 they lie at 9, 10.2, 11.4 and then 9 again.
        const float lean = (i % 2 == 0 ? -1.0f : 1.0f) * 1.2f;
        const float top = 16.0f - height + static_cast<float>(i % 3) * 1.2f;
        blades.Add(s.Poly({{xs[i] - 0.9f, 16}, {xs[i] + 0.9f, 16}, {xs[i] + lean, top}}));
    }
    // The blades are joined in one mask and added once, so overlapping blades count as a single
    // shape.
    s.Add(blades, colour);
}

void GrassTuft(Sketch& s)
{
    Blades(s, {4, 6.5f, 9, 11.5f}, 7, kGrass);
}

void TallGrass(Sketch& s)
{
    Blades(s, {2.5f, 5, 7.5f, 10, 12.5f, 14}, 12, kGrassDark);
    Blades(s, {4, 9, 13}, 9, kGrass);
}

void Fern(Sketch& s)
{
    // The two sides mirror each other about x = 8.
    for (const float side : {-1.0f, 1.0f}) {
        Mask frond = s.Stroke(8, 16, 8 + side * 5.5f, 5, 1.1f);
        for (int i = 0; i < 4; ++i) {
            // t is the share of the way up the frond, 0.25 to 0.79. The line from (8, 16) rises 11
            // units, so the first leaflet on the right belongs to the point (9.375, 13.25). These
            // formulas repeat the end point of the stroke above and must change with it.
            const float t = 0.25f + static_cast<float>(i) * 0.18f;
            const float x = 8 + side * 5.5f * t;
            const float y = 16 - 11 * t;
            frond.Add(s.Ellipse(x + side * 1.3f, y - 0.3f, 1.6f, 0.9f));
        }
        s.Add(frond, kLeaf);
    }
    s.Add(s.Stroke(8, 16, 8, 6, 1.2f), kLeafDark);
}

void Clover(Sketch& s)
{
    s.Add(s.Stroke(8, 16, 8, 10, 1), kLeafDark);
    for (const Point leaf : {Point{6.2f, 9.5f}, Point{9.8f, 9.5f}, Point{8, 7.2f}}) {
        s.Add(s.Disc(leaf.x, leaf.y, 2.0f), kGrass, Edge::Own);
    }
    // A second, smaller sprout at the left, joined with its stalk into one shape.
    s.Add(s.Stroke(3, 16, 3, 13, 0.8f).Add(s.Disc(3, 12.5f, 1.2f)), kGrass);
}

void Bush(Sketch& s)
{
    Mask bush = s.Ellipse(8, 11.5f, 7, 4.5f);
    // The rectangle squares off the bottom, where the ellipse alone would curve away from the
    // ground. Everything is joined before it is added, so the parts form one outline.
    bush.Add(s.Disc(5.5f, 9, 3.5f)).Add(s.Disc(10.5f, 8.5f, 3.8f)).Add(s.Rect(1, 12, 15, 16));
    s.Add(bush, kLeaf);
    s.Add(s.Disc(6, 8.5f, 1.2f).Add(s.Disc(11, 8, 1.2f)), kLeafLight, Edge::None, false);
}

void BerryBush(Sketch& s)
{
    Bush(s);
    // Draws the bush before the berries are added. The Draw in Sheet follows once this painter has
    // returned and takes care of the berries.
    s.Draw();
    for (const Point berry : {Point{4.5f, 12}, Point{8, 10}, Point{11.5f, 12.5f}, Point{9.5f, 14}}) {
        s.Add(s.Disc(berry.x, berry.y, 1.2f), Hex(0xE3334B), Edge::Own);
    }
}

void Cattails(Sketch& s)
{
    Blades(s, {3.5f, 12.5f}, 10, kGrassDark);
    for (const float x : {6.0f, 10.0f}) {
        s.Add(s.Stroke(x, 16, x, 3, 0.9f), kGrassDark);
        s.Add(s.RoundRect(x - 1.2f, 4, x + 1.2f, 9.5f, 1.2f), Hex(0x7A4A28), Edge::Own);
    }
}

void Vine(Sketch& s)
{
    Mask vine = s.Empty();
    // Here a Point is not a position: x is the column where the strand starts at the top edge and
    // y is how far down it reaches.
    for (const Point strand : {Point{4, 12}, Point{9, 15}, Point{13, 9}}) {
        vine.Add(s.Stroke(strand.x, 0, strand.x + 0.5f, strand.y, 0.9f));
    }
    s.Add(vine, kLeafDark);
    // The leaves are placed by hand beside the strands, so they have to be moved along when a
    // strand changes.
    for (const Point leaf : {Point{3, 4}, Point{5, 8}, Point{3.5f, 11}, Point{8, 3}, Point{10, 7}, Point{8.5f, 11},
                             Point{10, 14}, Point{12, 3}, Point{14, 6.5f}}) {
        s.Add(s.Ellipse(leaf.x, leaf.y, 1.4f, 1.0f), kLeaf);
    }
}

// height runs from the ground to the middle of the bloom: 9 puts it at y = 7. The lower leaf sits
// 6.5 units below the bloom, so a height under 6.5 would push its middle below the ground.
void Flower(Sketch& s, Rgb petals, Rgb centre, float height)
{
    const float top = 16 - height;
    s.Add(s.Stroke(8, 16, 8, top, 1), kGrassDark);
    s.Add(s.Ellipse(5.6f, top + 5, 2, 1).Add(s.Ellipse(10.4f, top + 6.5f, 2, 1)), kGrass);
    Mask bloom = s.Empty();
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.2566 are a fifth of a circle. Subtracting a quarter turn puts the first petal
        // straight up, since y grows downwards.
        const float angle = static_cast<float>(i) * 1.2566f - 1.5708f;
        bloom.Add(s.Disc(8 + std::cos(angle) * 2.1f, top + std::sin(angle) * 2.1f, 1.6f));
    }
    s.Add(bloom, petals);
    // Added after the petals so that it covers the place where they meet.
    s.Add(s.Disc(8, top, 1.1f), centre, Edge::None);
}

void Tulip(Sketch& s)
{
    s.Add(s.Stroke(8, 16, 8, 7, 1), kGrassDark);
    s.Add(s.Ellipse(6, 12.5f, 1.2f, 3).Add(s.Ellipse(10, 12, 1.2f, 3)), kGrass);
    // Three tips at y = 3 with two notches at y = 5 between them give the open cup.
    s.Add(s.Poly({{5, 3}, {6.5f, 5}, {8, 3}, {9.5f, 5}, {11, 3}, {11, 6.5f}, {9.5f, 8.5f}, {6.5f, 8.5f}, {5, 6.5f}}),
          Hex(0xE2333A));
}

void Daisy(Sketch& s)
{
    Flower(s, kWhite, kGold, 9);
}

void Bluebell(Sketch& s)
{
    // The stem bends at (8, 4) and runs on to the right, towards the first bell.
    s.Add(s.Stroke(7, 16, 8, 4, 1).Add(s.Stroke(8, 4, 11, 5, 0.9f)), kGrassDark);
    for (const Point bell : {Point{11, 7}, Point{6, 8.5f}, Point{9.5f, 11.5f}}) {
        // Each bell is 2.4 wide at the top and 3.6 at its mouth.
        s.Add(s.Poly({{bell.x - 1.8f, bell.y + 2},
                      {bell.x - 1.2f, bell.y - 1},
                      {bell.x + 1.2f, bell.y - 1},
                      {bell.x + 1.8f, bell.y + 2}}),
              Hex(0x4F7DE8));
    }
}

// Flower fixes its stem at x = 8, so these smaller blooms are built here, each around its own
// point.
void DaisyPatch(Sketch& s)
{
    for (const Point flower : {Point{4, 11}, Point{8.5f, 8}, Point{12.5f, 12}}) {
        s.Add(s.Stroke(flower.x, 16, flower.x, flower.y, 0.8f), kGrassDark);
        Mask bloom = s.Empty();
        for (int i = 0; i < 4; ++i) {
            // Quarter turns, started an eighth of a turn round, put the four petals on the
            // diagonals.
            const float angle = static_cast<float>(i) * 1.5708f + 0.785f;
            bloom.Add(s.Disc(flower.x + std::cos(angle) * 1.2f, flower.y + std::sin(angle) * 1.2f, 1.1f));
        }
        s.Add(bloom, kWhite);
        s.Add(s.Disc(flower.x, flower.y, 0.7f), kGold, Edge::None, false);
    }
}

void Violet(Sketch& s)
{
    Flower(s, Hex(0x9A62E6), kGold, 7);
}

void PinkFlower(Sketch& s)
{
    Flower(s, kPink, kWhite, 10);
}

void Sunflower(Sketch& s)
{
    s.Add(s.Stroke(8, 16, 8, 6, 1.3f), kGrassDark);
    s.Add(s.Ellipse(5, 11.5f, 2.2f, 1.1f).Add(s.Ellipse(11, 10.5f, 2.2f, 1.1f)), kGrass);
    Mask petals = s.Empty();
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785f;
        // Eight petals, 45 degrees apart. Their inner edges lie 1.5 from the middle, so the disc
        // of radius 2 below covers the opening.
        petals.Add(s.Disc(8 + std::cos(angle) * 2.9f, 5 + std::sin(angle) * 2.9f, 1.4f));
    }
    s.Add(petals, kGold);
    s.Add(s.Disc(8, 5, 2), Hex(0x7A4A20), Edge::Own);
}

void FlowerBed(Sketch& s)
{
    Blades(s, {2, 5, 8, 11, 14}, 6, kGrass);
    const Rgb colours[] = {Hex(0xE2333A), kGold, Hex(0x4F7DE8), kPink};
    // Paired with colours by index, and the loop counts to 4, so both lists and the loop have to
    // grow together.
    const Point spots[] = {{3, 10}, {7, 8.5f}, {10.5f, 10.5f}, {13.5f, 8.5f}};
    for (int i = 0; i < 4; ++i) {
        s.Add(s.Disc(spots[i].x, spots[i].y, 1.5f), colours[i], Edge::Own);
    }
}

void Toadstool(Sketch& s)
{
    s.Add(s.RoundRect(6.2f, 8, 9.8f, 16, 1), Hex(0xF2E6CC));
    // Cutting the ellipse at 8.5 leaves a dome with a flat underside. It comes after the stem and
    // so covers the stem's upper end.
    s.Add(s.Ellipse(8, 8, 6, 4).Cut(s.Rect(0, 8.5f, 16, 16)), Hex(0xD8322B), Edge::Own);
    s.Add(s.Disc(5.5f, 6.2f, 1).Add(s.Disc(9, 5.2f, 1.2f)).Add(s.Disc(11.5f, 7.3f, 0.8f)), kWhite, Edge::None, false);
}

void BrownMushrooms(Sketch& s)
{
    for (const Point m : {Point{5, 10}, Point{11, 12}}) {
        // The mushroom in the left half is the larger one, and its cap is always 0.7 times as high
        // as it is wide.
        const float r = m.x < 8 ? 3.5f : 2.6f;
        s.Add(s.Rect(m.x - 1, m.y, m.x + 1, 16), Hex(0xEADBBE));
        s.Add(s.Ellipse(m.x, m.y, r, r * 0.7f).Cut(s.Rect(0, m.y + 0.5f, 16, 16)), Hex(0xA86A3A), Edge::Own);
    }
}

void GlowMushrooms(Sketch& s)
{
    for (const Point m : {Point{4.5f, 11}, Point{8.5f, 8}, Point{12, 12}}) {
        s.Add(s.Rect(m.x - 0.7f, m.y, m.x + 0.7f, 16), Hex(0xD9F2F0));
        s.Add(s.Ellipse(m.x, m.y, 2.4f, 1.8f).Cut(s.Rect(0, m.y + 0.4f, 16, 16)), Hex(0x3ED6E0), Edge::Own);
    }
}

void Rock(Sketch& s)
{
    s.Add(s.Poly({{2, 16}, {3, 10}, {7, 7}, {11.5f, 8}, {14.5f, 12}, {14.5f, 16}}), kStone);
    s.Add(s.Stroke(7, 10, 9, 12, 0.7f), kStoneDark, Edge::None, false);
}

void Pebbles(Sketch& s)
{
    s.Add(s.Ellipse(4, 14.5f, 2.5f, 1.6f), kStone, Edge::Own);
    s.Add(s.Ellipse(9.5f, 14, 3, 2), kStoneLight, Edge::Own);
    s.Add(s.Ellipse(13.5f, 15, 1.8f, 1.1f), kStoneDark, Edge::Own);
}

void MossyRock(Sketch& s)
{
    Rock(s);
    s.Draw();
    // The first points run along the top edge of Rock's outline, (3, 10), (7, 7) and (11.5, 8), so
    // the moss must be changed together with the rock. As with the berry bush, the rock is drawn
    // before this goes on.
    s.Add(s.Poly({{3, 10}, {7, 7}, {11.5f, 8}, {13.5f, 10.5f}, {10, 10}, {7, 11}, {4, 11.5f}}), kMoss, Edge::None);
}

void Stump(Sketch& s)
{
    s.Add(s.Poly({{2.5f, 16}, {4, 14}, {4, 8}, {12, 8}, {12, 14}, {13.5f, 16}}), kBark);
    s.Add(s.Ellipse(8, 8, 4, 1.6f), kWoodLight, Edge::Own);
    s.Add(s.Stroke(6, 10, 6, 14, 0.7f).Add(s.Stroke(9.5f, 10, 9.5f, 15, 0.7f)), kBarkDark, Edge::None, false);
}

void Log(Sketch& s)
{
    s.Add(s.RoundRect(1, 10, 14, 16, 2), kBark);
    s.Add(s.Ellipse(13, 13, 2, 3), kWoodLight, Edge::Own);
    s.Add(s.Disc(13, 13, 1), kWoodDark, Edge::None, false);
    s.Add(s.Stroke(3, 12.5f, 9, 12.5f, 0.7f), kBarkDark, Edge::None, false);
}

// 0 points right, 1 points left and any other value points up. The board and arrow for left are
// those for right mirrored about x = 8: the tip at 14.5 becomes 1.5.
void Sign(Sketch& s, int direction)
{
    s.Add(s.Rect(7, 8, 9, 16), kWoodDark);
    if (direction == 0) {
        s.Add(s.Poly({{2, 3}, {11, 3}, {14.5f, 6}, {11, 9}, {2, 9}}), kWood);
    } else if (direction == 1) {
        s.Add(s.Poly({{14, 3}, {5, 3}, {1.5f, 6}, {5, 9}, {14, 9}}), kWood);
    } else {
        s.Add(s.Poly({{8, 1}, {12.5f, 5}, {10.5f, 5}, {10.5f, 9}, {5.5f, 9}, {5.5f, 5}, {3.5f, 5}}), kWood);
    }
    Mask arrow = s.Empty();
    if (direction == 0) {
        arrow = s.Poly({{3.5f, 5}, {8.5f, 5}, {8.5f, 3.8f}, {11.8f, 6}, {8.5f, 8.2f}, {8.5f, 7}, {3.5f, 7}});
    } else if (direction == 1) {
        arrow = s.Poly({{12.5f, 5}, {7.5f, 5}, {7.5f, 3.8f}, {4.2f, 6}, {7.5f, 8.2f}, {7.5f, 7}, {12.5f, 7}});
    } else {
        arrow = s.Poly({{8, 2.2f}, {10.6f, 5.2f}, {9, 5.2f}, {9, 8.5f}, {7, 8.5f}, {7, 5.2f}, {5.4f, 5.2f}});
    }
    s.Add(arrow, kInk, Edge::None, false);
}

// The table below holds functions that take only a Sketch, so each direction needs its own small
// function.
void SignRight(Sketch& s)
{
    Sign(s, 0);
}

void SignLeft(Sketch& s)
{
    Sign(s, 1);
}

void SignUp(Sketch& s)
{
    Sign(s, 2);
}

void Fence(Sketch& s)
{
    // The rails run the full width of the cell, so the rails of fences side by side meet. The
    // pickets are added afterwards and stand in front.
    s.Add(s.Rect(0, 9, 16, 10.5f).Add(s.Rect(0, 13, 16, 14.5f)), kWoodDark);
    for (const float x : {2.5f, 8.0f, 13.5f}) {
        s.Add(s.Poly({{x - 1.5f, 16}, {x - 1.5f, 7}, {x, 5.5f}, {x + 1.5f, 7}, {x + 1.5f, 16}}), kWood, Edge::Own);
    }
}

void Lantern(Sketch& s)
{
    s.Add(s.Rect(7.3f, 9, 8.7f, 16), kInk);
    s.Add(s.RoundRect(5, 3, 11, 10, 1), Hex(0x3B3F48));
    // The order matters from here: the bright pane lies on the dark case, and the roof then covers
    // the top of the case.
    s.Add(s.Rect(6, 4.5f, 10, 8.5f), Hex(0xFFE37A), Edge::None);
    s.Add(s.Poly({{4.5f, 3.2f}, {8, 1}, {11.5f, 3.2f}}), Hex(0x3B3F48));
}

void HangingLeaves(Sketch& s)
{
    // The ellipse is centred on the top edge and wider than the cell, so only its lower half
    // shows, as a band up to 4 deep.
    s.Add(s.Ellipse(8, 0, 9, 4), kLeafDark);
    const Point leaves[] = {{2, 4}, {5.5f, 6}, {9, 5}, {12.5f, 6.5f}, {4, 9}, {11, 9.5f}};
    for (const Point& leaf : leaves) {
        s.Add(s.Ellipse(leaf.x, leaf.y, 1.5f, 2), kLeaf);
    }
}

void SpiderWeb(Sketch& s)
{
    Mask web = s.Empty();
    for (const Point end : {Point{16, 0}, Point{13, 8}, Point{8, 13}, Point{0, 16}}) {
        web.Add(s.Stroke(0, 0, end.x, end.y, 0.5f));
    }
    for (const float r : {5.0f, 10.5f}) {
        // The circles are centred on the corner (0, 0), so only a quarter of each falls in the
        // cell and joins the threads.
        web.Add(s.Disc(0, 0, r).Rim(s.Line()));
    }
    s.Add(web, Hex(0xEEF2F6), Edge::None, false);
    // The spider is about 10.6 from the corner, which puts it on the outer ring of radius 10.5.
    s.Add(s.Disc(7.5f, 7.5f, 1.3f), kInk, Edge::None, false);
}

void Butterfly(Sketch& s, Rgb wings)
{
    // Both pairs of wings lie evenly about x = 8. The lower pair is slightly darker, which sets it
    // off from the upper one.
    s.Add(s.Ellipse(5.5f, 6, 3, 3.2f).Add(s.Ellipse(10.5f, 6, 3, 3.2f)), wings);
    s.Add(s.Ellipse(6, 10.5f, 2.2f, 2).Add(s.Ellipse(10, 10.5f, 2.2f, 2)), Darker(wings, 0.15f));
    s.Add(s.RoundRect(7.3f, 4, 8.7f, 12.5f, 0.7f), kInk, Edge::None, false);
    s.Add(s.Disc(5, 6, 1).Add(s.Disc(11, 6, 1)), kWhite, Edge::None, false);
}

void BlueButterfly(Sketch& s)
{
    Butterfly(s, kSky);
}

void YellowButterfly(Sketch& s)
{
    Butterfly(s, kGold);
}

void Bird(Sketch& s)
{
    // Body and head are one shape. The head, beak and eye lie to the right and the tail to the
    // left, so the bird faces right.
    s.Add(s.Ellipse(8, 10, 4.5f, 3.5f).Add(s.Disc(11.5f, 7, 2.6f)), Hex(0xE4553B));
    s.Add(s.Poly({{3.8f, 9}, {1, 7}, {2.5f, 11}}), Hex(0xE4553B));
    s.Add(s.Poly({{13.8f, 6.5f}, {16, 7.5f}, {13.8f, 8.3f}}), kGold, Edge::Own);
    s.Add(s.Ellipse(7, 10.5f, 2.5f, 1.6f), Hex(0xF2A58A), Edge::None);
    s.Add(s.Disc(12, 6.5f, 0.7f), kInk, Edge::None, false);
    s.Add(s.Stroke(7, 13.5f, 7, 15.5f, 0.6f).Add(s.Stroke(9, 13.5f, 9, 15.5f, 0.6f)), kInk, Edge::None, false);
}

void Snail(Sketch& s)
{
    s.Add(s.Poly({{1, 16}, {2, 13.5f}, {11, 13.5f}, {12.5f, 10}, {14, 10}, {15, 16}}), Hex(0xE5C79A));
    s.Add(s.Disc(7, 10, 4.2f), Hex(0xC46A3A), Edge::Own);
    // A ring and a dot inside it stand for the spiral of the shell.
    s.Add(s.Disc(7, 10, 2.6f).Rim(s.Line()).Add(s.Disc(7, 10, 0.8f)), Hex(0x8A4322), Edge::None, false);
    s.Add(s.Stroke(13, 10, 12.5f, 7.5f, 0.5f).Add(s.Stroke(14, 10, 15, 7.5f, 0.5f)), kInk, Edge::None, false);
}

void Apple(Sketch& s)
{
    s.Add(s.Stroke(8, 6.5f, 9, 3.5f, 0.9f), kBarkDark);
    s.Add(s.Ellipse(10.5f, 4, 2, 1), kGrass, Edge::Own);
    // Two ellipses side by side, joined, give the dip at the top. The stalk was added first, and
    // its foot at y = 6.5 is level with their highest points.
    s.Add(s.Ellipse(6.3f, 11, 4, 4.5f).Add(s.Ellipse(9.7f, 11, 4, 4.5f)), Hex(0xE0262E));
    s.Add(s.Ellipse(5.5f, 9, 1, 1.5f), Hex(0xFF8E8E), Edge::None, false);
}

void Acorn(Sketch& s)
{
    s.Add(s.Ellipse(8, 11, 4, 4.8f), Hex(0xC78A48));
    // The cut gives the cap a flat underside at 7.8, and the rectangle then adds a straight brim
    // down to 8. If the cut came last it would trim the brim.
    s.Add(s.Ellipse(8, 7, 5, 2.8f).Cut(s.Rect(0, 7.8f, 16, 16)).Add(s.Rect(3, 6.5f, 13, 8)), kBark, Edge::Own);
    s.Add(s.Stroke(8, 4.5f, 8.8f, 2.5f, 1), kBarkDark, Edge::Own);
}

void PineCone(Sketch& s)
{
    s.Add(s.Ellipse(8, 9.5f, 4, 6), Hex(0x9A5C2E));
    Mask scales = s.Empty();
    for (int row = 0; row < 4; ++row) {
        const float y = 6.0f + static_cast<float>(row) * 2.6f;
        // Each row is a shallow V, 1.5 deeper in the middle than at the sides. The rows start at y
        // = 6, 8.6, 11.2 and 13.8.
        scales.Add(s.Stroke(5, y, 8, y + 1.5f, 0.6f)).Add(s.Stroke(8, y + 1.5f, 11, y, 0.6f));
    }
    s.Add(scales, Hex(0x5E3418), Edge::None, false);
    s.Add(s.Stroke(8, 3.5f, 8, 1.5f, 0.9f), kBarkDark, Edge::Own);
}

void Fireflies(Sketch& s)
{
    // The generator is made anew with a fixed seed on each call, so the flies sit in the same
    // places on all three sheets.
    Rng rng(77u);
    for (int i = 0; i < 5; ++i) {
        const float x = 2.5f + static_cast<float>(rng.Below(11));
        const float y = 2.5f + static_cast<float>(rng.Below(11));
        s.Add(s.Disc(x, y, 1.7f), Hex(0xF4F39A), Edge::None, false);
        s.Add(s.Disc(x, y, 0.8f), kWhite, Edge::None, false);
    }
}

void Ladybug(Sketch& s)
{
    s.Add(s.Disc(11.5f, 12, 2), kInk);
    // Cut at y = 15, the body gets a flat underside. It is added after the head and overlaps its
    // left part.
    s.Add(s.Ellipse(7.5f, 12, 4.5f, 3.8f).Cut(s.Rect(0, 15, 16, 16)), Hex(0xE2262E));
    Mask marks = s.Stroke(7.5f, 8.5f, 7.5f, 15, 0.5f);
    marks.Add(s.Disc(5.5f, 11, 0.9f)).Add(s.Disc(9.5f, 11, 0.9f)).Add(s.Disc(6, 13.5f, 0.8f));
    s.Add(marks, kInk, Edge::None, false);
}

// The position in this table is the decoration's number on the sheet: Bluebell is 10 and so lies
// in row 1, column 2. Inserting or reordering entries renumbers the ones behind, so new ones
// belong at the end. Each line here is one row of the sheet.
const Painter kDecorations[] = {
    GrassTuft,     TallGrass,       Fern,          Clover,     Bush,    BerryBush,     Cattails,  Vine,
    Tulip,         Daisy,           Bluebell,      DaisyPatch, Violet,  PinkFlower,    Sunflower, FlowerBed,
    Toadstool,     BrownMushrooms,  GlowMushrooms, Rock,       Pebbles, MossyRock,     Stump,     Log,
    SignRight,     SignLeft,        SignUp,        Fence,      Lantern, HangingLeaves, SpiderWeb, Ladybug,
    BlueButterfly, YellowButterfly, Bird,          Snail,      Apple,   Acorn,         PineCone,  Fireflies,
};

Canvas Sheet(int size)
{
    const int count = static_cast<int>(std::size(kDecorations));
    // Rounds up so that a part-filled last row still gets its space: 40 entries give 5 rows and 41
    // would give 6.
    const int rows = (count + kColumns - 1) / kColumns;
    Canvas sheet(size * kColumns, size * rows);
    for (int k = 0; k < count; ++k) {
        // Each decoration gets its own tile, so shapes that reach past the cell, such as the
        // hanging leaves, cannot spill into a neighbour on the sheet.
        Canvas tile(size, size);
        Sketch sketch(tile);
        kDecorations[k](sketch);
        // Painters may leave shapes that are added but not yet drawn, so this has to happen before
        // the tile is pasted.
        sketch.Draw();
        sheet.Paste(tile, (k % kColumns) * size, (k / kColumns) * size);
    }
    return sheet;
}

} // namespace

void AddForestDecorations(PictureSet& set)
{
    // Each size is drawn afresh from the same coordinates instead of being scaled from another
    // sheet. The sheets are 128 × 80, 256 × 160 and 512 × 320 pixels.
    for (const int size : {16, 32, 64}) {
        set.Add("Assets/Decorations/Forest_Decorations_" + std::to_string(size) + ".png", Sheet(size));
    }
}

} // namespace pictures
