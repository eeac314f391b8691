#pragma once

#include <cstdint>
#include <string>

class BvInputActions;

// The pointer as a menu screen follows it: the mouse leads from the frame in
// which its position differs from the last one seen until a key or pad
// action takes over; the first position seen after a reset ((-1, -1)) is no
// movement. It also turns the cursor into the hand while something
// clickable is under it, and back into the arrow in the first frame without.
class BvMenuPointer {
public:
    static constexpr float kNone = -1.0f;

    // Forgets the position (none by default) and hands the lead to the keys.
    void Reset(float x = kNone, float y = kNone);
    // The mouse leads once the position moved.
    void Track(float x, float y);
    bool MouseMode() const { return m_mouseMode; }
    void SetMouseMode(bool on) { m_mouseMode = on; }
    float LastX() const { return m_lastX; }
    float LastY() const { return m_lastY; }

    // At the start of a frame: no hand wanted yet.
    void BeginFrame() { m_hand = false; }
    void WantHand() { m_hand = true; }
    // At the end of a frame: the cursor the frame wanted.
    void UpdateCursor();

private:
    bool m_mouseMode = false;
    float m_lastX = kNone;
    float m_lastY = kNone;
    bool m_hand = false;
    bool m_handLastFrame = false;
};

// Text line n of the current language.
std::string MenuLine(int32_t n);
// Whether the coordinator's input actions report that action in this frame (never without them).
bool MenuAction(bool (BvInputActions::*action)() const);
