/*
 * Counts near-white pixels that touch pure black inside a fixed box and reports a digit from 100
 * of them on, so a plain white area there does not pass.
 */
#include "Road/RoadCountdown.h"

namespace road {
namespace {
constexpr Rect kDigit{290, 280, 60, 80};
constexpr int32_t kOutlinedPixels = 100;
constexpr int32_t kWhiteTolerance = 16;
} // namespace

bool ShowsCountdownDigit(const RoadPicture& picture)
{
    int32_t outlined = 0;
    for (int32_t y = kDigit.y; y < kDigit.y + kDigit.height; ++y) {
        for (int32_t x = kDigit.x; x < kDigit.x + kDigit.width; ++x) {
            if (ChannelDistance(picture.At(x, y), 0xFFFFFF) >= kWhiteTolerance) {
                continue;
            }
            // The neighbours reach one pixel beyond the box: columns 289 to 350 and rows 279 to
            // 360.
            const bool besideBlack = picture.At(x - 1, y) == 0 || picture.At(x + 1, y) == 0 ||
                                     picture.At(x, y - 1) == 0 || picture.At(x, y + 1) == 0;
            outlined += besideBlack ? 1 : 0;
        }
    }
    return outlined >= kOutlinedPixels;
}

} // namespace road
