#pragma once

#include "Input/KeEventPump.h"
#include "Input/KeInput.h"
#include "engine/Input/ScriptedEvents.h"

#include <initializer_list>

// Drives a KeInput frame by frame through its event pump, with a scripted
// window on the far side: Next ends the previous frame and takes the events
// given since. Hold and Press send a key's down and up as they are called,
// in the order given, each down with the modifiers held then; keys the test
// sets in the table itself go down or up at the next frame.
class InputFrames {
public:
    InputFrames()
    {
        input.SetViewport(0, 0, 1.0f, 1.0f);
        input.Pump()->SetSource(&events);
    }
    InputFrames(const InputFrames&) = delete;
    InputFrames& operator=(const InputFrames&) = delete;

    void Next()
    {
        for (int scancode = 0; scancode < KeInput::KeyCount; ++scancode) {
            Send(scancode, keys[scancode] != 0);
        }
        input.EndFrame();
        input.Update();
    }

    // Scancodes or KeKey names.
    template <typename Key>
    void Hold(std::initializer_list<Key> scancodes, bool down = true)
    {
        for (const Key scancode : scancodes) {
            keys[static_cast<int>(scancode)] = down ? 1 : 0;
            Send(static_cast<int>(scancode), down);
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
    void MoveMouse(int x, int y) { events.MoveMouse(x, y); }

    // The next frame carries a left click at (x, y).
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        events.Click();
    }

    // A mouse button (KeInput's slot) goes down, or up, where the pointer is.
    void HoldButton(int slot, bool down = true)
    {
        if (down) {
            events.ButtonDown(static_cast<uint8_t>(slot));
        } else {
            events.ButtonUp(static_cast<uint8_t>(slot));
        }
    }

    // Declared before the input, whose pump reads it to the end.
    testinput::ScriptedEvents events;
    KeInput input{nullptr};
    uint8_t keys[KeInput::KeyCount] = {};

private:
    void Send(int scancode, bool down)
    {
        if (events.IsDown(scancode) == down) {
            return;
        }
        if (down) {
            events.KeyDown(scancode);
        } else {
            events.KeyUp(scancode);
        }
    }
};
