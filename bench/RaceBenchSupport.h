#pragma once
// A race for the benchmarks: the application, a bare coordinator with its
// options and texts, the map store on a plain surface with a full 20 x 20
// level, and a running race, in a user data folder of its own under the
// temporary folder.
#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenSize.h"
#include "Core/BvTranslationTable.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "InDataFolder.h"
#include "Platform/MonotonicClock.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace benchrace {
namespace fs = std::filesystem;

inline constexpr int32_t kSide = 640;
inline constexpr int32_t kCells = 20;

// Five floors, each walled at both ends and split in two by a wall, with
// pickups and fire above them; five cows on each of the lower four floors,
// the player alone on the top one.
inline void LayLevel(OvEnvironmentManager& map)
{
    map.SetBlockSize(32);
    map.ClearGrid();
    for (int32_t floor = 3; floor < kCells; floor += 4) {
        for (int32_t x = 0; x < kCells; ++x) {
            map.SetCell(x, floor, 1 + x % 5);
        }
        for (const int32_t wall : {0, 10, 19}) {
            map.SetCell(wall, floor - 1, 2);
        }
        map.SetCell(5, floor - 3, BvTile::SpeedUp);
        map.SetCell(14, floor - 3, BvTile::Fire);
        map.SetCell(16, floor - 3, BvTile::JumpImpulse);
        if (floor == 3) {
            map.SetCell(8, floor - 3, BvTile::Finish);
            continue;
        }
        for (const int32_t cow : {2, 6, 12, 16, 4}) {
            map.SetCell(cow, floor - 1, BvTile::Enemy);
        }
    }
}

// The application, a bare coordinator with its options and texts, the map
// store on a plain surface and a running race.
class Race : private InDataFolder {
public:
    // With OpenGL (a context current) the level and the actors are drawn in 3D.
    explicit Race(bool withCows, KeShader* shadowProgram = nullptr)
    {
        const fs::path base =
            fs::temp_directory_path() / ("blinkvale-race-bench-" + std::to_string(std::random_device{}()));
        setenv("XDG_DATA_HOME", base.c_str(), 1);
        m_coordinator.SetTranslationsForTests(&m_translations);
        m_coordinator.SetOptionsForTests(&m_options);
        m_options.SetOn(BvOptions::Flag::ThreeD, shadowProgram != nullptr);
        m_options.SetOn(BvOptions::Flag::Shadows, true);
        m_options.SetOn(BvOptions::Flag::Music, false);
        m_app.SetAppState(BvAppStateRace);
        m_app.SetFrameTime(1.0f / 60.0f);
        ScreenWidth = kSide;
        ScreenHeight = kSide;
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        target.openGL = shadowProgram != nullptr;
        target.shadowProgram = shadowProgram;
        m_map = std::make_unique<OvEnvironmentManager>(m_coordinator, target);
        m_coordinator.SetEnvironmentForTests(m_map.get());
        LayLevel(*m_map);
        m_race = std::make_unique<OvGameplayManager>(m_coordinator, *m_map);
        m_coordinator.SetGameplayForTests(m_race.get());
        m_race->SetSoundListener([](const char*, float, float) {});
        if (!withCows) {
            m_race->SpawnEnemies({});
        }
        m_race->LivePlayer()->SetPosition(32.0f, 64.0f);
        platform::SetManualClock(true, 1000000);
        m_race->StartCountdown();
        platform::AdvanceManualClock(2001);
        m_race->UpdateRace(FrameTime());
    }
    ~Race()
    {
        platform::SetManualClock(false);
        m_coordinator.SetGameplayForTests(nullptr);
        m_race.reset();
        m_coordinator.SetEnvironmentForTests(nullptr);
        m_map.reset();
        std::error_code ignored;
        fs::remove_all(fs::path(std::getenv("XDG_DATA_HOME")), ignored);
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // One frame: the clock and the player's inputs, then the step.
    void Step()
    {
        platform::AdvanceManualClock(17);
        m_race->LivePlayer()->SetInputs({.jump = true, .right = true});
        m_race->UpdateRace(FrameTime());
    }

    OvGameplayManager& Manager() { return *m_race; }
    // The frame time the game's frame would hand the race.
    float FrameTime() const { return m_app.FrameTime(); }
    OvEnvironmentManager& Map() { return *m_map; }
    BvOptions& Options() { return m_options; }
    BvCoordinator& Coordinator() { return m_coordinator; }
    KaApp& App() { return m_app; }
    KeSurface& Screen() { return m_screen; }
    bool PlayerAlive() const { return m_race->LivePlayer()->IsAlive(); }
    size_t Cows() const { return m_race->Enemies().size(); }

private:
    KaApp m_app;
    BvOptions m_options;
    BvTranslationTable m_translations{"Lang", "English.lang"};
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<OvEnvironmentManager> m_map;
    std::unique_ptr<OvGameplayManager> m_race;
};

} // namespace benchrace
