#include "Platform/GamePad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A resting stick rarely reads exactly zero; this much of each axis is
// treated as centred (about a quarter of the travel).
constexpr int32_t kStickDeadZone = 7849;
constexpr int32_t kStickMax = 32767;
// SDL needs a duration for every rumble; its longest stands in for "until the
// next call", which is what callers expect of the motors.
constexpr Uint32 kRumbleDurationMs = 0xFFFF;

InjectedGamePad* g_injected = nullptr;
SDL_GameController* g_controller = nullptr;
bool g_subsystemFailed = false;

bool ControllerSubsystemReady()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        return true;
    }
    // Shutting SDL down closed any controller we held.
    g_controller = nullptr;
    if (g_subsystemFailed) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        g_subsystemFailed = true;
        return false;
    }
    return true;
}

SDL_GameController* FirstController()
{
    if (!ControllerSubsystemReady()) {
        return nullptr;
    }
    if (g_controller && SDL_GameControllerGetAttached(g_controller)) {
        return g_controller;
    }
    if (g_controller) {
        SDL_GameControllerClose(g_controller);
        g_controller = nullptr;
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && !g_controller; ++index) {
        if (SDL_IsGameController(index)) {
            g_controller = SDL_GameControllerOpen(index);
        }
    }
    return g_controller;
}

bool Button(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

Uint16 MotorSpeed(float speed)
{
    return static_cast<Uint16>(std::lround(std::clamp(speed, 0.0f, 1.0f) * 65535.0f));
}

} // namespace

float StickAxisPastDeadZone(int32_t raw)
{
    int32_t past = 0;
    if (raw > kStickDeadZone) {
        past = raw - kStickDeadZone;
    } else if (raw < -kStickDeadZone) {
        past = raw + kStickDeadZone;
    }
    const float scaled = static_cast<float>(past) / static_cast<float>(kStickMax - kStickDeadZone);
    return std::clamp(scaled, -1.0f, 1.0f);
}

GamePadState ReadGamePad()
{
    if (g_injected) {
        return g_injected->state;
    }
    SDL_GameController* controller = FirstController();
    GamePadState state;
    if (!controller) {
        return state;
    }
    state.connected = true;
    state.a = Button(controller, SDL_CONTROLLER_BUTTON_A);
    state.b = Button(controller, SDL_CONTROLLER_BUTTON_B);
    state.x = Button(controller, SDL_CONTROLLER_BUTTON_X);
    state.y = Button(controller, SDL_CONTROLLER_BUTTON_Y);
    state.start = Button(controller, SDL_CONTROLLER_BUTTON_START);
    state.dpadUp = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.dpadDown = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.dpadLeft = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.dpadRight = Button(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.leftStickX = StickAxisPastDeadZone(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's y axis points down; the game's points up.
    state.leftStickY = -StickAxisPastDeadZone(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    return state;
}

void SetGamePadVibration(float lowFrequency, float highFrequency)
{
    if (g_injected) {
        g_injected->lowFrequencyMotor = std::clamp(lowFrequency, 0.0f, 1.0f);
        g_injected->highFrequencyMotor = std::clamp(highFrequency, 0.0f, 1.0f);
        return;
    }
    if (SDL_GameController* controller = FirstController()) {
        // A pad without motors refuses; there is nothing to tell anyone.
        SDL_GameControllerRumble(controller, MotorSpeed(lowFrequency), MotorSpeed(highFrequency), kRumbleDurationMs);
    }
}

void InjectGamePad(InjectedGamePad* pad)
{
    g_injected = pad;
}

} // namespace platform
