#pragma once

#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Platform/GamePad.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "engine/Forms/InputFrames.h"
#include "game/Environment/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace racetest {

// A race on the shipped levels on a 640 x 640 play area without a screen: the
// user's "Maps" made from
// the shipped ones, the map store on the first level ("TUTORIAL"), a manual
// clock and a fixed frame time of 16 ms, the keyboard driven frame by frame
// and an injected game pad that the test sets.
class RaceFixture : public testing::Test {
protected:
    static constexpr uint64_t kFrameMs = 16;

    RaceFixture();
    ~RaceFixture() override;

    OvEnvironmentManager& Map() { return *m_map; }
    OvGameplayManager& Race() { return *m_race; }
    BvCoordinator& Coordinator() { return m_fixture.Coordinator(); }

    // Makes the named level of the first tour the current one.
    void LoadLevel(const std::string& name);
    // A fresh manager for the current level, as the coordinator makes one for
    // every attempt (the level read again, the ghost's gates flag cleared as
    // a race start clears it), reading the keyboard and pad given here.
    OvGameplayManager& NewAttempt();
    // One frame of the race screen's steps that these managers take: the
    // input, the recording, the race step and the ghost; then the clock moves
    // on by one frame.
    void Frame();

    InputFrames m_keys;
    platform::InjectedGamePad m_pad;

private:
    rendertest::RendererFixture m_fixture{{}};
    testenv::ManualClock m_clock;
    KeSurface m_screen{640, 640};
    std::unique_ptr<OvEnvironmentManager> m_map;
    std::unique_ptr<OvGameplayManager> m_race;
};

} // namespace racetest
