#pragma once

#include "Input/KeEventPump.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "engine/Input/ScriptedEvents.h"

#include <cctype>
#include <initializer_list>
#include <string>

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

    // Exactly these keys down from the next frame on, every other key up.
    void HoldOnly(std::initializer_list<KeKey> down)
    {
        for (int scancode = 0; scancode < KeInput::KeyCount; ++scancode) {
            keys[scancode] = 0;
        }
        Hold(down);
    }

    // A frame with the keys up, then one in which they go down (together
    // with those held); they are up again from the frame after.
    template <typename Key>
    void Press(std::initializer_list<Key> scancodes)
    {
        Press(scancodes, [this] { Next(); });
    }
    // The same, each frame run by frame (a screen's frame, which calls Next):
    // the press of every fixture that drives a screen on these frames.
    template <typename Key, typename Frame>
    void Press(std::initializer_list<Key> scancodes, Frame&& frame)
    {
        Hold(scancodes, false);
        frame();
        Hold(scancodes);
        frame();
        Hold(scancodes, false);
    }

    // A quick typist's burst, all of it carried by the next frame, as a slow
    // frame carries it: each key down and up in order, a capital with Shift
    // held around it, "\n" Return. Letters, digits and spaces only.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            const bool shift = std::isupper(static_cast<unsigned char>(c)) != 0;
            if (shift) {
                events.KeyDown(SDL_SCANCODE_LSHIFT);
            }
            events.Tap(ScancodeOf(c));
            if (shift) {
                events.KeyUp(SDL_SCANCODE_LSHIFT);
            }
        }
    }
    // One key down and up, carried by the next frame (scancode or KeKey).
    template <typename Key>
    void Tap(Key scancode)
    {
        events.Tap(static_cast<int>(scancode));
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
    static int ScancodeOf(char c)
    {
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower >= 'a' && lower <= 'z') {
            return SDL_SCANCODE_A + (lower - 'a');
        }
        if (c == '0') {
            return SDL_SCANCODE_0;
        }
        if (c >= '1' && c <= '9') {
            return SDL_SCANCODE_1 + (c - '1');
        }
        return c == '\n' ? SDL_SCANCODE_RETURN : SDL_SCANCODE_SPACE;
    }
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

namespace testinput {

// Where a key's press lies among whole frames: down in one frame and, unless
// the next press lets it go, up in the next; after a frame that may still
// hold it, a frame with it up comes first, so that the press is new.
struct PressFrames {
    bool upBefore = false;
    bool upAfter = true;
};

// One frame of a screen run alone (without KaApp::Frame), in which exactly
// the keys given are down: the input's update, then step, the game's own
// frame of that screen and what the coordinator's frame does around it (its
// RunMenus or DrawLevel, the race screen's Update; the pad history).
template <typename Step>
void ScreenFrame(InputFrames& frames, std::initializer_list<KeKey> down, Step&& step)
{
    frames.HoldOnly(down);
    frames.Next();
    step();
}

// The press of every fixture whose frames take the keys that are down in
// them (the whole game's, a screen's run by ScreenFrame): frame(keys) runs
// one frame in which exactly those keys are down.
template <typename Frame>
void PressInFrames(Frame&& frame, KeKey key, PressFrames where = {})
{
    if (where.upBefore) {
        frame({});
    }
    frame({key});
    if (where.upAfter) {
        frame({});
    }
}

} // namespace testinput
