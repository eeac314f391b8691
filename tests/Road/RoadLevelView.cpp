/*
 * Reads positions in a level from captured pixels alone. FindRacer flood-fills the near-white
 * regions and picks the largest one that is roughly square and well filled; the square it returns
 * is what StandsOnSomethingDrawn takes to sample the row just below. FindFinish works across
 * several pictures instead and averages the positions whose hue kept changing.
 */
#include "Road/RoadLevelView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace road {
namespace {
// The racer's face: white in 2D, a light grey under the 3D view's light.
constexpr int32_t kWhiteFloor = 0xD8;
constexpr int32_t kGreyTolerance = 8;
constexpr int32_t kSmallestRacer = 20;
constexpr double kSquareRatio = 1.3;
constexpr double kFilled = 0.75;
constexpr int32_t kHudRows = 52;
constexpr int32_t kHueBuckets = 18;
constexpr int32_t kRainbowHues = 3;
constexpr int32_t kRainbowPixels = 12;
constexpr int32_t kSaturated = 80;
constexpr double kDrawnShare = 0.6;
// The strip looked at starts this far below the racer's square.
constexpr int32_t kUnderneath = 2;

bool IsWhite(uint32_t pixel)
{
    const int32_t r = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t g = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t b = static_cast<int32_t>(pixel & 0xFF);
    // Both tests are needed: 0xE0E0DC passes with a lowest channel of 220 and a spread of 4, while
    // the bright yellow 0xFFFFD8 fails on its spread of 39.
    return std::min({r, g, b}) >= kWhiteFloor && std::max({r, g, b}) - std::min({r, g, b}) <= kGreyTolerance;
}

// The background's tiles are teal: green and blue well above red, close to each other.
bool IsBackground(uint32_t pixel)
{
    const int32_t r = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t g = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t b = static_cast<int32_t>(pixel & 0xFF);
    // For example, red 40, green 120 and blue 110 count as background; a neutral grey fails at
    // once because green must exceed red by more than 40.
    return g > r + 40 && b > r + 25 && g >= b - 10 && g <= b + 45;
}

// One bit for the hue of a saturated pixel, none for a grey one.
uint32_t HueBucket(uint32_t pixel)
{
    const int32_t r = static_cast<int32_t>((pixel >> 16) & 0xFF);
    const int32_t g = static_cast<int32_t>((pixel >> 8) & 0xFF);
    const int32_t b = static_cast<int32_t>(pixel & 0xFF);
    const int32_t high = std::max({r, g, b});
    const int32_t low = std::min({r, g, b});
    // Leaving here for greyish pixels also keeps span above zero for the divisions below.
    if (high - low < kSaturated) {
        return 0;
    }
    double hue = 0.0;
    const double span = high - low;
    if (high == r) {
        // Adding 6 before fmod wraps negative values: red 255, green 0 and blue 128 give about 330
        // degrees, not -30.
        hue = 60.0 * std::fmod((g - b) / span + 6.0, 6.0);
    } else if (high == g) {
        hue = 60.0 * ((b - r) / span + 2.0);
    } else {
        hue = 60.0 * ((r - g) / span + 4.0);
    }
    // Each bucket spans 20 degrees, so hue 120 sets bit 6. The % binds tighter than the shift and
    // keeps the bit number below 18.
    return 1u << static_cast<uint32_t>(hue * kHueBuckets / 360.0) % kHueBuckets;
}

struct Box {
    int32_t left, top, right, bottom;
    int32_t pixels;
};

// The white regions of the picture, by flood fill.
std::vector<Box> WhiteRegions(const RoadPicture& picture)
{
    const int32_t w = picture.Width();
    const int32_t h = picture.Height();
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    std::vector<Box> boxes;
    std::vector<int32_t> stack;
    for (int32_t start = 0; start < w * h; ++start) {
        if (seen[static_cast<size_t>(start)] || !IsWhite(picture.At(start % w, start / w))) {
            continue;
        }
        // Starts inside out, so the first pixel sets all four sides.
        Box box{w, h, -1, -1, 0};
        stack.push_back(start);
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int32_t at = stack.back();
            stack.pop_back();
            const int32_t x = at % w;
            const int32_t y = at / w;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
                   box.pixels + 1};
            // Only side neighbours are followed, so regions that touch at a corner stay separate.
            const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                const int32_t n = ny * w + nx;
                // The bounds come before the lookups: for nx = -1, n would point at the end of the
                // row above.
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && !seen[static_cast<size_t>(n)] &&
                    IsWhite(picture.At(nx, ny))) {
                    // Marked when pushed, not when popped, so a pixel reached from two neighbours
                    // is counted once.
                    seen[static_cast<size_t>(n)] = 1;
                    stack.push_back(n);
                }
            }
        }
        boxes.push_back(box);
    }
    return boxes;
}
} // namespace

std::optional<Square> FindRacer(const RoadPicture& picture)
{
    std::optional<Square> best;
    int32_t bestPixels = 0;
    for (const Box& box : WhiteRegions(picture)) {
        const int32_t width = box.right - box.left + 1;
        const int32_t height = box.bottom - box.top + 1;
        // The sides may differ by 30 %: 30 × 38 passes, 30 × 40 does not. A 30 × 30 region must
        // also hold at least 675 white pixels, which rules out thin outlines.
        const bool square = width >= kSmallestRacer && height >= kSmallestRacer &&
                            std::max(width, height) <= kSquareRatio * std::min(width, height);
        if (square && box.pixels >= kFilled * width * height && box.pixels > bestPixels) {
            bestPixels = box.pixels;
            best = Square{{box.left, box.top}, std::max(width, height)};
        }
    }
    return best;
}

std::optional<Point> FindFinish(const std::vector<RoadPicture>& looks)
{
    if (looks.empty()) {
        return std::nullopt;
    }
    // The first look sets the size; looks of another size are skipped, since their pixels would
    // not match position by position.
    const int32_t w = looks.front().Width();
    const int32_t h = looks.front().Height();
    int64_t sumX = 0;
    int64_t sumY = 0;
    int32_t found = 0;
    for (int32_t y = kHudRows; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint32_t hues = 0;
            for (const RoadPicture& look : looks) {
                if (look.Width() == w && look.Height() == h) {
                    hues |= HueBucket(look.At(x, y));
                }
            }
            // A look adds at most one bit per pixel, so fewer than three looks can never find a
            // Finish.
            if (std::popcount(hues) >= kRainbowHues) {
                sumX += x;
                sumY += y;
                ++found;
            }
        }
    }
    // Drops small flickers and also keeps the division below away from zero.
    if (found < kRainbowPixels) {
        return std::nullopt;
    }
    return Point{static_cast<int32_t>(sumX / found), static_cast<int32_t>(sumY / found)};
}

bool StandsOnSomethingDrawn(const RoadPicture& picture, const Square& racer)
{
    // For a racer at y 100 with size 30 the last row is 129 and the row sampled is 132.
    const int32_t y = racer.at.y + racer.size + kUnderneath;
    // On the play area's bottom edge the racer stands on the edge itself.
    if (y >= picture.Height()) {
        return true;
    }
    int32_t drawn = 0;
    int32_t all = 0;
    // Leaves out two columns at either end: size 30 samples 26 pixels, of which 16 must be drawn
    // to reach 60 %.
    for (int32_t x = racer.at.x + kUnderneath; x < racer.at.x + racer.size - kUnderneath && x < picture.Width(); ++x) {
        drawn += IsBackground(picture.At(x, y)) ? 0 : 1;
        ++all;
    }
    return all > 0 && drawn >= kDrawnShare * all;
}

} // namespace road
