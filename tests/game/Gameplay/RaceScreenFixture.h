#pragma once

#include "Core/BvInputActions.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Platform/GamePad.h"
#include "engine/Forms/InputFrames.h"
#include "game/Gameplay/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

class BvUiContainer;

namespace racetest {

// Start on the floor at (1, 8), the Finish at (8, 8).
std::vector<rendertest::Cell> StartAndFinish();

// The race screen of a RaceWorld and the results screens after it, driven as
// the coordinator drives them: the world's keyboard for the race's own input
// actions and the screens' keys, the coordinator's input actions on the same
// keyboard (their pad history captured after every frame), an injected pad,
// and a UI container on the world's surface with the game's popup.
class RaceScreenTest : public testing::Test {
protected:
    explicit RaceScreenTest(const std::vector<rendertest::Cell>& cells = StartAndFinish());
    ~RaceScreenTest() override;

    // A fresh manager reading the world's keys, started with a countdown.
    void NewRace(bool start = true);
    // One race frame at ms after the start with exactly these keys down
    // (pressed when they were up in the frame before): the race screen's
    // own Update (testinput::ScreenFrame, RaceStep).
    void FrameAt(int64_t ms, std::initializer_list<KeKey> down = {});
    // One frame a frame time after the last.
    void Frame(std::initializer_list<KeKey> down = {});
    // One frame of the coordinator's menu step (BvCoordinator::RunMenus) in
    // the application's state with exactly these keys down: the highscores
    // screen in BvAppStateResults, else the menu manager's current screen.
    void MenusFrame(std::initializer_list<KeKey> down = {});
    // Pressed in a menus frame of its own, let go in the next.
    void Press(KeKey key);
    OvGameplayManager& Race() { return world.Race(); }
    int64_t Now() const { return m_now; }

    RaceWorld world;
    InputFrames& frames = world.Keys();
    platform::InjectedGamePad pad;
    BvInputActions actions{&frames.input};
    BvUiContainer* ui = nullptr;
    uint64_t start = 0;

private:
    int64_t m_now = 0;
};

} // namespace racetest
