/*
 * Runs a race without the game's main loop: a RaceWorld owns the map and the race manager, lends
 * both to the coordinator, and moves a manual clock and a keyboard by hand. Frame sends its
 * controls through the keys and the race screen's update, while StepRace hands them straight to
 * the player and calls UpdateRace. The coordinator is given raw pointers, so NewRace and the
 * destructor clear its pointer before the object goes.
 */
#include "RaceTestSupport.h"

#include "App/KeRandom.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenSize.h"
#include "Environment/BvRenderTarget.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"

#include <algorithm>
#include <cmath>

namespace racetest {
namespace {
constexpr uint64_t kStartMs = 1000000;

BvRenderTarget TargetOn(KeSurface& screen)
{
    BvRenderTarget target;
    target.backBuffer = &screen;
    return target;
}
} // namespace

RaceWorld::RaceWorld(const std::vector<rendertest::Cell>& cells, int32_t blockSize, float frameTime)
    : RaceWorld(cells, blockSize, frameTime, false)
{
}

RaceWorld::RaceWorld(ShippedMaps, float frameTime) : RaceWorld({}, 64, frameTime, true) {}

RaceWorld::RaceWorld(const std::vector<rendertest::Cell>& cells, int32_t blockSize, float frameTime, bool shipped)
    : m_clock(kStartMs), m_fixture(cells, blockSize), m_screen(640, 640), m_oldWidth(ScreenWidth),
      m_oldHeight(ScreenHeight)
{
    if (shipped) {
        rendertest::RendererFixture::UseShippedMaps();
    }
    // The screen size is global, so the destructor puts back the values saved in the initializer
    // list. The fixed seed lets two worlds draw the same random numbers.
    ScreenWidth = 640;
    ScreenHeight = 640;
    KeSeedRandom(7);
    m_fixture.Options().SetOn(BvOptions::Flag::Music, false);
    m_fixture.App().SetFrameTime(frameTime);
    m_fixture.App().SetAppState(BvAppStateRace);
    m_map = std::make_unique<OvEnvironmentManager>(Coordinator(), TargetOn(m_screen));
    Coordinator().SetEnvironmentForTests(m_map.get());
    NewRace();
}

RaceWorld::~RaceWorld()
{
    // The race goes before the map, because it was built on *m_map.
    Coordinator().SetGameplayForTests(nullptr);
    m_race.reset();
    Coordinator().SetEnvironmentForTests(nullptr);
    m_map.reset();
    ScreenWidth = m_oldWidth;
    ScreenHeight = m_oldHeight;
}

void RaceStep(BvCoordinator& coordinator)
{
    const KaApp* app = coordinator.App();
    coordinator.Gameplay()->Update(app != nullptr ? app->FrameTime() : 0.0f);
    if (BvInputActions* actions = coordinator.InputActions()) {
        actions->CapturePadHistory();
    }
}

void StartRacing(BvCoordinator& coordinator, InputFrames& keys, testenv::ManualClock& clock)
{
    coordinator.Gameplay()->StartRace(false, true);
    // Past the longest countdown in a frame of no time, so that nobody moves.
    KaApp& app = *coordinator.App();
    const float frameTime = app.FrameTime();
    app.SetFrameTime(0.0f);
    clock.Advance(5001);
    keys.Next();
    RaceStep(coordinator);
    app.SetFrameTime(frameTime);
}

void RaceWorld::NewRace()
{
    Coordinator().SetGameplayForTests(nullptr);
    m_race.reset();
    m_race = std::make_unique<OvGameplayManager>(Coordinator(), *m_map);
    Coordinator().SetGameplayForTests(m_race.get());
    m_race->SetSoundListener([this](const char* name, float, float) { sounds.emplace_back(name); });
    ReadWorldKeys(*m_race);
}

void RaceWorld::AdoptResetRace()
{
    // For use once the coordinator has replaced the race: this world's own manager is freed, and
    // the keys are wired to the one that Race() now gives. No sound listener is set here, unlike
    // in NewRace.
    m_race.reset();
    ReadWorldKeys(Race());
}

void RaceWorld::ReadWorldKeys(OvGameplayManager& race)
{
    race.SetInputActions(std::make_unique<BvInputActions>(&m_keys.input));
    race.SetScreenInput(&m_keys.input);
}

bool RaceWorld::LoadLevelNamed(const std::string& file)
{
    for (int32_t tour = 0; tour < m_map->TourCount(); ++tour) {
        m_map->SelectTour(tour);
        const std::vector<std::string> levels = m_map->CurrentTourLevels();
        const auto found = std::find(levels.begin(), levels.end(), file);
        if (found != levels.end()) {
            m_map->LoadLevel(static_cast<int32_t>(found - levels.begin()), false);
            // Made after the load, so that the manager starts out on the level just read. When no
            // tour holds the file, no new race is made and the last tour stays selected.
            NewRace();
            return true;
        }
    }
    return false;
}

void RaceWorld::Place(OvPlayer& player, float x, float y)
{
    player.SetPosition(x, y);
    player.Reset();
}

void RaceWorld::SetFrameTime(float seconds)
{
    App().SetFrameTime(seconds);
}

// Whole milliseconds, with what a frame time leaves over carried on; other
// moves of the clock add to these.
void RaceWorld::AdvanceClock()
{
    // The difference of two rounded totals keeps the clock from drifting: at 1/60 s, from a total
    // of 0, the steps are 17, 16 and 17 ms, 50 in three frames.
    const long long before = std::llround(m_frameMs);
    m_frameMs += static_cast<double>(App().FrameTime()) * 1000.0;
    m_clock.Advance(static_cast<uint64_t>(std::llround(m_frameMs) - before));
}

void RaceWorld::Frame(BvControls controls)
{
    AdvanceClock();
    uint8_t& left = m_keys.keys[static_cast<int>(KeKey::Left)];
    uint8_t& right = m_keys.keys[static_cast<int>(KeKey::Right)];
    // A control that is false leaves a key the test already holds as it is, and one that is true
    // presses it for this frame only, since both values are put back after the step. Jump is a tap
    // instead.
    const uint8_t heldLeft = left;
    const uint8_t heldRight = right;
    left = controls.left ? 1 : heldLeft;
    right = controls.right ? 1 : heldRight;
    if (controls.jump) {
        m_keys.Tap(KeKey::Up);
    }
    m_keys.Next();
    RaceStep(Coordinator());
    left = heldLeft;
    right = heldRight;
}

void RaceWorld::StepRace(BvControls controls)
{
    AdvanceClock();
    Player().SetInputs(controls);
    Race().UpdateRace(FrameTime());
}

void RaceWorld::StartRacing()
{
    racetest::StartRacing(Coordinator(), m_keys, m_clock);
    // Count then starts from the racing itself, without the sounds of the countdown.
    sounds.clear();
}

OvPlayer& RaceWorld::Player()
{
    return *Race().LivePlayer();
}

int32_t RaceWorld::Count(const std::string& name) const
{
    return static_cast<int32_t>(std::count(sounds.begin(), sounds.end(), name));
}

std::vector<rendertest::Cell> Floor(int32_t n)
{
    std::vector<rendertest::Cell> cells;
    // Block code 1 along the bottom row: n = 10 gives the cells (0, 9) to (9, 9).
    for (int32_t x = 0; x < n; ++x) {
        cells.push_back({x, n - 1, 1});
    }
    return cells;
}

} // namespace racetest
