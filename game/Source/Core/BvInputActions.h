#pragma once

#include <memory>

class BvKeyboard;
class KeInput;
struct BvPadHistory;

// The game's actions from the keyboard and the first game pad. A menu action
// fires when its key was pressed in this frame (key repeat included) or when
// its pad input is down now and was not down at this object's last
// CapturePadHistory. Nothing consumes a press: every caller in that frame sees
// it. The keyboard is asked first; when it answers yes the pad is not read.
// The coordinator owns the instance the menus, the editor and the popup use,
// and captures its history at the end of every frame; an instance never
// captured sees a held pad input as new in every frame.
class BvInputActions {
public:
    // The application's input, reached through the coordinator.
    BvInputActions();
    // A given input (none: every key reads as up).
    explicit BvInputActions(const KeInput* input);
    BvInputActions(const BvInputActions&) = delete;
    BvInputActions& operator=(const BvInputActions&) = delete;
    ~BvInputActions();

    bool Confirm() const;
    bool Back() const;
    bool Up() const;
    bool Down() const;
    bool Left() const;
    bool Right() const;
    // The pad's up direction counts while it is down, not only newly.
    bool Jump() const;
    bool LeftHeld() const;
    bool RightHeld() const;
    bool AnyMovement() const;

    bool PadANewlyPressed() const;
    bool PadBNewlyPressed() const;
    bool PadStartNewlyPressed() const;
    bool PadYNewlyPressed() const;
    bool PadXNewlyPressed() const;
    bool PadDownNewlyPressed() const;
    bool PadUpNewlyPressed() const;
    bool PadRightNewlyPressed() const;
    bool PadLeftNewlyPressed() const;

    // Records which pad inputs are down now.
    void CapturePadHistory();

private:
    std::unique_ptr<BvPadHistory> m_history;
    std::unique_ptr<BvKeyboard> m_keyboard;
};

// The pad: PollGamePad reads the first game pad into one process-wide cache,
// and every test below polls first, so each reads the pad anew. A pad that is
// not connected reads as all up and centred.
void PollGamePad();
bool PadAHeld();
bool PadBHeld();
bool PadXHeld();
bool PadYHeld();
bool PadStartHeld();
// A direction is the left stick beyond half way (strictly) or the d-pad.
bool PadUpHeld();
bool PadDownHeld();
bool PadLeftHeld();
bool PadRightHeld();
// Any of the four directions or A, B, X, Y or Start down.
bool AnyPadInput();
// Both motors at full strength until StopRumble.
void StartRumble();
void StopRumble();
