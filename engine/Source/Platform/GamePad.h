#pragma once
// Platform layer: the first game pad.
// Provides: the state of the first connected game controller (buttons A, B,
// X, Y and Start, the d-pad, and the left stick with a dead zone on each axis,
// scaled to -1..1 with y pointing up), its two vibration motors, and a test
// pad that tests inject in place of the controller.

#include <cstdint>

namespace platform {

struct GamePadState {
    bool connected = false;
    bool a = false;
    bool b = false;
    bool x = false;
    bool y = false;
    bool start = false;
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
    float leftStickX = 0.0f;
    float leftStickY = 0.0f;
};

// What the game does with the pad, in place of a controller: tests set state
// and read back the motor speeds last asked for.
struct InjectedGamePad {
    GamePadState state;
    float lowFrequencyMotor = 0.0f;
    float highFrequencyMotor = 0.0f;
};

// The first connected controller as of the last pass over SDL's event queue;
// all false and zero when none is connected. The controller subsystem starts
// on the first call.
GamePadState ReadGamePad();

// Motor speeds from 0 to 1 (clamped); nothing happens without a pad. The
// speeds hold until they are set again.
void SetGamePadVibration(float lowFrequency, float highFrequency);

// A raw stick axis (-32768..32767) past its dead zone, scaled to -1..1.
float StickAxisPastDeadZone(int32_t raw);

// While a pad is injected, ReadGamePad returns its state and vibration goes to
// it; none gives the controller back. The caller keeps the pad alive.
void InjectGamePad(InjectedGamePad* pad);

} // namespace platform
