// The level editor's pictures: the 32 × 32 toolbar buttons (each with a
// highlighted form for the mouse), the status icons along the bottom and the
// icons of the options list. All share one set of 12 × 12 pixel-art signs,
// drawn at twice their size on the buttons and at their own size elsewhere.
#include "Draw.h"
#include "Families.h"
#include "Glyphs.h"
#include "Palette.h"

#include <map>
#include <string>

namespace pictures {

namespace {

using namespace palette;

// Side of a sign in pixels. The strings below, the pencil's end points and the literal 12s in
// CopySign and GridSign are all drawn for this value, so it cannot be changed alone.
constexpr int kSign = 12;

// Built on the first call and shared by later ones. Case matters: 'g' is grey and 'G' is green. A
// new letter in a sign needs an entry here; '.' has none because it marks the open cells.
const std::map<char, Rgb>& Legend()
{
    static const std::map<char, Rgb> legend = {
        {'w', kWhite}, {'l', kLightGrey}, {'g', kGrey},         {'k', kInk},    {'r', kRed},
        {'y', kGold},  {'b', kBlue},      {'G', Hex(0x2FCB45)}, {'o', kOrange}, {'n', kWood},
    };
    return legend;
}

// The canvas is kSign × kSign whatever rows holds, so a sign is written as 12 strings of 12
// letters.
Canvas Bitmap(const std::vector<std::string>& rows)
{
    Canvas sign(kSign, kSign);
    StampBitmap(sign, rows, 0, 0, 1, Legend());
    return sign;
}

Canvas SaveSign()
{
    return Bitmap({
        "bbbbbbbbbbb.",
        "bbbllllllbbb",
        "bbbllllklbbb",
        "bbbllllklbbb",
        "bbbllllllbbb",
        "bbbbbbbbbbbb",
        "bbwwwwwwwwbb",
        "bbwwwwwwwwbb",
        "bbwggggggwbb",
        "bbwwwwwwwwbb",
        "bbwggggggwbb",
        "bbbbbbbbbbbb",
    });
}

Canvas PlaySign()
{
    return Bitmap({
        "..G.........",
        "..GGG.......",
        "..GGGGG.....",
        "..GGGGGGG...",
        "..GGGGGGGGG.",
        "..GGGGGGGGGG",
        "..GGGGGGGGGG",
        "..GGGGGGGGG.",
        "..GGGGGGG...",
        "..GGGGG.....",
        "..GGG.......",
        "..G.........",
    });
}

// The middle is left open, so WithOutline runs its ink round the inside of the hole as well as
// round the teeth.
Canvas GearSign()
{
    return Bitmap({
        "....llll....",
        "..l.llll.l..",
        ".llllllllll.",
        "..llllllll..",
        "lllll..lllll",
        "llll....llll",
        "llll....llll",
        "lllll..lllll",
        "..llllllll..",
        ".llllllllll.",
        "..l.llll.l..",
        "....llll....",
    });
}

Canvas LockSign(bool open)
{
    std::vector<std::string> rows = {
        "...gggggg...", "..gggggggg..", "..gg....gg..", "..gg....gg..", "..gg....gg..", ".yyyyyyyyyy.",
        ".yyyyyyyyyy.", ".yyyykkyyyy.", ".yyyykkyyyy.", ".yyyykkyyyy.", ".yyyyyyyyyy.", ".yyyyyyyyyy.",
    };
    // Only the shackle's five rows change; the body is shared. The legs move two columns left, and
    // the right one stops a row early, which leaves a gap above the body. The left leg, in columns
    // 0 and 1, still meets the body at column 1.
    if (open) {
        rows[0] = "gggggg......";
        rows[1] = "gggggggg....";
        rows[2] = "gg....gg....";
        rows[3] = "gg....gg....";
        rows[4] = "gg..........";
    }
    return Bitmap(rows);
}

// A pencil from its point at the bottom left to its eraser at the top right.
Canvas PencilSign(bool crossed)
{
    Canvas sign(kSign, kSign);
    for (int y = 0; y < kSign; ++y) {
        for (int x = 0; x < kSign; ++x) {
            // Half a pixel is added so that the tests use pixel centres.
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Distance along the pencil from its point, and off its middle line.
            const float along = ((px - 1.0f) - (py - 11.0f)) / 2.0f;
            // Both axes are the diagonals, divided by 2 and not by √2, so that along counts
            // columns: (1, 11) gives 0 and (11, 1) gives 10. Positive across lies towards the
            // bottom right.
            const float across = ((px - 1.0f) + (py - 11.0f)) / 2.0f;
            // The width grows from the point over the first 1.5 units and then stays at 1.61 to
            // either side. Pixel centres fall on steps of 0.5, so the shaft takes offsets up to
            // 1.5.
            const float halfWidth = std::min(along, 1.5f) + 0.11f;
            if (along < 0.0f || along > 10.0f || std::abs(across) > halfWidth) {
                continue;
            }
            // Pink is what remains for the eraser once the tests below have failed, from 8.4 to
            // 10. They rely on rising limits: at along = 8 the first three fail and the grey band
            // is chosen.
            Rgb colour = kPink;
            if (along < 1.5f) {
                colour = kInk;
            } else if (along < 3.2f) {
                colour = kWoodLight;
            } else if (along < 7.4f) {
                // The strip on the lower right side is darker, which makes the shaft look round.
                colour = across > 0.8f ? kOrange : kGold;
            } else if (along < 8.4f) {
                colour = kLightGrey;
            }
            sign.Set(x, y, colour);
        }
    }
    // The slash runs from top left to bottom right, at right angles to the pencil, and is painted
    // last so that it lies on top.
    if (crossed) {
        Mask slash = Mask::Of(sign);
        slash.Line(1, 1, 11, 11, 2.2f);
        slash.Paint(sign, kRed);
    }
    return sign;
}

Canvas DiceSign()
{
    return Bitmap({
        ".wwwwwwwwww.",
        "wwwwwwwwwwww",
        "wwkkwwwwkkww",
        "wwkkwwwwkkww",
        "wwwwwwwwwwww",
        "wwwwwkkwwwww",
        "wwwwwkkwwwww",
        "wwwwwwwwwwww",
        "wwkkwwwwkkww",
        "wwkkwwwwkkww",
        "wwwwwwwwwwww",
        ".wwwwwwwwww.",
    });
}

// The empty fourth row parts the lid from the bin. It is one cell high and the outline is as wide
// as one cell at both scales, so WithOutline fills it with ink and it shows as a dark line.
Canvas ClearSign()
{
    return Bitmap({
        "....llll....",
        ".llllllllll.",
        ".gggggggggg.",
        "............",
        "..llgllgll..",
        "..llgllgll..",
        "..llgllgll..",
        "..llgllgll..",
        "..llgllgll..",
        "..llgllgll..",
        "..llgllgll..",
        "...llllll...",
    });
}

Canvas FillSign()
{
    return Bitmap({
        "..llllllll..",
        ".l........l.",
        ".l........l.",
        "bbbbbbbbbbbb",
        ".gbbbbbbbbg.",
        ".ggbbggggbg.",
        ".ggbbgggggg.",
        "..gbgggggg..",
        "..gbgggggg..",
        "..gggggggg..",
        "...gggggg...",
        "............",
    });
}

Canvas CopySign()
{
    Canvas sign(kSign, kSign);
    // The page at offset 4 is drawn second and covers the lower right part of the page at offset
    // 0.
    for (const int offset : {0, 4}) {
        Mask page = Mask::Of(sign);
        page.Rect(static_cast<float>(offset), static_cast<float>(offset), static_cast<float>(offset + 8),
                  static_cast<float>(offset + 8));
        // Sets a one-pixel ring around the page back to the key colour. For the second page this
        // cuts a gap into the first, which WithOutline later fills with ink, so the two pages stay
        // apart. Keep holds the ring inside the sign.
        page.Grown(1).Cut(page).Keep(Mask::Of(sign).Rect(0, 0, 12, 12)).Paint(sign, kKey);
        page.Paint(sign, kLightGrey);
        // The outermost pixel of the page stays light grey as its border.
        page.Shrunk(1).Paint(sign, kWhite);
        for (const int line : {2, 4, 6}) {
            if (line + offset < offset + 7) {
                sign.FillRect(offset + 2, offset + line, 4, 1, kGrey);
            }
        }
    }
    return sign;
}

Canvas PaletteSign()
{
    Canvas sign(kSign, kSign);
    const Rgb colours[] = {kOrange, kBlue, kGreen, kYellow};
    for (int i = 0; i < 4; ++i) {
        Canvas block(5, 5);
        BevelledSquare(block, colours[i]);
        // i % 2 is the column and i / 2 the row, so block 3 lands at (6, 6). Two blocks of 5 take
        // up 10 of the 12 pixels and leave one free on each side.
        sign.Paste(block, 1 + (i % 2) * 5, 1 + (i / 2) * 5);
    }
    return sign;
}

Canvas ArrowCursorSign()
{
    return Bitmap({
        "w...........",
        "ww..........",
        "www.........",
        "wwww........",
        "wwwww.......",
        "wwwwww......",
        "wwwwwww.....",
        "wwwwwwww....",
        "wwwww.......",
        "ww.www......",
        "w...www.....",
        ".....ww.....",
    });
}

Canvas NameSign()
{
    Canvas sign(kSign, kSign);
    StampText(sign, "A", 0, 2, 1, kWhite);
    // The three bars form a text cursor beside the letter: a stem in column 9 with a cap at rows 1
    // and 10.
    sign.FillRect(8, 1, 3, 1, kSky);
    sign.FillRect(9, 1, 1, 10, kSky);
    sign.FillRect(8, 10, 3, 1, kSky);
    return sign;
}

Canvas GridSign()
{
    Canvas sign(kSign, kSign);
    sign.FillRect(0, 0, 12, 12, kLightGrey);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Cells start at 1, 5 and 9, so the grey fill shows as lines at 0, 4 and 8. The last
            // cells end at pixel 11, where the outline added later closes the grid.
            sign.FillRect(1 + x * 4, 1 + y * 4, 3, 3, (x + y) % 2 == 0 ? kGreen : kBlue);
        }
    }
    return sign;
}

Canvas ResetScoreSign()
{
    Canvas sign = Bitmap({
        "..yyyyyyyy..",
        "yyyyyyyyyyyy",
        "y.yyyyyyyy.y",
        "y.yyyyyyyy.y",
        ".yyyyyyyyyy.",
        "..yyyyyyyy..",
        "...yyyyyy...",
        ".....yy.....",
        ".....yy.....",
        "....yyyy....",
        "...yyyyyy...",
        "............",
    });
    Mask cross = Mask::Of(sign);
    cross.Line(6.5f, 6.5f, 11.5f, 11.5f, 1.6f).Line(11.5f, 6.5f, 6.5f, 11.5f, 1.6f);
    // The wider ink cross goes down first, so a dark edge parts the red one from the gold cup.
    cross.Grown(1).Paint(sign, kInk);
    cross.Paint(sign, kRed);
    return sign;
}

Canvas BackSign()
{
    Canvas sign(kSign, kSign);
    Mask arrow = Mask::Of(sign);
    arrow.Polygon({{0.5f, 6}, {6, 0.5f}, {6, 4}, {11.5f, 4}, {11.5f, 8}, {6, 8}, {6, 11.5f}});
    arrow.Paint(sign, kWhite);
    return sign;
}

Canvas EditedSign()
{
    Canvas sign(kSign, kSign);
    Mask star = Mask::Of(sign);
    // Three strokes of about equal length cross at (6, 6), 60 degrees apart, and make a star with
    // six arms.
    star.Line(6, 0.8f, 6, 11.2f, 2.6f).Line(1.5f, 3.4f, 10.5f, 8.6f, 2.6f).Line(1.5f, 8.6f, 10.5f, 3.4f, 2.6f);
    star.Paint(sign, kOrange);
    return sign;
}

// The sign's dark outline, so it reads over the map view and the panel alike.
Canvas WithOutline(const Canvas& sign, int size, int scale, int outline)
{
    Canvas canvas(size, size);
    const Canvas big = scale == 1 ? sign : sign.Enlarged(scale);
    // Centres the sign: at scale 2 it is 24 wide in 32 and starts at 4; at scale 1 it is 12 in 16
    // and starts at 2. The same offset serves both axes because signs are square. The margin must
    // be at least the outline's width.
    const int offset = (size - big.Width()) / 2;
    Mask shape = Mask::Of(canvas);
    for (int y = 0; y < big.Height(); ++y) {
        for (int x = 0; x < big.Width(); ++x) {
            // Whatever is not the key colour counts as part of the sign, so a sign cannot use kKey
            // as a visible colour.
            shape.Set(x + offset, y + offset, !(big.At(x, y) == kKey));
        }
    }
    // Ink goes under the whole grown shape and the sign on top. In the other order the ink would
    // cover the sign.
    shape.Grown(outline).Paint(canvas, kInk);
    canvas.PasteKeyed(big, offset, offset);
    return canvas;
}

// Expects a face of 32 × 32 with key pixels around the sign, since it is pasted at (0, 0) over the
// plate.
Canvas Button(const Canvas& face, bool hover)
{
    Canvas button(32, 32);
    Mask plate = Mask::Of(button);
    plate.RoundRect(0, 0, 32, 32, 5);
    plate.Paint(button, hover ? kGold : kInk);
    const Rgb base = hover ? Hex(0x4F86D8) : kSlate;
    // The bevel covers only the shrunk plate, so what is left of the first coat becomes the rim:
    // two pixels of gold under the mouse, otherwise one of ink.
    Bevel(button, plate.Shrunk(hover ? 2 : 1), base, Lighter(base, 0.3f), Darker(base, 0.3f), 2);
    button.PasteKeyed(face, 0, 0);
    return button;
}

Canvas MapSizeFace(const std::string& cells)
{
    Canvas face(32, 32);
    for (int i = 1; i < 4; ++i) {
        // Lines fall at 10, 16 and 22 in both directions, which gives four by four cells whatever
        // the label says.
        face.FillRect(4 + i * 6, 5, 1, 22, Hex(0x6B7890));
        face.FillRect(4, 5 + i * 6 - 1, 24, 1, Hex(0x6B7890));
    }
    const std::string text = cells + "x" + cells;
    const int width = TextWidth(text, 1, true);
    Mask letters = TextMask(32, 32, text, (32 - width) / 2, 13, 1, true);
    // The ink halo keeps the digits readable where they cross the grid lines.
    letters.Grown(1).Paint(face, kInk);
    letters.Paint(face, kWhite);
    return face;
}

void AddButton(PictureSet& set, const std::string& name, const Canvas& face)
{
    set.Add("Assets/EditorGUI/" + name + ".png", Button(face, false));
    set.Add("Assets/EditorGUI/" + name + "Hover.png", Button(face, true));
}

} // namespace

void AddEditorGui(PictureSet& set)
{
    const auto large = [](const Canvas& sign) { return WithOutline(sign, 32, 2, 2); };
    AddButton(set, "Save", large(SaveSign()));
    AddButton(set, "Play", large(PlaySign()));
    // These faces are already 32 × 32 and carry their own ink, so they do not go through large.
    AddButton(set, "MapSizeSmall", MapSizeFace("10"));
    AddButton(set, "MapSizeLarge", MapSizeFace("20"));
    AddButton(set, "Options", large(GearSign()));
    // The G in the name keeps this button's file apart from the status icon Locked.png, which is
    // stored in the same folder.
    AddButton(set, "LockedG", large(LockSign(false)));
    AddButton(set, "UnlockedG", large(LockSign(true)));
    AddButton(set, "EditableG", large(PencilSign(false)));
    AddButton(set, "NotEditableG", large(PencilSign(true)));
    AddButton(set, "Dice", large(DiceSign()));
    AddButton(set, "Clear", large(ClearSign()));
    AddButton(set, "Fill", large(FillSign()));
    AddButton(set, "Copy", large(CopySign()));

    const auto small = [](const Canvas& sign) { return WithOutline(sign, 16, 1, 1); };
    set.Add("Assets/EditorGUI/Edited.png", small(EditedSign()));
    set.Add("Assets/EditorGUI/Locked.png", small(LockSign(false)));
    set.Add("Assets/EditorGUI/Unlocked.png", small(LockSign(true)));
    set.Add("Assets/EditorGUI/Editable.png", small(PencilSign(false)));
    set.Add("Assets/EditorGUI/NotEditable.png", small(PencilSign(true)));

    // Names may repeat those of the buttons because these icons go to a folder of their own.
    // MapSizeLarge is the grid sign here, not the button's lettered face.
    const std::pair<const char*, Canvas> controls[] = {
        {"Select", PaletteSign()},
        {"Place", ArrowCursorSign()},
        {"EditName", NameSign()},
        {"MapSizeLarge", GridSign()},
        {"Locked", LockSign(false)},
        {"Editable", PencilSign(false)},
        {"ResetScore", ResetScoreSign()},
        {"Clear", ClearSign()},
        {"Save", SaveSign()},
        {"Play", PlaySign()},
        {"Fill", FillSign()},
        {"Dice", DiceSign()},
        {"Copy", CopySign()},
        {"Back", BackSign()},
    };
    for (const auto& [name, sign] : controls) {
        set.Add(std::string("Assets/EditorGUI/DisplayControls/") + name + ".png", small(sign));
    }
}

} // namespace pictures
