/*
 * Checks how raw controller input becomes the game's pad state and how vibration reaches the
 * motors. The fixture attaches a virtual SDL controller: tests set its buttons and axes, let SDL
 * update, and read the result through platform::ReadGamePad, while its rumble callback records
 * motor values in the fixture. A real controller would disturb this, so the tests that use SDL's
 * controllers skip when one is connected.
 */
#include "Platform/GamePad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

TEST(GamePad, StickAxesAreCentredInsideTheDeadZoneAndScaledToFullTravelBeyondIt)
{
    // The dead zone ends at 7849, leaving 32767 - 7849 = 24918 steps of travel. So 20308 gives
    // 12459 / 24918 = 0.5, and -32768 would pass -1 by one step if it were not clamped.
    const std::pair<int32_t, float> cases[] = {
        {0, 0.0f},     {7849, 0.0f},    {-7849, 0.0f},   {7850, 1.0f / 24918.0f}, {20308, 0.5f},
        {32767, 1.0f}, {-32767, -1.0f}, {-32768, -1.0f}, // one step further than the positive side: still full travel
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_NEAR(platform::StickAxisPastDeadZone(raw), expected, 1e-5f) << raw;
    }
}

TEST(GamePad, WithoutAControllerEverythingReadsUpAndCentredAndVibrationIsIgnored)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) {
        GTEST_SKIP() << "a controller is connected to this machine";
    }
    platform::SetGamePadVibration(1.0f, 1.0f);
    const platform::GamePadState state = platform::ReadGamePad();
    EXPECT_FALSE(state.connected || state.a || state.start || state.dpadUp);
    EXPECT_EQ(state.leftStickX, 0.0f);
    EXPECT_EQ(state.leftStickY, 0.0f);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

namespace {

// A controller of SDL's own, attached for the test, that reports what the
// game asks of its motors.
class GamePadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "a controller is connected to this machine";
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.userdata = this;
        // SDL takes a plain function pointer, so the lambda captures nothing and finds the fixture
        // through userdata. Returning 0 reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<GamePadTest*>(self)->rumble = {low, high};
            return 0;
        };
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(m_index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(m_index);
        ASSERT_NE(m_joystick, nullptr) << SDL_GetError();
    }

    void TearDown() override
    {
        // TearDown also runs after a skip or a failed assertion in SetUp, when there may be no
        // joystick to close or detach.
        if (m_joystick) {
            SDL_JoystickClose(m_joystick);
        }
        if (m_index >= 0) {
            SDL_JoystickDetachVirtual(m_index);
        }
        SDL_GameControllerUpdate();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // The new value becomes visible at SDL's next update, so call SDL_GameControllerUpdate before
    // reading the state.
    void Press(SDL_GameControllerButton button) { SDL_JoystickSetVirtualButton(m_joystick, button, 1); }
    void Tilt(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }

    // Starts at a pair no test asks for, so that untouched motors can be told from motors set to
    // zero.
    std::pair<Uint16, Uint16> rumble{1, 1};

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

} // namespace

TEST_F(GamePadTest, ReadsButtonsDPadAndTheStickWithYPointingUp)
{
    EXPECT_TRUE(platform::ReadGamePad().connected);
    Press(SDL_CONTROLLER_BUTTON_A);
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tilt(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Tilt(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed away from the player
    SDL_GameControllerUpdate();
    const platform::GamePadState state = platform::ReadGamePad();
    EXPECT_TRUE(state.a && state.start && state.dpadLeft);
    EXPECT_FALSE(state.b || state.x || state.y || state.dpadUp || state.dpadDown || state.dpadRight);
    EXPECT_EQ(state.leftStickX, 1.0f);
    // SDL's Y axis grows downwards, so the raw -32768 must come out as +1.
    EXPECT_EQ(state.leftStickY, 1.0f);
}

TEST_F(GamePadTest, VibrationReachesTheMotorsScaledAndClamped)
{
    platform::SetGamePadVibration(1.0f, 0.5f);
    // Half of 65535 is 32767.5, which is rounded up.
    EXPECT_EQ(rumble, (std::pair<Uint16, Uint16>{65535, 32768}));
    platform::SetGamePadVibration(-1.0f, 2.0f);
    EXPECT_EQ(rumble, (std::pair<Uint16, Uint16>{0, 65535}));
}

TEST_F(GamePadTest, AnInjectedPadStandsInForTheController)
{
    platform::InjectedGamePad pad;
    pad.state.b = true;
    platform::InjectGamePad(&pad);
    EXPECT_TRUE(platform::ReadGamePad().b);
    // The injected pad gets the clamped fractions, not 16-bit motor values: 3 becomes 1, and 0.25
    // stays.
    platform::SetGamePadVibration(0.25f, 3.0f);
    EXPECT_EQ(pad.lowFrequencyMotor, 0.25f);
    EXPECT_EQ(pad.highFrequencyMotor, 1.0f);
    EXPECT_EQ(rumble, (std::pair<Uint16, Uint16>{1, 1}));
    // The pad is a local written to through the injected pointer, so it must be withdrawn before
    // the test returns.
    platform::InjectGamePad(nullptr);
    EXPECT_FALSE(platform::ReadGamePad().b);
}
