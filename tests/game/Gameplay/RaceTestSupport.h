#pragma once

#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvControls.h"
#include "Gameplay/OvGameplayManager.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "engine/Forms/InputFrames.h"
#include "game/Environment/RendererTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OvPlayer;

namespace racetest {

// The race screen's frame as the coordinator's frame runs it, once the
// input has been updated: the coordinator's race's own Update, then the pad
// history of the coordinator's input actions (when it has any).
void RaceStep(BvCoordinator& coordinator);

// Starts the coordinator's race as the coordinator's restart does (no intro,
// with the countdown) and ends the countdown in a race frame of no time on
// these keys: the race runs and nobody moved.
void StartRacing(BvCoordinator& coordinator, InputFrames& keys, testenv::ManualClock& clock);

// One race on a level of the given cells: the user's Maps hold that level
// alone, a bare coordinator holds an environment drawing on a plain surface
// and an OvGameplayManager reading a keyboard of the world's, driven frame by
// frame; the clock is manual, the random numbers seeded, the frame time
// fixed, the play area 640 x 640, and every actor sound is recorded by name.
class RaceWorld {
public:
    // The shipped maps in place of a level of the test's own.
    struct ShippedMaps {};

    explicit RaceWorld(const std::vector<rendertest::Cell>& cells, int32_t blockSize = 64,
                       float frameTime = 1.0f / 60.0f);
    RaceWorld(ShippedMaps, float frameTime);
    RaceWorld(const RaceWorld&) = delete;
    RaceWorld& operator=(const RaceWorld&) = delete;
    ~RaceWorld();

    // A fresh manager for the level as it stands, as the coordinator makes
    // one for every attempt, reading the world's keys.
    void NewRace();
    // Clock moved on by one frame time (in whole milliseconds, rounded over the run).
    void AdvanceClock();
    // One frame of the race as the game runs it: the clock on by a frame
    // time, the input's update with the controls' keys down in it besides
    // those the test holds (Left, Right; Up tapped for a jump, so that jump
    // presses in every frame it is given), then RaceStep.
    void Frame(BvControls controls = {});
    // StartRacing on the world's race and keys; the sounds of the start are
    // not recorded.
    void StartRacing();
    // For a test of the race step itself, over more frames than the screen's
    // drawing could take: the clock on by a frame time, the controls on the
    // live player as the race screen's input step hands them over, then the
    // race step (UpdateRace) alone.
    void StepRace(BvControls controls);
    void SetFrameTime(float seconds);
    // Puts a player there as if it had stood there from the start (both blocked flags set).
    static void Place(OvPlayer& player, float x, float y);
    // Makes the level of that name the current one (and starts a new race on it); false when no tour has it.
    bool LoadLevelNamed(const std::string& file);

    // After the coordinator's reset put a race of its own in place of the
    // world's: the world's goes, and the new one reads the world's keys.
    void AdoptResetRace();

    // The coordinator's race: the world's until a reset.
    OvGameplayManager& Race() { return *Coordinator().Gameplay(); }
    OvEnvironmentManager& Map() { return *m_map; }
    OvPlayer& Player();
    BvCoordinator& Coordinator() { return m_fixture.Coordinator(); }
    BvOptions& Options() { return m_fixture.Options(); }
    KaApp& App() { return m_fixture.App(); }
    // The application's frame time, which the game's frame hands the race.
    float FrameTime() { return m_fixture.App().FrameTime(); }
    testenv::ManualClock& Clock() { return m_clock; }
    rendertest::RendererFixture& Fixture() { return m_fixture; }
    // The plain surface the race draws on.
    KeSurface& Screen() { return m_screen; }
    // The keyboard every race of the world reads.
    InputFrames& Keys() { return m_keys; }

    std::vector<std::string> sounds;
    int32_t Count(const std::string& name) const;

private:
    RaceWorld(const std::vector<rendertest::Cell>& cells, int32_t blockSize, float frameTime, bool shipped);
    void ReadWorldKeys(OvGameplayManager& race);

    testenv::ManualClock m_clock;
    rendertest::RendererFixture m_fixture;
    KeSurface m_screen;
    // Before the races, which read it to their end.
    InputFrames m_keys;
    std::unique_ptr<OvEnvironmentManager> m_map;
    std::unique_ptr<OvGameplayManager> m_race;
    int32_t m_oldWidth;
    int32_t m_oldHeight;
    double m_frameMs = 0.0;
};

// A floor of plain blocks along row 9 of a 10 x 10 level.
std::vector<rendertest::Cell> Floor(int32_t n = 10);

} // namespace racetest
