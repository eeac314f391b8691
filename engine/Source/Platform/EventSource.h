#pragma once
// Platform layer: where the input's event pump reads the window from.
// Provides: the source of the window's events and of the keyboard and mouse
// state (the modifiers come with each key event), dropping the queued input,
// and SDL's own source, which
// the game uses. Tests give the pump a scripted source in its place.

#include <cstdint>

union SDL_Event;

namespace platform {

class EventSource {
public:
    EventSource() = default;
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    virtual ~EventSource() = default;

    // Fetches what the window system has for the queue.
    virtual void PumpEvents() = 0;
    // Whether a quit is queued; the queue is left as it is.
    virtual bool HasQuitEvent() = 0;
    // Drops the player's queued input (keys, text, mouse, pads); the window's
    // other events stay queued.
    virtual void DropInputEvents() = 0;
    // Takes the next queued event into event; false when none is left.
    virtual bool PollEvent(SDL_Event& event) = 0;
    // 512 entries by scancode, non-zero for a key down, as of the events taken.
    virtual const uint8_t* KeyboardState() = 0;
    // The pointer's window position and SDL's button mask.
    virtual uint32_t MouseState(int32_t& x, int32_t& y) = 0;
};

EventSource& SdlEventSource();

} // namespace platform
