/*
 * Turns calls from a test into SDL events that the code under test drains through PollEvent(). A
 * key, button or motion call first updates m_keys, m_buttons or the pointer and then appends its
 * event with Queue(), so the state runs ahead of the queue: after Tap() the key already reads as
 * up while both its events still wait. m_mutex guards the queue. The key and mouse calls change
 * their state outside it, which is why they belong to the pump's thread.
 */
#include "engine/Input/ScriptedEvents.h"

#include <algorithm>
#include <cstring>

namespace testinput {

void ScriptedEvents::Queue(const SDL_Event& event)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(event);
}

uint16_t ScriptedEvents::Modifiers() const
{
    // Lock keys and the GUI keys are not in this table, so they do not show up in the mask. Left
    // shift with left ctrl gives 0x0001 | 0x0040 = 0x0041.
    const struct {
        SDL_Scancode key;
        SDL_Keymod mod;
    } modifiers[] = {{SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
                     {SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
                     {SDL_SCANCODE_LALT, KMOD_LALT},     {SDL_SCANCODE_RALT, KMOD_RALT}};
    uint16_t held = 0;
    for (const auto& modifier : modifiers) {
        if (m_keys[modifier.key] != 0) {
            held |= static_cast<uint16_t>(modifier.mod);
        }
    }
    return held;
}

void ScriptedEvents::KeyDown(int scancode)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    // Read before m_keys is set below; the other way round even a first press would count as a
    // repeat. The scancode indexes m_keys unchecked and must be 0 to 511.
    event.key.repeat = m_keys[scancode] != 0 ? 1 : 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    m_keys[scancode] = 1;
    // Taken after the key is marked down, so pressing shift reports shift as held.
    event.key.keysym.mod = Modifiers();
    Queue(event);
}

void ScriptedEvents::KeyUp(int scancode)
{
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    m_keys[scancode] = 0;
    // Taken after the key is cleared, so releasing shift no longer reports it.
    event.key.keysym.mod = Modifiers();
    Queue(event);
}

void ScriptedEvents::Tap(int scancode)
{
    KeyDown(scancode);
    KeyUp(scancode);
}

void ScriptedEvents::MoveMouse(int32_t x, int32_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    // Needs the old position, so it comes before the update: (10, 20) to (15, 18) gives 5 and -2.
    event.motion.xrel = x - m_mouseX;
    event.motion.yrel = y - m_mouseY;
    event.motion.state = m_buttons;
    m_mouseX = x;
    m_mouseY = y;
    Queue(event);
}

SDL_Event ScriptedEvents::ButtonEvent(uint32_t type, uint8_t button) const
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = m_mouseX;
    event.button.y = m_mouseY;
    return event;
}

void ScriptedEvents::ButtonDown(uint8_t button)
{
    // SDL numbers buttons from 1 and the mask is 1 << (button - 1): left (1) sets 1, right (3)
    // sets 4.
    m_buttons |= SDL_BUTTON(button);
    Queue(ButtonEvent(SDL_MOUSEBUTTONDOWN, button));
}

void ScriptedEvents::ButtonUp(uint8_t button)
{
    if (!IsButtonDown(button)) {
        return;
    }
    m_buttons &= ~SDL_BUTTON(button);
    Queue(ButtonEvent(SDL_MOUSEBUTTONUP, button));
}

void ScriptedEvents::Click(uint8_t button)
{
    ButtonDown(button);
    ButtonUp(button);
}

void ScriptedEvents::Wheel(int32_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    Queue(event);
}

void ScriptedEvents::Window(SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<uint8_t>(id);
    Queue(event);
}

void ScriptedEvents::Quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    Queue(event);
}

void ScriptedEvents::Clear()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    std::memset(m_keys, 0, sizeof m_keys);
    m_buttons = 0;
    m_mouseX = 0;
    m_mouseY = 0;
}

bool ScriptedEvents::HasQuitEvent()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const SDL_Event& event : m_queue) {
        if (event.type == SDL_QUIT) {
            return true;
        }
    }
    return false;
}

bool ScriptedEvents::PollEvent(SDL_Event& event)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty()) {
        return false;
    }
    // Copied out first, because pop_front() destroys the element.
    event = m_queue.front();
    m_queue.pop_front();
    return true;
}

uint32_t ScriptedEvents::MouseState(int32_t& x, int32_t& y)
{
    x = m_mouseX;
    y = m_mouseY;
    return m_buttons;
}

namespace {

bool IsInput(const SDL_Event& event)
{
    // Relies on SDL's numbering: quit and window events lie below SDL_KEYDOWN and so survive
    // DropInputEvents().
    return event.type >= SDL_KEYDOWN && event.type <= SDL_MOUSEWHEEL;
}

} // namespace

void ScriptedEvents::DropInputEvents()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Only queued events go; a key held in m_keys stays held.
    std::erase_if(m_queue, IsInput);
}

bool ScriptedEvents::HasInputQueued() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_queue.begin(), m_queue.end(), IsInput);
}

} // namespace testinput
