#pragma once

#include <cstdint>

class KeInput;
struct SDL_MouseButtonEvent;

namespace platform {
class EventSource;
}

// Drains the window's event queue once per frame for its input: the mouse
// position and buttons, the wheel, the keys that went down, the window's focus
// and pointer events, and the quit request of a closed window. Owned by the
// input; reads SDL's queue unless given another source.
class KeEventPump {
public:
    explicit KeEventPump(KeInput* input);
    KeEventPump(const KeEventPump&) = delete;
    KeEventPump& operator=(const KeEventPump&) = delete;

    // None gives SDL's own source back. The caller keeps the source alive.
    void SetSource(platform::EventSource* source);

    // The source's keyboard state array (512 entries by scancode), up to date
    // with this frame's events.
    const uint8_t* Poll();

    // Set by a quit event; nothing clears it.
    bool IsQuitRequested() const { return m_quitRequested; }
    // For work that holds the main thread past a frame: the window's events
    // are fetched and a quit among them is noted. The player's input among
    // them (keys, mouse, pads) is dropped, so that nothing pressed while the
    // game stood still acts once it goes on; the rest stays queued.
    bool NoteQuitEvent();

private:
    void TakeMouseState();
    void DrainEvents();
    void TakeButtonDown(const SDL_MouseButtonEvent& button);
    void TakeButtonUp(const SDL_MouseButtonEvent& button);

    bool m_quitRequested = false;
    KeInput* m_input;
    platform::EventSource* m_source;
};
