#include "Platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

bool g_badWindow = false;

// A manager that has gone may leave its window named on the root: asking
// that window is then an error, which must not end the program.
int NoteBadWindow(Display* /*display*/, XErrorEvent* /*error*/)
{
    g_badWindow = true;
    return 0;
}

// The window the property names on this window; None without one.
Window CheckWindow(Display* display, Window window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    Window named = None;
    if (status == Success && type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

} // namespace

bool HasWindowManager(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) {
        return false;
    }
    const Window named = CheckWindow(display, DefaultRootWindow(display), check);
    if (named == None) {
        return false;
    }
    XSync(display, False);
    g_badWindow = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteBadWindow);
    const Window itself = CheckWindow(display, named, check);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !g_badWindow && itself == named;
}

} // namespace platform
