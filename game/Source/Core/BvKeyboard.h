#pragma once

#include "Input/KeKey.h"

class KeInput;

// The keys the game's actions read, each one entry of the input's key tables:
// pressed means pressed in this frame (key repeat included), held means down.
// Without an input every key reads as up.
class BvKeyboard {
public:
    explicit BvKeyboard(const KeInput* input) : m_input(input) {}

    bool IsConfirmPressed() const;
    bool IsEscapePressed() const;
    bool IsSpacePressed() const;
    bool IsWPressed() const;
    bool IsUpPressed() const;
    bool IsDownPressed() const;
    bool IsLeftPressed() const;
    bool IsRightPressed() const;

    bool IsSpaceHeld() const;
    bool IsAHeld() const;
    bool IsDHeld() const;
    bool IsWHeld() const;
    bool IsSHeld() const;
    bool IsUpHeld() const;
    bool IsDownHeld() const;
    bool IsLeftHeld() const;
    bool IsRightHeld() const;
    // A, D, W, S, any arrow or Space.
    bool IsAnyMovementKeyHeld() const;

private:
    bool Pressed(KeKey key) const;
    bool Held(KeKey key) const;

    const KeInput* m_input;
};
