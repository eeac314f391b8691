// The pickups (round tokens with a white sign a player knows at a glance) and
// the red gate that the red key opens, each at 16, 32 and 64 pixels.
#include "Draw.h"
#include "Families.h"
#include "Palette.h"
#include "Sketch.h"

#include <cmath>
#include <string>

namespace pictures {

namespace {

using namespace palette;

// A token of the given colour with a sign on it; the sign gets a dark drop
// shadow so it stands off the token.
void Token(Sketch& s, Rgb colour, const Mask& sign)
{
    s.Add(s.Disc(8, 8, 7.2f), colour);
    // The disc is painted at once; the glint, the shadow and the sign stay queued for the Draw in
    // AddFamily. They are painted in queue order, so the shadow must be added before the sign.
    s.Draw();
    s.Add(s.Ellipse(5.2f, 4.6f, 1.6f, 1.0f), Lighter(colour, 0.55f), Edge::None, false);
    s.Add(sign.Shifted(s.Line(), s.Line()), Darker(colour, 0.5f), Edge::None, false);
    s.Add(sign, kWhite, Edge::None, false);
}

void SuperJump(Sketch& s)
{
    // At 16 pixels the second chevron would run into the arrow: one long arrow there.
    if (s.U() < 2.0f) {
        Token(s, Hex(0x27B43C),
              s.Poly({{8, 2.5f}, {12.5f, 7}, {9.5f, 7}, {9.5f, 13}, {6.5f, 13}, {6.5f, 7}, {3.5f, 7}}));
        return;
    }
    // The gap between the arrow's stem and the chevron is 0.6 units, which is 1.2 pixels at size
    // 32 but less than one at 16.
    Mask sign = s.Poly({{8, 2.6f}, {12, 6.6f}, {9.5f, 6.6f}, {9.5f, 9}, {6.5f, 9}, {6.5f, 6.6f}, {4, 6.6f}});
    sign.Add(s.Poly({{8, 9.6f}, {12, 12.8f}, {10, 12.8f}, {8, 11.3f}, {6, 12.8f}, {4, 12.8f}}));
    Token(s, Hex(0x27B43C), sign);
}

void SpeedUp(Sketch& s)
{
    Mask sign = s.Empty();
    for (const float x : {3.6f, 8.2f}) {
        sign.Add(s.Poly({{x, 3.8f}, {x + 2.4f, 3.8f}, {x + 5.2f, 8}, {x + 2.4f, 12.2f}, {x, 12.2f}, {x + 2.8f, 8}}));
    }
    Token(s, Hex(0xF07A12), sign);
}

void FlipScreen(Sketch& s)
{
    Mask sign =
        s.Poly({{5.5f, 2.8f}, {8.5f, 6.2f}, {6.6f, 6.2f}, {6.6f, 12.5f}, {4.4f, 12.5f}, {4.4f, 6.2f}, {2.5f, 6.2f}});
    // This arrow is the first one turned half a circle about (8, 8): its tip (10.5, 13.2) answers
    // (5.5, 2.8). Change both together.
    sign.Add(s.Poly(
        {{10.5f, 13.2f}, {13.5f, 9.8f}, {11.6f, 9.8f}, {11.6f, 3.5f}, {9.4f, 3.5f}, {9.4f, 9.8f}, {7.5f, 9.8f}}));
    Token(s, Hex(0x7A4FE0), sign);
}

void RedGateKey(Sketch& s)
{
    s.Add(s.Disc(8, 8, 7.2f), Hex(0xFFD45C));
    s.Draw();
    s.Add(s.Ellipse(5.2f, 4.6f, 1.6f, 1.0f), kWhite, Edge::None, false);
    Mask key = s.Disc(5.4f, 10.6f, 2.9f);
    key.Add(s.Stroke(6.5f, 9.5f, 12.2f, 3.8f, 1.9f));
    key.Add(s.Stroke(10.2f, 5.8f, 12, 7.6f, 1.5f)).Add(s.Stroke(11.6f, 4.4f, 13.2f, 6, 1.5f));
    // The hole is cut last because the round end of the shaft reaches into it and would fill part
    // of it again.
    key.Cut(s.Disc(5.4f, 10.6f, 1.1f));
    // An Own outline is painted over the glint queued before it, where a Shared one would lie
    // beneath.
    s.Add(key, kRed, Edge::Own);
}

void Disco(Sketch& s)
{
    s.Add(s.Stroke(8, 0, 8, 2, 0.8f), kGrey);
    const Mask ball = s.Disc(8, 9, 6.6f);
    s.Add(ball, kLightGrey);
    s.Draw();
    const Rgb facets[] = {Hex(0xFF5FC8), kSky, kGold, kWhite, Hex(0x8FE86A)};
    // The index also advances for facets outside the ball. Steps of 3 modulo 5 visit the colours
    // as 0, 3, 1, 4, 2, and with 7 facets to a row the next row starts one colour further on, so
    // columns do not repeat a colour from row to row.
    int index = 0;
    for (float y = 3.0f; y < 16.0f; y += 2.2f) {
        for (float x = 1.0f; x < 16.0f; x += 2.2f) {
            Mask facet = s.Rect(x + 0.2f, y + 0.2f, x + 2.0f, y + 2.0f);
            // Keeping facets a line's width inside the ball leaves its shaded rim showing.
            facet.Keep(ball.Shrunk(s.Line()));
            s.Add(facet, facets[(index++ * 3) % 5], Edge::None, false);
        }
    }
    const Mask sparkle = s.Poly(
        {{12.5f, 2}, {13.2f, 3.8f}, {15, 4.5f}, {13.2f, 5.2f}, {12.5f, 7}, {11.8f, 5.2f}, {10, 4.5f}, {11.8f, 3.8f}});
    s.Add(sparkle, kWhite, Edge::None, false);
}

Canvas RedGate(int size)
{
    Canvas canvas(size, size);
    const Rgb red = Hex(0xC8142A);
    BevelledSquare(canvas, red);
    Sketch s(canvas);
    s.Add(s.Rect(2.5f, 2.5f, 13.5f, 13.5f), Hex(0x3A0D12), Edge::None, false);
    Mask bars = s.Empty();
    // Bars 1.5 wide stand 3 apart, so the gaps are as wide as the bars.
    for (const float x : {3.5f, 6.5f, 9.5f, 12.5f}) {
        bars.Add(s.Rect(x - 0.75f, 2.5f, x + 0.75f, 13.5f));
    }
    s.Add(bars, Hex(0xE8404F), Edge::None);
    // The bars must be painted before the lock is queued: its Shared outline would otherwise go
    // down before their fills and be hidden by them.
    s.Draw();
    s.Add(s.RoundRect(5, 5.5f, 11, 11, 1), kGold);
    s.Add(s.Disc(8, 7.5f, 1.1f).Add(s.Rect(7.4f, 7.5f, 8.6f, 9.8f)), kInk, Edge::None, false);
    s.Draw();
    return canvas;
}

using Painter = void (*)(Sketch& s);

void AddFamily(PictureSet& set, const std::string& folder, const std::string& name, Painter painter)
{
    for (const int size : {16, 32, 64}) {
        Canvas canvas(size, size);
        Sketch sketch(canvas);
        painter(sketch);
        // Painters may leave parts queued, so this last Draw must come before the canvas is added
        // to the set.
        sketch.Draw();
        set.Add("Assets/" + folder + "/" + name + "_" + std::to_string(size) + ".png", canvas);
    }
}

} // namespace

void AddPickups(PictureSet& set)
{
    AddFamily(set, "Pickups", "SuperJump", SuperJump);
    AddFamily(set, "Pickups", "SpeedUp", SpeedUp);
    AddFamily(set, "Pickups", "FlipScreen", FlipScreen);
    AddFamily(set, "Pickups", "RedGateKey", RedGateKey);
    AddFamily(set, "Pickups", "Disco", Disco);
    for (const int size : {16, 32, 64}) {
        set.Add("Assets/Gates/Red_" + std::to_string(size) + ".png", RedGate(size));
    }
}

} // namespace pictures
