#pragma once

#include "Road/RoadPicture.h"

#include <string>
#include <sys/types.h>

struct _XDisplay;

namespace road {

// An X window id, without the X headers (their macros clash with the test framework's names).
using WindowId = unsigned long;

// A virtual X server of the road's own, so that no other test's window takes
// the pointer or the keyboard, and the connection that plays the person at it:
// key and button events through the X test extension, each press and release
// its own event, and what a window shows.
class RoadDisplay {
public:
    RoadDisplay();
    ~RoadDisplay();
    RoadDisplay(const RoadDisplay&) = delete;
    RoadDisplay& operator=(const RoadDisplay&) = delete;

    // ":N", for the DISPLAY of programs started on it.
    const std::string& Name() const { return m_name; }

    // The mapped top-level window of width × height, or 0.
    WindowId FindWindow(int32_t width, int32_t height) const;
    // Gives the window the keyboard, as a click into it would.
    void Focus(WindowId window) const;
    // Takes the window away from its program, as a window manager or a tool may.
    void DestroyWindow(WindowId window) const;

    // Keys are X key symbol names ("Return", "space", "Right", "a", "A").
    void KeyDown(const std::string& keysym) const;
    void KeyUp(const std::string& keysym) const;
    // Returns once the server has handled everything sent to it: the events it
    // made of them carry its time of then, not of a later burst.
    void Sync() const;
    // Window coordinates.
    void MovePointer(WindowId window, int32_t x, int32_t y) const;
    void ButtonDown(int button) const;
    void ButtonUp(int button) const;

    RoadPicture Capture(WindowId window) const;

private:
    unsigned KeyCode(const std::string& keysym) const;

    // Before the server: starting it names the display.
    std::string m_name;
    pid_t m_server = -1;
    _XDisplay* m_display = nullptr;
};

} // namespace road
