#pragma once

#include "Input/KeKey.h"
#include "Input/KeKeyStroke.h"

#include <cstdint>
#include <memory>
#include <vector>

class KeEventPump;
class KeScreen;

// The keyboard and mouse state of one frame. Keys are indexed by SDL
// scancode, which KeKey names: held, and pressed in this frame (a held key
// presses again after the repeat delay and then every repeat interval). Mouse buttons are slots:
// 1 left, 2 middle, 3 right, 4 the wheel turned towards the user, 5 away.
// The mouse position is in play-area pixels, mapped through the screen's
// letterbox. Update runs at the start of every frame, EndFrame at its end.
// A key that went down since the last frame presses in this frame even when
// it is up again by then, so a quick tap between two frames is not lost.
class KeInput {
public:
    static constexpr int KeyCount = 512;
    static constexpr int MouseSlotCount = 6;
    enum MouseSlot { MouseLeft = 1, MouseMiddle = 2, MouseRight = 3, WheelTowardsUser = 4, WheelAwayFromUser = 5 };

    // screen may be none: the mouse then maps through no letterbox.
    explicit KeInput(KeScreen* screen);
    KeInput(const KeInput&) = delete;
    KeInput& operator=(const KeInput&) = delete;
    ~KeInput();

    // Polls the event pump and takes the keyboard state it returns.
    void Update();
    // The key, click and move steps of Update for a given keyboard state of
    // KeyCount entries (after the pump has been polled).
    void UpdateKeys(const uint8_t* keyboardState);
    void EndFrame();
    // Forgets every key and button, and blocks repeats of keys held now.
    void Reset();
    void BlockHeldKeys();
    void SetKeyRepeat(int32_t delayMs, int32_t intervalMs);
    // A key went down (not a repeat) since the last frame, Shift held or not; the pump tells.
    void NoteKeyDown(int scancode, bool shift = false);
    // A press the next Update reports once, whatever the keyboard says, for
    // input that comes from elsewhere than the keys.
    void InjectPress(int scancode);
    void InjectPress(KeKey key) { InjectPress(static_cast<int>(key)); }

    // Takes the screen's letterbox origin and scale. A new letterbox (the
    // window changed size or place) makes the next position a rebase.
    void UpdateViewport();
    void SetViewport(int32_t x, int32_t y, float scaleX, float scaleY);

    // A window position; ignored unless both coordinates are non-zero.
    void SetMousePosition(int32_t windowX, int32_t windowY);
    void PressMouseButton(int slot);
    void ReleaseMouseButton(int slot);

    bool IsHeld(int scancode) const { return m_held[Key(scancode)]; }
    bool WasPressed(int scancode) const { return m_pressed[Key(scancode)]; }
    bool IsHeld(KeKey key) const { return IsHeld(static_cast<int>(key)); }
    bool WasPressed(KeKey key) const { return WasPressed(static_cast<int>(key)); }
    bool AnyKey() const { return m_anyKey; }
    // The keys that went down since the last frame, in order, each with the
    // Shift it went down with (none when the state came without events).
    const std::vector<KeKeyStroke>& Strokes() const { return m_strokes; }
    bool IsDeletePressed() const;
    bool IsShiftHeld() const;
    bool IsCtrlHeld() const;

    bool IsMouseHeld(int slot) const { return m_mouseHeld[Slot(slot)]; }
    bool WasClicked(int slot) const { return m_mouseClicked[Slot(slot)]; }
    bool HasMouseMoved() const { return m_moved; }
    // The frame's position comes from a new letterbox: the window changed
    // under a pointer that need not have moved, so a screen takes it as where
    // the pointer rests now, not as a movement (HasMouseMoved is false). So
    // are the positions until the pointer's place in the window follows the
    // change, and the one that follows it; a movement among them is taken for
    // the rebase too.
    bool PointerRebased() const { return m_rebased; }
    int32_t MouseX() const { return m_mouseX; }
    int32_t MouseY() const { return m_mouseY; }

    KeEventPump* Pump() const { return m_pump.get(); }

    // The number of input updates made in the process so far: it names the
    // frame that reads the input now, so that what belongs to one frame (keys
    // a form has typed, buttons a menu has drawn) can tell this frame from an
    // earlier one.
    static uint64_t Frame() { return s_frame; }

private:
    static inline uint64_t s_frame = 0;

    static int Key(int scancode);
    static int Slot(int slot);
    void UpdateKey(int scancode, bool down, uint64_t now);

    KeScreen* m_screen;
    int32_t m_mouseX = -1;
    int32_t m_mouseY = -1;
    int32_t m_viewportX = 0;
    int32_t m_viewportY = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    std::unique_ptr<KeEventPump> m_pump;
    bool m_anyKey = false;
    // Flags by key and by mouse button: bools, as no stored file and no peer
    // reads their bytes.
    bool m_held[KeyCount] = {};
    bool m_repeating[KeyCount] = {};
    bool m_blocked[KeyCount] = {};
    uint64_t m_pressTime[KeyCount] = {};
    bool m_pressed[KeyCount] = {};
    bool m_wentDown[KeyCount] = {};
    bool m_injected[KeyCount] = {};
    bool m_mouseHeld[MouseSlotCount] = {};
    bool m_mouseClicked[MouseSlotCount] = {};
    bool m_mousePending[MouseSlotCount] = {};
    std::vector<KeKeyStroke> m_pendingStrokes;
    std::vector<KeKeyStroke> m_strokes;
    bool m_moved = false;
    bool m_movePending = false;
    bool m_rebased = false;
    // Set by a new letterbox, with the pointer's window position then; ended
    // by the first position that differs from it.
    bool m_rebaseDue = false;
    bool m_rebasePending = false;
    int32_t m_windowX = 0;
    int32_t m_windowY = 0;
    int32_t m_rebaseFromX = 0;
    int32_t m_rebaseFromY = 0;
    int32_t m_repeatDelay = 300;
    int32_t m_repeatInterval = 75;
};
