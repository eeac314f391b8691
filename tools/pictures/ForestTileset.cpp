// The forest tileset: one row per block type, six faces per row in the order
// front, back, left, right, bottom, top (face 0 is also the 2D picture).
// Every face is drawn in units of a sixteenth of its size, so the three sheets
// show the same blocks at three resolutions.
#include "Draw.h"
#include "Families.h"
#include "Palette.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pictures {

namespace {

using namespace palette;

using Painter = void (*)(Canvas& face, uint32_t seed);

// Face coordinates run from 0 to 16 whatever the picture size, and multiplying by this turns them
// into pixels: 1 pixel at size 16, 2 at 32 and 4 at 64.
float Unit(const Canvas& face)
{
    return static_cast<float>(face.Width()) / 16.0f;
}

// Thickness of the finest details. Integer division gives 0 at size 16, so the floor of 1 keeps
// them visible: 1 pixel at 16, 1 at 32 and 2 at 64.
int Dot(const Canvas& face)
{
    return std::max(1, face.Width() / 32);
}

// Runs last in a painter, since anything painted afterwards would cover the shaded edges.
void Finish(Canvas& face)
{
    ShadeEdges(face, Dot(face), 0.22f, 0.3f);
}

Mask Whole(const Canvas& face)
{
    Mask mask = Mask::Of(face);
    mask.Rect(0, 0, static_cast<float>(face.Width()), static_cast<float>(face.Height()));
    return mask;
}

// Lays dark specks first and light ones over them, so light wins where both fall. The second pass
// uses another seed, so that it doesn't repeat the pattern of the first, and 0.7 of the density:
// 0.12 dark goes with 0.084 light.
void Textured(Canvas& face, Rgb base, Rgb light, Rgb dark, uint32_t seed, float density = 0.12f)
{
    face.Fill(base);
    const Mask all = Whole(face);
    Speckle(face, all, dark, density, seed, Dot(face));
    Speckle(face, all, light, density * 0.7f, seed * 7u + 1u, Dot(face));
}

// Leaves out the edge shading because GrassSide still has to paint grass on top; each caller ends
// with Finish itself. The specks and the pebbles take different offsets from the same seed, which
// keeps their random sequences apart.
void DirtTexture(Canvas& face, uint32_t seed)
{
    Textured(face, kDirt, kDirtLight, kDirtDark, seed + 11u);
    const float u = Unit(face);
    Rng rng(seed + 5u);
    for (int i = 0; i < 3; ++i) {
        const float x = 1.5f + static_cast<float>(rng.Below(12));
        const float y = 1.5f + static_cast<float>(rng.Below(12));
        Mask pebble = Mask::Of(face);
        pebble.Ellipse(x * u, y * u, 1.0f * u, 0.7f * u);
        Bevel(face, pebble, kStone, kStoneLight, kStoneDark, Dot(face));
    }
}

void Dirt(Canvas& face, uint32_t seed)
{
    DirtTexture(face, seed);
    Finish(face);
}

void GrassTop(Canvas& face, uint32_t seed)
{
    Textured(face, kGrass, kGrassLight, kGrassDark, seed + 3u, 0.14f);
    const float u = Unit(face);
    Rng rng(seed + 9u);
    // All blades gather in one mask and are painted once, so crossing blades merge into a flat
    // shape.
    Mask blades = Mask::Of(face);
    for (int i = 0; i < 9; ++i) {
        const float x = 1.0f + static_cast<float>(rng.Below(14));
        const float y = 1.0f + static_cast<float>(rng.Below(13));
        // A mask pixel is lit only when its centre lies in the shape, so a stroke thinner than a
        // pixel could leave gaps. At size 16 the width would be 0.6, hence the minimum of 1.
        blades.Line(x * u, y * u, (x + 0.6f) * u, (y + 1.6f) * u, std::max(1.0f, 0.6f * u));
    }
    blades.Paint(face, kGrassDark);
    Finish(face);
}

// Paints dirt over the whole face, then hangs a ragged fringe of grass from the top edge: eight
// columns, each two units wide, with a random depth of at least three units.
void GrassSide(Canvas& face, uint32_t seed)
{
    DirtTexture(face, seed);
    const float u = Unit(face);
    Rng rng(seed + 21u);
    Mask grass = Mask::Of(face);
    grass.Rect(0, 0, 16 * u, 3 * u);
    for (int column = 0; column < 8; ++column) {
        const float depth = 3.0f + static_cast<float>(rng.Below(3));
        grass.Rect(static_cast<float>(column) * 2 * u, 0, static_cast<float>(column + 1) * 2 * u, depth * u);
    }
    grass.Paint(face, kGrass);
    // Rim also marks the pixels along the top of the face, because the canvas edge counts as
    // outside. Keeping only the pixels with grass Dot rows above them drops that top band, so the
    // dark line follows the sides and the ragged lower edge.
    grass.Rim(Dot(face)).Keep(grass.Shifted(0, Dot(face))).Paint(face, kGrassDark);
    face.FillRect(0, 0, face.Width(), Dot(face), kGrassLight);
    Finish(face);
}

// Stops before the edge shading, which Stone adds. Each crack is two joined strokes, the second
// starting where the first ends: from (x, y) to (x + 2, y + 1), then down to (x + 2.5, y + 3).
void StoneTexture(Canvas& face, uint32_t seed)
{
    Textured(face, kStone, kStoneLight, kStoneDark, seed + 31u, 0.1f);
    const float u = Unit(face);
    Rng rng(seed + 17u);
    for (int i = 0; i < 2; ++i) {
        const float x = 2.0f + static_cast<float>(rng.Below(10));
        const float y = 2.0f + static_cast<float>(rng.Below(10));
        Mask crack = Mask::Of(face);
        crack.Line(x * u, y * u, (x + 2) * u, (y + 1) * u, std::max(1.0f, 0.5f * u));
        crack.Line((x + 2) * u, (y + 1) * u, (x + 2.5f) * u, (y + 3) * u, std::max(1.0f, 0.5f * u));
        crack.Paint(face, kStoneDark);
    }
}

void Stone(Canvas& face, uint32_t seed)
{
    StoneTexture(face, seed);
    Finish(face);
}

// Fills the face with mortar and sets four rows of bricks on it, each 8 units wide and 4 high.
// Every brick stops one gap short of its right and bottom edges, and the mortar shows through
// there.
void Bricks(Canvas& face, Rgb brick, Rgb mortar, uint32_t seed)
{
    face.Fill(mortar);
    const float u = Unit(face);
    const int gap = Dot(face);
    Rng rng(seed + 41u);
    for (int row = 0; row < 4; ++row) {
        // Odd rows start half a brick to the left, which staggers the joints. Their bricks span -4
        // to 4, 4 to 12 and 12 to 20, and are clipped to the face as 0 to 4, 4 to 12 and 12 to 16.
        const float offset = row % 2 == 0 ? 0.0f : -4.0f;
        for (int column = 0; column < 3; ++column) {
            const float x0 = offset + static_cast<float>(column) * 8.0f;
            const float top = static_cast<float>(row) * 4 * u;
            const float bottom = top + 4 * u - static_cast<float>(gap);
            Mask one = Mask::Of(face);
            // In even rows the third brick would start at 16, so its rectangle is empty and lights
            // no pixel. It still uses up a random number, so skipping it would change the tints of
            // the rows below.
            one.Rect(std::max(0.0f, x0 * u), top, std::min(16 * u, (x0 + 8) * u) - static_cast<float>(gap), bottom);
            const Rgb tint = Mix(brick, Darker(brick, 0.2f), rng.Unit() * 0.6f);
            Bevel(face, one, tint, Lighter(tint, 0.25f), Darker(tint, 0.2f), gap);
        }
    }
    Finish(face);
}

void StoneBricks(Canvas& face, uint32_t seed)
{
    Bricks(face, kStone, kStoneDark, seed);
}

// Paints over whatever the face already holds. A strip along the top joins the patches, whose
// ellipses are centred on the top edge so that only their lower halves show, hanging 2 units or
// more down. The count sets only the number of patches; with 0 the strip remains.
void MossPatches(Canvas& face, uint32_t seed, int count)
{
    const float u = Unit(face);
    Rng rng(seed + 51u);
    Mask moss = Mask::Of(face);
    moss.Rect(0, 0, 16 * u, 1.5f * u);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(rng.Below(16));
        moss.Ellipse(x * u, 0, (1.5f + static_cast<float>(rng.Below(2))) * u,
                     (2.0f + static_cast<float>(rng.Below(4))) * u);
    }
    moss.Paint(face, kMoss);
    // The moss mask limits these specks, so the bricks between the patches stay as they were.
    Speckle(face, moss, kGrassDark, 0.15f, seed + 3u, Dot(face));
}

void MossyBricks(Canvas& face, uint32_t seed)
{
    Bricks(face, Hex(0x8E9C8C), Hex(0x5F6B5E), seed);
    MossPatches(face, seed, 5);
    Finish(face);
}

void MossTop(Canvas& face, uint32_t seed)
{
    Textured(face, kMoss, kGrassLight, kGrassDark, seed + 13u, 0.16f);
    Finish(face);
}

// Sets eight stones at fixed centres on a dark ground, with random radii and tint. Later stones
// cover earlier ones where they overlap.
void Cobble(Canvas& face, uint32_t seed)
{
    face.Fill(Hex(0x545B66));
    const float u = Unit(face);
    Rng rng(seed + 61u);
    const Point centres[] = {{3, 3}, {9, 2.5f}, {14, 4}, {5.5f, 8.5f}, {12, 9.5f}, {2, 13}, {8, 13.5f}, {14.5f, 14}};
    for (const Point& centre : centres) {
        Mask stone = Mask::Of(face);
        const float rx = 2.4f + rng.Unit() * 0.8f;
        const float ry = 2.0f + rng.Unit() * 0.8f;
        // Nine copies, one face apart, make a stone that crosses an edge come back in at the
        // opposite edge, so that neighbouring faces join up. The stone at x = 14.5 reaches at
        // least 16.9, and its copy at -1.5 fills 0 to 0.9. The copies share one mask, so they have
        // the same size and tint.
        for (const float dx : {-16.0f, 0.0f, 16.0f}) {
            for (const float dy : {-16.0f, 0.0f, 16.0f}) {
                stone.Ellipse((centre.x + dx) * u, (centre.y + dy) * u, rx * u, ry * u);
            }
        }
        const Rgb tint = Mix(kStone, kStoneLight, rng.Unit() * 0.5f);
        Bevel(face, stone, tint, Lighter(tint, 0.3f), Darker(tint, 0.25f), Dot(face));
    }
    Finish(face);
}

// Draws six long, slightly slanted grooves 2.7 units apart, each moved by a random part of a unit.
// Some start above the face, so their upper ends don't line up; the mask drops what falls outside.
// The caller adds the edge shading.
void BarkSide(Canvas& face, Rgb bark, Rgb dark, uint32_t seed)
{
    face.Fill(bark);
    const float u = Unit(face);
    Rng rng(seed + 71u);
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i) * 2.7f + rng.Unit();
        const float y0 = static_cast<float>(rng.Below(4)) - 2.0f;
        Mask groove = Mask::Of(face);
        groove.Line(x * u, y0 * u, (x + 0.3f) * u, (y0 + 10 + static_cast<float>(rng.Below(8))) * u,
                    std::max(1.0f, 0.7f * u));
        groove.Paint(face, dark);
    }
    Speckle(face, Whole(face), Lighter(bark, 0.2f), 0.06f, seed, Dot(face));
}

void OakSide(Canvas& face, uint32_t seed)
{
    BarkSide(face, kBark, kBarkDark, seed);
    Finish(face);
}

// The end of a log: a wood disc of radius 6.6 leaves a band of bark around it, narrowest at the
// middle of each side. It uses no random numbers, so both ends of a log look the same.
void Rings(Canvas& face, Rgb bark, Rgb wood, Rgb ring)
{
    face.Fill(bark);
    const float u = Unit(face);
    Mask cut = Mask::Of(face);
    cut.Disc(8 * u, 8 * u, 6.6f * u);
    cut.Paint(face, wood);
    for (const float r : {2.0f, 4.0f, 6.0f}) {
        Mask circle = Mask::Of(face);
        circle.Disc(8 * u, 8 * u, r * u);
        // The rim of a filled disc is a circle line just inside its radius, Dot pixels thick.
        circle.Rim(Dot(face)).Paint(face, ring);
    }
    // Starting Dot pixels before the middle centres a square that is two Dots wide: at size 32 it
    // covers pixels 15 and 16.
    const int heart = static_cast<int>(8 * u) - Dot(face);
    face.FillRect(heart, heart, Dot(face) * 2, Dot(face) * 2, ring);
    Finish(face);
}

// The seed is unused but has to be accepted, since the block table holds only functions of the
// Painter type.
void OakRings(Canvas& face, uint32_t)
{
    Rings(face, kBark, kWoodLight, kWoodDark);
}

// Gathers seven short dark bars in one mask, each 0.9 units high, which still gives one full row
// of pixels at size 16. The light specks come after the bars and can fall on them too.
void BirchSide(Canvas& face, uint32_t seed)
{
    face.Fill(Hex(0xEEEADF));
    const float u = Unit(face);
    Rng rng(seed + 81u);
    Mask marks = Mask::Of(face);
    for (int i = 0; i < 7; ++i) {
        const float x = static_cast<float>(rng.Below(13));
        const float y = static_cast<float>(rng.Below(15));
        marks.Rect(x * u, y * u, (x + 2.0f + static_cast<float>(rng.Below(3))) * u, (y + 0.9f) * u);
    }
    marks.Paint(face, Hex(0x2E2B28));
    Speckle(face, Whole(face), Hex(0xCFC9BA), 0.1f, seed, Dot(face));
    Finish(face);
}

void BirchRings(Canvas& face, uint32_t)
{
    Rings(face, Hex(0xEEEADF), Hex(0xF1D9A8), Hex(0xC9A56A));
}

// Paints rows firstRow up to but not including lastRow, each 4 units high. A row has its own tint,
// a dark line at its foot, one upright seam and one short grain line. Each row draws its random
// numbers in turn, so starting at another row changes how the rows look.
void PlankRows(Canvas& face, uint32_t seed, int firstRow, int lastRow)
{
    const float u = Unit(face);
    const int line = Dot(face);
    Rng rng(seed + 91u);
    for (int row = firstRow; row < lastRow; ++row) {
        const int top = static_cast<int>(static_cast<float>(row) * 4 * u);
        // Computed from the next row's number, so it equals that row's top and rounding can't
        // leave a gap between planks.
        const int bottom = static_cast<int>(static_cast<float>(row + 1) * 4 * u);
        const Rgb tint = Mix(kWood, kWoodLight, rng.Unit() * 0.5f);
        face.FillRect(0, top, face.Width(), bottom - top, tint);
        face.FillRect(0, bottom - line, face.Width(), line, kWoodDark);
        const int seam = static_cast<int>((4.0f + static_cast<float>(rng.Below(9))) * u);
        face.FillRect(seam, top, line, bottom - top, kWoodDark);
        const int grain = static_cast<int>((1.0f + static_cast<float>(rng.Below(12))) * u);
        face.FillRect(grain, top + (bottom - top) / 2, static_cast<int>(3 * u), line, Darker(tint, 0.12f));
    }
}

void Planks(Canvas& face, uint32_t seed)
{
    PlankRows(face, seed, 0, 4);
    Finish(face);
}

// Covers the planks with a frame 2.5 units wide and a diagonal brace from bottom left to top
// right. Frame and brace share one mask, so they are bevelled as one piece with no line where they
// meet.
void Crate(Canvas& face, uint32_t seed)
{
    PlankRows(face, seed, 0, 4);
    const float u = Unit(face);
    Mask frame = Mask::Of(face);
    frame.Rect(0, 0, 16 * u, 16 * u);
    frame.Cut(Mask::Of(face).Rect(2.5f * u, 2.5f * u, 13.5f * u, 13.5f * u));
    // Comes after the cut, which would otherwise erase the brace along with the middle of the
    // frame.
    frame.Line(3 * u, 13 * u, 13 * u, 3 * u, 2.2f * u);
    Bevel(face, frame, kWoodDark, kWood, Darker(kWoodDark, 0.3f), Dot(face));
    for (const Point nail : {Point{1.2f, 1.2f}, Point{14.8f, 1.2f}, Point{1.2f, 14.8f}, Point{14.8f, 14.8f}}) {
        face.FillRect(static_cast<int>(nail.x * u), static_cast<int>(nail.y * u), Dot(face), Dot(face), kInk);
    }
    Finish(face);
}

// Scatters 25 leaves over a dark ground on a loose grid. Leaves are 3.2 units wide and their grid
// step is 3.4, so the ground shows between them, while the random shift of up to 1.2 makes some
// overlap. Those in the last row and column can run over the edge and are cut off there.
void LeafClusters(Canvas& face, Rgb dark, Rgb base, Rgb light, uint32_t seed)
{
    face.Fill(dark);
    const float u = Unit(face);
    Rng rng(seed + 101u);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const float x = static_cast<float>(column) * 3.4f + 1.2f + rng.Unit() * 1.2f;
            const float y = static_cast<float>(row) * 3.4f + 1.2f + rng.Unit() * 1.2f;
            Mask leaf = Mask::Of(face);
            leaf.Ellipse(x * u, y * u, 1.6f * u, 1.3f * u);
            Bevel(face, leaf, base, light, Darker(base, 0.15f), Dot(face));
        }
    }
    Finish(face);
}

void Leaves(Canvas& face, uint32_t seed)
{
    LeafClusters(face, kLeafDark, kLeaf, kLeafLight, seed);
}

void AutumnLeaves(Canvas& face, uint32_t seed)
{
    LeafClusters(face, Hex(0xA8461C), Hex(0xE4762A), Hex(0xF7B24A), seed);
}

// Lays out upside-down V shapes on a regular grid, without random numbers, so each face with this
// painter is the same. Even rows move 2 units right, which puts their tips at 2, 6, 10 and 14,
// between the 0, 4, 8 and 12 of the odd rows.
void PineNeedles(Canvas& face, uint32_t)
{
    face.Fill(Hex(0x1F5E3F));
    const float u = Unit(face);
    const float width = std::max(1.0f, 0.8f * u);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float x = static_cast<float>(column) * 4 + (row % 2 == 0 ? 2.0f : 0.0f);
            const float y = static_cast<float>(row) * 4 + 1.0f;
            Mask needles = Mask::Of(face);
            needles.Line(x * u, y * u, (x - 1.8f) * u, (y + 2.2f) * u, width);
            needles.Line(x * u, y * u, (x + 1.8f) * u, (y + 2.2f) * u, width);
            needles.Paint(face, Hex(0x3E8E5A));
        }
    }
    Finish(face);
}

// The spots have fixed centres, so they stay spread out, and chance moves each by up to half a
// unit either way and varies its radius from 1.3 to 2 units.
void MushroomCap(Canvas& face, uint32_t seed)
{
    face.Fill(Hex(0xD8322B));
    const float u = Unit(face);
    Rng rng(seed + 111u);
    const Point spots[] = {{3.5f, 3.5f}, {11, 3}, {7.5f, 8}, {2.5f, 12}, {13, 11}, {8, 14.5f}};
    for (const Point& spot : spots) {
        Mask dot = Mask::Of(face);
        dot.Disc((spot.x + rng.Unit() - 0.5f) * u, (spot.y + rng.Unit() - 0.5f) * u, (1.3f + rng.Unit() * 0.7f) * u);
        Bevel(face, dot, Hex(0xF7F1E6), kWhite, Hex(0xD9CFC0), Dot(face));
    }
    Finish(face);
}

// Eight full-height lines at the odd units 1, 3, up to 15, so that they keep an even distance of 2
// units across a join between faces.
void MushroomGills(Canvas& face, uint32_t)
{
    face.Fill(Hex(0xF0DDB8));
    const float u = Unit(face);
    for (int i = 0; i < 8; ++i) {
        const int x = static_cast<int>((static_cast<float>(i) * 2 + 1) * u);
        face.FillRect(x, 0, Dot(face), face.Height(), Hex(0xC9A982));
    }
    Finish(face);
}

// Five upright streaks, one in each 3-unit step, so they can't bunch up. Each starts within the
// top quarter and is 8 to 14 units long.
void StemSide(Canvas& face, uint32_t seed)
{
    face.Fill(Hex(0xF2E6CC));
    const float u = Unit(face);
    Rng rng(seed + 121u);
    for (int i = 0; i < 5; ++i) {
        const float x = 1.5f + static_cast<float>(i) * 3.0f + rng.Unit();
        face.FillRect(static_cast<int>(x * u), static_cast<int>(rng.Unit() * 4 * u), Dot(face),
                      static_cast<int>((8 + rng.Unit() * 6) * u), Hex(0xD8C7A4));
    }
    Finish(face);
}

void StemCut(Canvas& face, uint32_t)
{
    Rings(face, Hex(0xF2E6CC), Hex(0xFAF3E3), Hex(0xE0CFAD));
}

// Draws straws that tilt up or down by half a unit, then light specks over them. The bands are
// painted after both, so no straw shows across them.
void HayStraw(Canvas& face, uint32_t seed, bool band)
{
    face.Fill(Hex(0xE2BE55));
    const float u = Unit(face);
    Rng rng(seed + 131u);
    Mask straw = Mask::Of(face);
    for (int i = 0; i < 18; ++i) {
        const float x = static_cast<float>(rng.Below(15));
        const float y = static_cast<float>(rng.Below(16));
        const float tilt = rng.Below(2) == 0 ? 0.5f : -0.5f;
        straw.Line(x * u, y * u, (x + 2.5f) * u, (y + tilt) * u, std::max(1.0f, 0.5f * u));
    }
    straw.Paint(face, Hex(0xB8902E));
    Speckle(face, Whole(face), Hex(0xF5DA83), 0.08f, seed, Dot(face));
    if (band) {
        for (const float x : {4.0f, 11.0f}) {
            // The added pixel makes up for the fraction lost in rounding down: 1.2 becomes 2
            // pixels at size 16, and 4.8 becomes 5 at size 64.
            face.FillRect(static_cast<int>(x * u), 0, static_cast<int>(1.2f * u) + 1, face.Height(), Hex(0x8A5A2B));
        }
    }
    Finish(face);
}

void HaySide(Canvas& face, uint32_t seed)
{
    HayStraw(face, seed, true);
}

void HayEnd(Canvas& face, uint32_t seed)
{
    HayStraw(face, seed, false);
}

// One row of the sheet. Sheet calls all six entries without checking them, so each must be set; an
// entry left out would be a null pointer.
struct BlockType {
    Painter faces[6]; // front, back, left, right, bottom, top
};

// A block's position here is its row in the picture and also feeds its seeds. Inserting or moving
// a row shifts the blocks after it and changes their random details, while a row added at the end
// leaves the others alone.
const BlockType kForest[] = {
    {{GrassSide, GrassSide, GrassSide, GrassSide, Dirt, GrassTop}},
    {{Dirt, Dirt, Dirt, Dirt, Dirt, Dirt}},
    {{Stone, Stone, Stone, Stone, Stone, Stone}},
    {{StoneBricks, StoneBricks, StoneBricks, StoneBricks, StoneBricks, StoneBricks}},
    {{MossyBricks, MossyBricks, MossyBricks, MossyBricks, StoneBricks, MossTop}},
    {{Cobble, Cobble, Cobble, Cobble, Cobble, Cobble}},
    {{OakSide, OakSide, OakSide, OakSide, OakRings, OakRings}},
    {{BirchSide, BirchSide, BirchSide, BirchSide, BirchRings, BirchRings}},
    {{Planks, Planks, Planks, Planks, Planks, Planks}},
    {{Crate, Crate, Crate, Crate, Crate, Crate}},
    {{Leaves, Leaves, Leaves, Leaves, Leaves, Leaves}},
    {{AutumnLeaves, AutumnLeaves, AutumnLeaves, AutumnLeaves, AutumnLeaves, AutumnLeaves}},
    {{PineNeedles, PineNeedles, PineNeedles, PineNeedles, PineNeedles, PineNeedles}},
    {{MushroomCap, MushroomCap, MushroomCap, MushroomCap, MushroomGills, MushroomCap}},
    {{StemSide, StemSide, StemSide, StemSide, StemCut, StemCut}},
    {{HaySide, HaySide, HaySide, HaySide, HayEnd, HayEnd}},
};

// Paints each face on a canvas of its own and pastes it into place, so shapes that run over an
// edge can't spill into the neighbouring face. With 16 rows, size 16 gives a sheet of 96 × 256
// pixels.
Canvas Sheet(int size)
{
    const int rows = static_cast<int>(std::size(kForest));
    Canvas sheet(size * 6, size * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 6; ++column) {
            Canvas face(size, size);
            // Six columns fit within the step of 16, so no two faces share a seed: row 2, column 3
            // gets 36. The size is left out on purpose of the sum, so that a face draws the same
            // random numbers at each resolution.
            kForest[row].faces[column](face, static_cast<uint32_t>(row * 16 + column + 1));
            sheet.Paste(face, column * size, row * size);
        }
    }
    return sheet;
}

} // namespace

// Renders each size afresh instead of scaling one sheet, which lets minimum line widths take
// effect at the small sizes. The path is relative; the main program puts the data folder in front
// of it.
void AddForestTileset(PictureSet& set)
{
    for (const int size : {16, 32, 64}) {
        set.Add("Assets/Blocks/Tileset_Forest_" + std::to_string(size) + ".png", Sheet(size));
    }
}

} // namespace pictures
