#pragma once

#include "Input/KeInput.h"

#include <initializer_list>

// Drives a KeInput frame by frame from a keyboard table the test fills, as
// the event pump would: Next ends the previous frame and takes the keys, the
// clicks and the mouse moves given since.
class InputFrames {
public:
    InputFrames() { input.SetViewport(0, 0, 1.0f, 1.0f); }

    void Next()
    {
        input.EndFrame();
        input.UpdateKeys(keys);
    }

    // Scancodes or KeKey names.
    template <typename Key>
    void Hold(std::initializer_list<Key> scancodes, bool down = true)
    {
        for (const Key scancode : scancodes) {
            keys[static_cast<int>(scancode)] = down ? 1 : 0;
        }
    }

    // A frame with the keys up, then one in which they go down (together
    // with those held); they are up again from the frame after.
    template <typename Key>
    void Press(std::initializer_list<Key> scancodes)
    {
        Hold(scancodes, false);
        Next();
        Hold(scancodes);
        Next();
        Hold(scancodes, false);
    }

    // Window coordinates map one to one; neither may be 0.
    void MoveMouse(int x, int y) { input.SetMousePosition(x, y); }

    // The next frame carries a left click at (x, y).
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        input.PressMouseButton(KeInput::MouseLeft);
        input.ReleaseMouseButton(KeInput::MouseLeft);
    }

    KeInput input{nullptr};
    uint8_t keys[KeInput::KeyCount] = {};
};
