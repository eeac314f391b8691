#pragma once

#include "Input/KeKey.h"
#include "Platform/GamePad.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "engine/Input/ScriptedEvents.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace gametest {

// Tests that start the game themselves, inside a death test's child; skipped without a display.
class DisplayTest : public testing::Test {
protected:
    void SetUp() override;
};

// In such a child: ends it with status 2 and says why, when the condition fails.
void Require(bool condition, const std::string& what);

// The game started on the display the environment names, from the build's
// data folder, with its start-up output swallowed. Its event pump reads
// GameEvents, cleared for it. A game that is to run frames of a fixed time
// starts while the manual clock is on.
KaApp* StartGame();
// The window's side of the event pump of the game that runs (one at a time).
testinput::ScriptedEvents& GameEvents();
// Has the game's event pump read GameEvents, cleared, from now on.
void ScriptEvents(KaApp& app);
// One frame of the game, KaApp::Frame, in which exactly these keys are down:
// those that were down and are not go up, the others go down in the order
// given. With a fixed frame time the manual clock steps by it (to the
// nearest millisecond, the clock's step) first; the frame reads its time from
// SDL's tick counter, which follows the manual clock while it is on.
void RunFrame(KaApp& app, std::initializer_list<KeKey> down, std::optional<float> fixedFrameTime = std::nullopt);

// The whole game started on its own display, on the fixture level, with an
// injected game pad. Suites that derive from it are named …OnScreen.
class GameOnScreen : public testing::Test {
protected:
    void SetUp() override;
    // On this thread: the window and its context belong to it.
    void TearDown() override;

    // One frame of the game in which exactly these keys are down.
    void Frame(std::initializer_list<KeKey> down = {});
    // A frame with the key down, then one with it up again.
    void Press(KeKey key);
    // What the window shows (the back buffer without an X display) as a PNG file.
    void WriteWindow(const std::string& path) const;

    platform::InjectedGamePad m_pad;
    KaApp* m_app = nullptr;
    BvCoordinator* m_coordinator = nullptr;
    // When set, every frame steps the manual clock by this long (which then
    // runs from the start, if the test has not switched it on itself).
    std::optional<float> m_fixedFrameTime;
    // Set before SetUp: the shipped tours in place of the fixture level.
    bool m_shippedMaps = false;

private:
    std::optional<testenv::ManualClock> m_clock;
};

} // namespace gametest
