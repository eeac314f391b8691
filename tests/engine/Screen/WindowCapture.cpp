/*
 * Reads back from the X server what a window shows and where it sits. The SDL overloads first look
 * up the native display and window id, and give up when SDL runs on something other than X11.
 * Capturing then goes through the Display overload, which turns the image's own channel masks into
 * 0x00RRGGBB.
 */
#include "engine/Screen/WindowCapture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testenv {
namespace {
// The byte a channel mask selects, scaled to 8 bits.
uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    // Ends only because a zero mask has already returned: with no bit set, the shift would grow
    // past the width of the type.
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    const unsigned long maximum = mask >> shift;
    // Half the maximum is added to round to nearest: mask 0xF800 gives a maximum of 31, so a field
    // of 16 becomes (4080 + 15) / 31 = 132.
    return static_cast<uint32_t>((((pixel & mask) >> shift) * 255u + maximum / 2) / maximum);
}
} // namespace

std::vector<uint32_t> CaptureWindow(SDL_Window* window, int32_t width, int32_t height)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return CaptureWindow(info.info.x11.display, info.info.x11.window, width, height);
}

std::vector<int> WindowPlace(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {-1, -1, -1, -1};
    }
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes hold a position relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root instead.
    XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::vector<uint32_t> CaptureWindow(Display* display, Window window, int32_t width, int32_t height)
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels[static_cast<size_t>(y * width + x)] =
                Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 | Channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace testenv
