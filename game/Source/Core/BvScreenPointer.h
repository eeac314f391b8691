#pragma once

#include "Core/BvScreenVisit.h"

#include <string>

class BvActionMenu;
class KeButtonList;
class KeInput;

// The pointer of a screen with a row of menu buttons: mouse mode starts with
// the first movement seen on the screen (the first position after a reset is
// no movement) and ends with any key or pad navigation; the hand cursor shows
// while something the screen hit-tests itself is under the pointer, and the
// arrow comes back once in the first frame without.
class BvScreenPointer {
public:
    // The coordinate of a pointer position not seen yet, on this screen and
    // on every other that tracks its pointer by hand.
    static constexpr float kNoMouse = -1.0f;

    // No position seen, mouse mode off, the list's pointer at (0, 0).
    void Reset(KeButtonList& list);
    // The same for a screen whose list keeps its pointer.
    void Forget();
    // At the start of the screen's frame: Forget when the frame begins a visit
    // (BvScreenVisit), so that the pointer resting where the screen opens is
    // no movement.
    void ForgetAtANewVisit();
    // This frame's position (none without an input): in mouse mode the list
    // hears of it first. A rebased position (KeInput::PointerRebased) is no
    // movement and ends mouse mode, so that nothing the window's change put
    // under the pointer takes the focus.
    void Track(KeButtonList& list, const KeInput* input);
    // This frame's position, for a screen that moves its list's pointer itself.
    void Follow(const KeInput& input);
    // At the start of the frame of a screen that reads the pointer before it
    // follows it: a rebased position ends mouse mode there and then.
    void TakeRebase(const KeInput* input);
    float X() const { return m_lastX; }
    float Y() const { return m_lastY; }
    // Hover of the screen's own targets: set before the cursor update, once a frame.
    void SetOver() { m_over = true; }
    void ClearOver() { m_over = false; }
    void UpdateCursor();

    // The button of that label chosen (see BvActionMenu), or clicked on in
    // this frame while the menu is inactive.
    static bool Chosen(BvActionMenu& menu, const KeInput* input, const std::string& label);
    // The same, or the back action (Escape, a new pad B).
    static bool ChosenOrBack(BvActionMenu& menu, const KeInput* input, const std::string& label);

    bool MouseMode() const { return m_mouseMode; }
    void EndMouseMode() { m_mouseMode = false; }

private:
    void Follow(float x, float y);

    bool m_mouseMode = false;
    float m_lastX = kNoMouse;
    float m_lastY = kNoMouse;
    bool m_over = false;
    bool m_overBefore = false;
    BvScreenVisit m_visit;
};
