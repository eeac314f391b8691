/*
 * Turns an X error about the watched window into a flag the program can poll. WatchForWindowLoss
 * stores the window and installs OnXError, which raises the flag; SettleWindowLoss collects the
 * outstanding errors and then forgets the window.
 */
#include "Platform/WindowLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<bool> g_lost{false};
std::atomic<XID> g_window{0};
Display* g_display = nullptr;
XErrorHandler g_previous = nullptr;

// Called by Xlib on the thread that reads the error, inside an Xlib call: it
// may make no request of its own.
int OnXError(Display* display, XErrorEvent* error)
{
    const XID window = g_window.load();
    if (g_lost.load() || (window != 0 && error->resourceid == window)) {
        if (!g_lost.exchange(true)) {
            std::printf("\nThe window was taken away (X error %d): quitting.\n", static_cast<int>(error->error_code));
            std::fflush(stdout);
        }
        return 0;
    }
    return g_previous != nullptr ? g_previous(display, error) : 0;
}

} // namespace

void WatchForWindowLoss(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_window.store(info.info.x11.window);
    g_display = info.info.x11.display;
    const XErrorHandler current = XSetErrorHandler(OnXError);
    // On a repeated watch the handler found may be OnXError itself; keeping it as the previous one
    // would make it call itself endlessly.
    if (current != OnXError) {
        g_previous = current;
    }
}

bool WindowLost()
{
    return g_lost.load();
}

void SettleWindowLoss()
{
    if (g_lost.load() && g_display != nullptr) {
        // XSync waits until the server has handled all requests, so their errors arrive before the
        // window is forgotten.
        XSync(g_display, False);
    }
    g_window.store(0);
    g_display = nullptr;
}

} // namespace platform
