/*
 * Runs an Xvfb child process and drives it over a single Xlib connection. The constructor spawns
 * the server, learns its display number through a pipe and connects; the destructor closes the
 * connection before it ends the server. Input goes in as XTest events that are only flushed, so a
 * caller who needs them handled calls Sync afterwards. Looking up or capturing a window that is
 * gone gives 0 or an empty picture.
 */
#include "Road/RoadDisplay.h"

#include "engine/Screen/WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace road {
namespace {
// A window that went away (the game quit) fails a request; the road sees an
// empty picture instead of Xlib ending the test program.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Starts the server; it writes its display number to the pipe once it listens.
pid_t StartServer(std::string& name)
{
    int ready[2];
    if (pipe(ready) != 0) {
        throw std::runtime_error("no pipe for the X server");
    }
    const pid_t server = fork();
    if (server == 0) {
        close(ready[0]);
        // pipe() does not set close-on-exec, so the write end stays open in Xvfb under this same
        // number.
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied
        // from the test program, and the closed pipe leaves the parent with an empty number.
        _exit(127);
    }
    // The parent has to drop its own write end, or the loop below would never see the end of the
    // pipe when the server dies without writing.
    close(ready[1]);
    std::string number;
    char c = 0;
    // Stops at the line end or at the end of the pipe: "99" and a newline become the name ":99".
    while (read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (server < 0 || number.empty()) {
        throw std::runtime_error("the virtual X server (Xvfb) did not start");
    }
    name = ":" + number;
    return server;
}
} // namespace

RoadDisplay::RoadDisplay() : m_server(StartServer(m_name)), m_display(XOpenDisplay(m_name.c_str()))
{
    // Xlib keeps one error handler for the whole process, so this holds for its other connections
    // too.
    XSetErrorHandler(IgnoreError);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!m_display || !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        throw std::runtime_error("no X test extension on " + m_name);
    }
}

RoadDisplay::~RoadDisplay()
{
    if (m_display) {
        XCloseDisplay(m_display);
    }
    kill(m_server, SIGTERM);
    // Collects the ended server, which would otherwise stay behind as a zombie.
    waitpid(m_server, nullptr, 0);
}

WindowId RoadDisplay::FindWindow(int32_t width, int32_t height) const
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    // Children come in stacking order from the bottom up, so of two windows of the same size the
    // lower one is taken.
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == width && attributes.height == height) {
            found = children[i];
        }
    }
    XFree(children);
    return found;
}

void RoadDisplay::Focus(Window window) const
{
    // The XSync after it makes the focus take effect before the caller sends keys.
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_display, False);
}

void RoadDisplay::DestroyWindow(Window window) const
{
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

unsigned RoadDisplay::KeyCode(const std::string& keysym) const
{
    const KeySym symbol = XStringToKeysym(keysym.c_str());
    // A key code names the key without its modifiers, so Shift has to be pressed as a key of its
    // own.
    const unsigned code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
    if (code == 0) {
        throw std::runtime_error("no key for " + keysym);
    }
    return code;
}

void RoadDisplay::KeyDown(const std::string& keysym) const
{
    XTestFakeKeyEvent(m_display, KeyCode(keysym), True, CurrentTime);
    XFlush(m_display);
}

void RoadDisplay::KeyUp(const std::string& keysym) const
{
    XTestFakeKeyEvent(m_display, KeyCode(keysym), False, CurrentTime);
    XFlush(m_display);
}

void RoadDisplay::Sync() const
{
    XSync(m_display, False);
}

void RoadDisplay::MovePointer(Window window, int32_t x, int32_t y) const
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTest moves the pointer in screen coordinates: in a window at (100, 50), the point (10, 20)
    // becomes (110, 70).
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
    XFlush(m_display);
}

void RoadDisplay::ButtonDown(int button) const
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    XFlush(m_display);
}

void RoadDisplay::ButtonUp(int button) const
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    XFlush(m_display);
}

RoadPicture RoadDisplay::Capture(Window window) const
{
    XWindowAttributes attributes;
    if (!window || !XGetWindowAttributes(m_display, window, &attributes)) {
        return {};
    }
    std::vector<uint32_t> pixels = testenv::CaptureWindow(m_display, window, attributes.width, attributes.height);
    if (pixels.empty()) {
        return {};
    }
    return {attributes.width, attributes.height, std::move(pixels)};
}

} // namespace road
