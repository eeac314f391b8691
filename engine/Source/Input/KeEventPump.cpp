#include "Input/KeEventPump.h"

#include "Input/KeInput.h"
#include "Platform/EventSource.h"
#include "Platform/SystemCursors.h"
#include "Platform/WindowEvents.h"
#include "Screen/KeCursorKind.h"

#include <SDL.h>

static_assert(SDL_BUTTON_LEFT == KeInput::MouseLeft && SDL_BUTTON_MIDDLE == KeInput::MouseMiddle &&
              SDL_BUTTON_RIGHT == KeInput::MouseRight);

KeEventPump::KeEventPump(KeInput* input) : m_input(input), m_source(&platform::SdlEventSource()) {}

void KeEventPump::SetSource(platform::EventSource* source)
{
    m_source = source != nullptr ? source : &platform::SdlEventSource();
}

const uint8_t* KeEventPump::Poll()
{
    const uint8_t* keys = m_source->KeyboardState();
    TakeMouseState();
    DrainEvents();
    return keys;
}

bool KeEventPump::NoteQuitEvent()
{
    m_source->PumpEvents();
    if (m_source->HasQuitEvent()) {
        m_quitRequested = true;
    }
    m_source->DropInputEvents();
    return IsQuitRequested();
}

void KeEventPump::TakeMouseState()
{
    int32_t x = 0;
    int32_t y = 0;
    const uint32_t buttons = m_source->MouseState(x, y);
    m_input->SetMousePosition(x, y);
    const Uint32 masks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    for (int slot = KeInput::MouseLeft; slot <= KeInput::MouseRight; ++slot) {
        if ((buttons & masks[slot - 1]) == 0) {
            m_input->ReleaseMouseButton(slot);
        } else if (!m_input->IsMouseHeld(slot)) {
            m_input->PressMouseButton(slot);
        }
    }
    m_input->ReleaseMouseButton(KeInput::WheelTowardsUser);
    m_input->ReleaseMouseButton(KeInput::WheelAwayFromUser);
}

// A press seen as an event counts even when the button is up again before the
// next frame reads the state, as a quick click in a slow frame is; it acts
// where it was made.
void KeEventPump::TakeButtonDown(const SDL_MouseButtonEvent& button)
{
    const int slot = button.button;
    if (slot < KeInput::MouseLeft || slot > KeInput::MouseRight || m_input->IsMouseHeld(slot)) {
        return;
    }
    m_input->SetMousePosition(button.x, button.y);
    m_input->PressMouseButton(slot);
}

// The state read at the frame's start may be older than the events: a button
// let go among them is up, so that a press in the next frame is a click of its own.
void KeEventPump::TakeButtonUp(const SDL_MouseButtonEvent& button)
{
    const int slot = button.button;
    if (slot >= KeInput::MouseLeft && slot <= KeInput::MouseRight) {
        m_input->ReleaseMouseButton(slot);
    }
}

void KeEventPump::DrainEvents()
{
    SDL_Event event;
    while (m_source->PollEvent(event)) {
        if (event.type == SDL_MOUSEWHEEL) {
            if (event.wheel.y < 0) {
                m_input->PressMouseButton(KeInput::WheelTowardsUser);
            } else if (event.wheel.y > 0) {
                m_input->PressMouseButton(KeInput::WheelAwayFromUser);
            }
        } else if (event.type == SDL_MOUSEBUTTONDOWN) {
            TakeButtonDown(event.button);
        } else if (event.type == SDL_MOUSEBUTTONUP) {
            TakeButtonUp(event.button);
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode >= 0 &&
                   event.key.keysym.scancode < KeInput::KeyCount) {
            m_input->NoteKeyDown(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        } else if (event.type == SDL_QUIT) {
            m_quitRequested = true;
        }
        switch (platform::ClassifyWindowEvent(event)) {
        case platform::WindowEvent::FocusGained:
            // Keys may have changed while another window had the focus.
            m_input->Reset();
            break;
        case platform::WindowEvent::PointerEntered: KeMouseOutsideWindow = false; break;
        case platform::WindowEvent::PointerLeft:
            KeMouseOutsideWindow = true;
            platform::ShowSystemCursor(platform::SystemCursor::Arrow);
            break;
        case platform::WindowEvent::Other: break;
        }
    }
}
