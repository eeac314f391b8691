#pragma once

#include "Platform/GamePad.h"
#include "RaceTestSupport.h"
#include "engine/Forms/InputFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace racetest {

// A race world on the shipped levels with a frame time of 16 ms, in which the
// user's controls come from the world's keyboard and an injected game pad,
// and every frame is the world's (the race screen's own Update).
class RaceFixture : public testing::Test {
protected:
    RaceFixture();
    ~RaceFixture() override;

    OvEnvironmentManager& Map() { return m_world.Map(); }
    OvGameplayManager& Race() { return m_world.Race(); }
    BvCoordinator& Coordinator() { return m_world.Coordinator(); }

    // Makes the level of that file the current one.
    void LoadLevel(const std::string& file);
    // A fresh manager for the current level, as the coordinator makes one for
    // every attempt (the level read again, the ghost's gates flag cleared as
    // a race start clears it), reading the keyboard and the pad given here.
    OvGameplayManager& NewAttempt();
    // RaceWorld::Frame: one frame of the race screen itself, on the clock and the keys.
    void Frame() { m_world.Frame(); }
    // Every frame from now on takes this long.
    void SetFrameTime(float seconds) { m_world.SetFrameTime(seconds); }

private:
    RaceWorld m_world{RaceWorld::ShippedMaps{}, 0.016f};

protected:
    InputFrames& m_keys = m_world.Keys();
    platform::InjectedGamePad m_pad;
};

} // namespace racetest
