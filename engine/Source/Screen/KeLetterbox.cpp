/*
 * Fits a play area into a window by comparing their aspect ratios: the tighter side sets the
 * single scale, and the room left on the other is halved into an offset.
 */
#include "Screen/KeLetterbox.h"

#include <cmath>

KeLetterbox ComputeLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t width, int32_t height)
{
    KeLetterbox box;
    // Sizes of zero or less would break the divisions below, so they give the default box.
    if (windowWidth <= 0 || windowHeight <= 0 || width <= 0 || height <= 0) {
        return box;
    }
    const float wanted = static_cast<float>(width) / static_cast<float>(height);
    const float real = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    float scale = 1.0f;
    int32_t left = 0;
    int32_t top = 0;
    if (std::fabs(wanted - real) < 0.0001f) {
        scale = static_cast<float>(windowWidth) / static_cast<float>(width);
    } else if (wanted > real) {
        // Bars above and below.
        scale = static_cast<float>(windowWidth) / static_cast<float>(width);
        top = (windowHeight - static_cast<int32_t>(std::floor(static_cast<float>(height) * scale))) / 2;
    } else {
        // Bars left and right.
        scale = static_cast<float>(windowHeight) / static_cast<float>(height);
        left = (windowWidth - static_cast<int32_t>(std::floor(static_cast<float>(width) * scale))) / 2;
    }
    box.scaleX = scale;
    box.scaleY = scale;
    // From window pixels to play-area pixels: a 400 x 300 area in a 1600 x 600 window has scale 2,
    // left 400 and x 200.
    box.x = static_cast<int32_t>(std::floor(static_cast<float>(left) / scale));
    box.y = static_cast<int32_t>(std::floor(static_cast<float>(top) / scale));
    return box;
}
