#pragma once

#include "Platform/EventSource.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace testinput {

// The window's side of the event pump, played by the test: keys going down
// and up (each down carries the modifiers held, as SDL's do), pointer moves,
// clicks and the wheel, window events and a quit. The keyboard and mouse
// state follow the events as they are queued. A quit may come from any
// thread; everything else from the pump's.
class ScriptedEvents final : public platform::EventSource {
public:
    static constexpr int KeyCount = 512;

    void KeyDown(int scancode);
    void KeyUp(int scancode);
    bool IsDown(int scancode) const { return m_keys[scancode] != 0; }
    // A key going down and up again before the next frame.
    void Tap(int scancode);

    void MoveMouse(int32_t x, int32_t y);
    void ButtonDown(uint8_t button);
    // Nothing for a button that is up.
    void ButtonUp(uint8_t button);
    bool IsButtonDown(uint8_t button) const { return (m_buttons & SDL_BUTTON(button)) != 0; }
    // Down and up again where the pointer is.
    void Click(uint8_t button = SDL_BUTTON_LEFT);
    void Wheel(int32_t y);

    void Window(SDL_WindowEventID id);
    void Quit();
    // Every key and button up, the queue empty, the pointer at (0, 0).
    void Clear();

    void PumpEvents() override {}
    bool HasQuitEvent() override;
    void DropInputEvents() override;
    // Whether a key, text or mouse event is still queued.
    bool HasInputQueued() const;
    bool PollEvent(SDL_Event& event) override;
    const uint8_t* KeyboardState() override { return m_keys; }
    uint32_t MouseState(int32_t& x, int32_t& y) override;

private:
    void Queue(const SDL_Event& event);
    SDL_Event ButtonEvent(uint32_t type, uint8_t button) const;
    uint16_t Modifiers() const;

    mutable std::mutex m_mutex;
    std::deque<SDL_Event> m_queue;
    uint8_t m_keys[KeyCount] = {};
    uint32_t m_buttons = 0;
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
};

} // namespace testinput
