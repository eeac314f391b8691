/*
 * Finds the rows of the HUD band that carry text by counting the white or gold pixels in each row;
 * a row needs at least four, so a few stray bright pixels do not count.
 */
#include "Road/RoadHud.h"

namespace road {
namespace {
// The HUD's texts stand in the top 8 % of the 640 rows.
constexpr int32_t kBandRows = 51;
constexpr int32_t kInkPerRow = 4;
constexpr uint32_t kBright = 0xE0;
constexpr uint32_t kDark = 0x70;

bool IsInk(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF;
    const uint32_t g = (pixel >> 8) & 0xFF;
    const uint32_t b = pixel & 0xFF;
    const bool white = r >= kBright && g >= kBright && b >= kBright;
    // Gold allows a weaker green but demands little blue: 0xFFD700 passes with green 215 against
    // 160 and blue 0 against 112.
    const bool gold = r >= kBright && g >= kBright - 0x40 && b <= kDark;
    return white || gold;
}
} // namespace

std::vector<int32_t> HudTextRows(const RoadPicture& picture)
{
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < kBandRows && y < picture.Height(); ++y) {
        int32_t ink = 0;
        for (int32_t x = 0; x < picture.Width(); ++x) {
            ink += IsInk(picture.At(x, y)) ? 1 : 0;
        }
        if (ink >= kInkPerRow) {
            rows.push_back(y);
        }
    }
    return rows;
}

} // namespace road
