/*
 * Lays all pictures of a set out on one labelled sheet. GroupByFolder collects them under folder
 * titles, Layout gives every group and item its place, and MakeContactSheet then draws them.
 * Layout has to run before the sheet is created, because the height it returns is the sheet's
 * height. Items only point at the set's pictures, so the set must stay unchanged until the sheet
 * is done.
 */
#include "ContactSheet.h"

#include "Glyphs.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace pictures {

namespace {

constexpr int kSheetWidth = 1400;
constexpr int kMargin = 16;
constexpr int kGap = 14;
constexpr int kLabelGap = 4;
constexpr int kLabelHeight = 7;
constexpr int kHeaderHeight = 14;
constexpr Rgb kSheetColour = Hex(0x1E2228);
constexpr Rgb kLabelColour = Hex(0xD8DCE2);
constexpr Rgb kHeaderColour = Hex(0xFFC629);

struct Item {
    const Picture* picture;
    std::string label;
    int x = 0;
    int y = 0;
};

struct Group {
    std::string title;
    std::vector<Item> items;
    int top = 0;
};

std::string Upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::vector<Group> GroupByFolder(const PictureSet& set)
{
    std::vector<Group> groups;
    for (const Picture& picture : set.All()) {
        const size_t slash = picture.path.rfind('/');
        const std::string folder = picture.path.substr(0, slash);
        std::string name = picture.path.substr(slash + 1);
        name = name.substr(0, name.rfind('.'));
        // Only the last group is compared, so pictures of one folder share a group only while they
        // stand next to each other in the set; a folder that comes back later gets a second group.
        if (groups.empty() || groups.back().title != Upper(folder)) {
            groups.push_back(Group{Upper(folder), {}, 0});
        }
        groups.back().items.push_back(Item{&picture, Upper(name)});
    }
    return groups;
}

// Places the items of every group left to right, wrapping at the sheet's
// width; returns the height of the sheet.
int Layout(std::vector<Group>& groups)
{
    int y = kMargin;
    for (Group& group : groups) {
        group.top = y;
        y += kHeaderHeight + kLabelGap;
        int x = kMargin;
        int rowHeight = 0;
        for (Item& item : group.items) {
            // A cell is as wide as the wider of picture and label, so a long label does not run
            // into the next item.
            const int width = std::max(item.picture->canvas.Width(), TextWidth(item.label, 1));
            // The right limit is 1400 - 16 = 1384: at x = 1300 an item 64 wide fits and one 100
            // wide wraps. The first item in a row is never wrapped, so an oversized one does not
            // leave an empty row above it.
            if (x > kMargin && x + width > kSheetWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            item.x = x;
            item.y = y;
            x += width + kGap;
            // A picture 64 pixels tall needs 64 + 4 + 7 = 75 with its label; the tallest item sets
            // the row.
            rowHeight = std::max(rowHeight, item.picture->canvas.Height() + kLabelGap + kLabelHeight);
        }
        // Closes the group's last row, which the wrapping above has not added yet.
        y += rowHeight + kGap * 2;
    }
    return y;
}

void DrawOverBackdrop(Canvas& sheet, const Canvas& picture, const Canvas& backdrop, int x, int y)
{
    for (int row = 0; row < picture.Height(); ++row) {
        for (int column = 0; column < picture.Width(); ++column) {
            Rgb colour = picture.At(column, row);
            if (colour == kKey) {
                // The modulo repeats the backdrop tile, starting afresh at each picture's own
                // corner rather than the sheet's.
                colour = backdrop.At(column % backdrop.Width(), row % backdrop.Height());
            }
            sheet.Set(x + column, y + row, colour);
        }
    }
}

} // namespace

Canvas MakeContactSheet(const PictureSet& set)
{
    std::vector<Group> groups = GroupByFolder(set);
    const int height = Layout(groups);
    Canvas sheet(kSheetWidth, height, kSheetColour);
    // The backdrop is itself one of the generated pictures, so it must be in the set before the
    // sheet is made.
    const Canvas& backdrop = set.Find("Assets/Background_32.png");
    for (const Group& group : groups) {
        StampText(sheet, group.title, kMargin, group.top, 2, kHeaderColour);
        for (const Item& item : group.items) {
            const Canvas& picture = item.picture->canvas;
            DrawOverBackdrop(sheet, picture, backdrop, item.x, item.y);
            StampText(sheet, item.label, item.x, item.y + picture.Height() + kLabelGap, 1, kLabelColour);
        }
    }
    return sheet;
}

} // namespace pictures
