/*
 * Turns named key questions into lookups on the input, through two private helpers: one for
 * presses of this frame and one for keys that are down. Both helpers check for a missing input, so
 * the named methods need no check of their own.
 */
#include "Core/BvKeyboard.h"

#include "Input/KeInput.h"

bool BvKeyboard::Pressed(KeKey key) const
{
    // The null test comes first and short-circuits, so WasPressed is never called without an
    // input.
    return m_input && m_input->WasPressed(key);
}

bool BvKeyboard::Held(KeKey key) const
{
    return m_input && m_input->IsHeld(key);
}

bool BvKeyboard::IsConfirmPressed() const
{
    // Either Enter key confirms, the main one or the one on the keypad.
    return Pressed(KeKey::Return) || Pressed(KeKey::KeypadEnter);
}

// One line per key (clang-format keeps the table as it stands).
// clang-format off
bool BvKeyboard::IsEscapePressed() const { return Pressed(KeKey::Escape); }
bool BvKeyboard::IsSpacePressed() const { return Pressed(KeKey::Space); }
bool BvKeyboard::IsWPressed() const { return Pressed(KeKey::W); }
bool BvKeyboard::IsUpPressed() const { return Pressed(KeKey::Up); }
bool BvKeyboard::IsDownPressed() const { return Pressed(KeKey::Down); }
bool BvKeyboard::IsLeftPressed() const { return Pressed(KeKey::Left); }
bool BvKeyboard::IsRightPressed() const { return Pressed(KeKey::Right); }

bool BvKeyboard::IsSpaceHeld() const { return Held(KeKey::Space); }
bool BvKeyboard::IsAHeld() const { return Held(KeKey::A); }
bool BvKeyboard::IsDHeld() const { return Held(KeKey::D); }
bool BvKeyboard::IsWHeld() const { return Held(KeKey::W); }
bool BvKeyboard::IsSHeld() const { return Held(KeKey::S); }
bool BvKeyboard::IsUpHeld() const { return Held(KeKey::Up); }
bool BvKeyboard::IsDownHeld() const { return Held(KeKey::Down); }
bool BvKeyboard::IsLeftHeld() const { return Held(KeKey::Left); }
bool BvKeyboard::IsRightHeld() const { return Held(KeKey::Right); }
// clang-format on

bool BvKeyboard::IsAnyMovementKeyHeld() const
{
    // Asks about held keys, so it stays true for as long as one of the nine is down. Return and
    // Escape do not count.
    return IsAHeld() || IsDHeld() || IsWHeld() || IsSHeld() || IsUpHeld() || IsDownHeld() || IsLeftHeld() ||
           IsRightHeld() || IsSpaceHeld();
}
