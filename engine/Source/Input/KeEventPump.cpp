#include "Input/KeEventPump.h"

#include "Input/KeInput.h"
#include "Platform/SystemCursors.h"
#include "Platform/WindowEvents.h"
#include "Screen/KeCursorMode.h"

#include <SDL.h>

static_assert(SDL_BUTTON_LEFT == KeInput::MouseLeft && SDL_BUTTON_MIDDLE == KeInput::MouseMiddle &&
              SDL_BUTTON_RIGHT == KeInput::MouseRight);

// The events first, the mouse's state after them: a click that went down and
// up again since the last frame (a quick click on a slow frame) is seen by
// its event alone, and a click lands where the pointer moved before it.
const uint8_t* KeEventPump::Poll()
{
    const uint8_t* keys = SDL_GetKeyboardState(nullptr);
    m_input->ReleaseMouseButton(KeInput::WheelTowardsUser);
    m_input->ReleaseMouseButton(KeInput::WheelAwayFromUser);
    DrainEvents();
    TakeMouseState();
    return keys;
}

bool KeEventPump::NoteQuitEvent()
{
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT) == SDL_TRUE) {
        m_quitRequested = 1;
    }
    return IsQuitRequested();
}

void KeEventPump::TakeMouseState()
{
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    m_input->SetMousePosition(x, y);
    const Uint32 masks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    for (int slot = KeInput::MouseLeft; slot <= KeInput::MouseRight; ++slot) {
        if ((buttons & masks[slot - 1]) == 0) {
            m_input->ReleaseMouseButton(slot);
        } else if (!m_input->IsMouseHeld(slot)) {
            m_input->PressMouseButton(slot);
        }
    }
}

void KeEventPump::DrainEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_MOUSEWHEEL) {
            if (event.wheel.y < 0) {
                m_input->PressMouseButton(KeInput::WheelTowardsUser);
            } else if (event.wheel.y > 0) {
                m_input->PressMouseButton(KeInput::WheelAwayFromUser);
            }
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button >= SDL_BUTTON_LEFT &&
                   event.button.button <= SDL_BUTTON_RIGHT && !m_input->IsMouseHeld(event.button.button)) {
            m_input->PressMouseButton(event.button.button);
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode >= 0 &&
                   event.key.keysym.scancode < KeInput::KeyCount) {
            m_input->NoteKeyDown(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        } else if (event.type == SDL_QUIT) {
            m_quitRequested = 1;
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
