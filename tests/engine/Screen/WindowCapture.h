#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;
struct _XDisplay;

namespace testenv {

// What the X server shows of the window after everything sent to it has been
// handled: width x height pixels 0x00RRGGBB, top row first; empty when the
// window is not on an X display.
std::vector<uint32_t> CaptureWindow(SDL_Window* window, int32_t width, int32_t height);
// Where the X server has put the window, on its root: x, y, width and height
// (not SDL's idea of them); all -1 when the window is not on an X display.
std::vector<int> WindowPlace(SDL_Window* window);
// The same of any window of that display (an X window id).
std::vector<uint32_t> CaptureWindow(_XDisplay* display, unsigned long window, int32_t width, int32_t height);

} // namespace testenv
