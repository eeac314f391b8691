#include "Core/BvKeyboard.h"

#include "Input/KeInput.h"

#include <SDL.h>

bool BvKeyboard::Pressed(int scancode) const
{
    return m_input && m_input->WasPressed(scancode);
}

bool BvKeyboard::Held(int scancode) const
{
    return m_input && m_input->IsHeld(scancode);
}

bool BvKeyboard::IsConfirmPressed() const
{
    return Pressed(SDL_SCANCODE_RETURN) || Pressed(SDL_SCANCODE_KP_ENTER);
}

bool BvKeyboard::IsEscapePressed() const { return Pressed(SDL_SCANCODE_ESCAPE); }
bool BvKeyboard::IsSpacePressed() const { return Pressed(SDL_SCANCODE_SPACE); }
bool BvKeyboard::IsWPressed() const { return Pressed(SDL_SCANCODE_W); }
bool BvKeyboard::IsUpPressed() const { return Pressed(SDL_SCANCODE_UP); }
bool BvKeyboard::IsDownPressed() const { return Pressed(SDL_SCANCODE_DOWN); }
bool BvKeyboard::IsLeftPressed() const { return Pressed(SDL_SCANCODE_LEFT); }
bool BvKeyboard::IsRightPressed() const { return Pressed(SDL_SCANCODE_RIGHT); }

bool BvKeyboard::IsSpaceHeld() const { return Held(SDL_SCANCODE_SPACE); }
bool BvKeyboard::IsAHeld() const { return Held(SDL_SCANCODE_A); }
bool BvKeyboard::IsDHeld() const { return Held(SDL_SCANCODE_D); }
bool BvKeyboard::IsWHeld() const { return Held(SDL_SCANCODE_W); }
bool BvKeyboard::IsSHeld() const { return Held(SDL_SCANCODE_S); }
bool BvKeyboard::IsUpHeld() const { return Held(SDL_SCANCODE_UP); }
bool BvKeyboard::IsDownHeld() const { return Held(SDL_SCANCODE_DOWN); }
bool BvKeyboard::IsLeftHeld() const { return Held(SDL_SCANCODE_LEFT); }
bool BvKeyboard::IsRightHeld() const { return Held(SDL_SCANCODE_RIGHT); }

bool BvKeyboard::IsAnyMovementKeyHeld() const
{
    return IsAHeld() || IsDHeld() || IsWHeld() || IsSHeld() || IsUpHeld() || IsDownHeld() || IsLeftHeld() ||
           IsRightHeld() || IsSpaceHeld();
}
