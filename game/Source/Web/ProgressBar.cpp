/*
 * Paints the bar as three rectangles at one position, each over the one before, so the outline has
 * to come last to stay visible.
 */
#include "Web/ProgressBar.h"

#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"

#include <cstdint>

namespace {
constexpr int32_t kProgressBarWidth = 100;
constexpr int32_t kBarHeight = 20;
} // namespace

void DrawProgressBar(KeSurface& surface, float share)
{
    // The 50 and 10 are half the bar's width and height and must change with those constants.
    const auto x = static_cast<int32_t>(static_cast<float>(surface.Width()) * 0.5f - 50.0f);
    const auto y = static_cast<int32_t>(static_cast<float>(surface.Height()) * 0.5f - 10.0f);
    // Fractions of a pixel are cut off: 0.375 gives 37.
    const auto green = static_cast<int32_t>(share * static_cast<float>(kProgressBarWidth));
    surface.Rect(x, y, kProgressBarWidth, kBarHeight, kWhite, true, false, 1.0f);
    surface.Rect(x, y, green, kBarHeight, kGreen, true, false, 1.0f);
    surface.Rect(x, y, kProgressBarWidth, kBarHeight, kBlack, false, false, 1.0f);
}
