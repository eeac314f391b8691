#pragma once

#include <functional>

class KeScreen;
class KeSurface;

// What a hold shows under its progress bar: the screen that holds, drawn
// afresh on the whole surface (none: the window's last frame stays under the
// bar).
using BvHoldScreen = std::function<void(KeSurface&)>;
// The bar of the work that holds, share (0 to 1) of it done, over the hold screen.
using BvHoldBar = std::function<void(KeSurface&, float share)>;
// What a hold shows on: the application's screen (none: nothing is shown),
// the frame time its overlay counts with, the hold's screen, and the bar the
// work that holds draws of its own progress (none: no bar).
struct BvHoldView {
    KeScreen* screen = nullptr;
    float frameTime = 0.0f;
    BvHoldScreen draw{};
    BvHoldBar bar{};
};
// For work that holds the main thread: the hold's screen with its bar at
// share (0 to 1) over it, presented even when the picture did not change, so
// that the window is shown live; nothing without a screen.
void PresentHold(const BvHoldView& hold, float share);
