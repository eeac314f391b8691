// The whole game in its window (the real frame: coordinator, screen, present),
// with the 2D and the 3D view taking turns in one run, so that both meet the
// same load on the machine. Each iteration runs a block of 2D frames and a
// block of 3D frames, and in GameRaceFrame a block of frames of the floor
// (FrameFloor.h: two full-screen layers of the block program's work, resolved
// and presented, in a context of its own on the same driver). The counters
// give the CPU time of a frame of each, counted on every thread of the
// process (the software OpenGL driver draws on threads of its own), the
// frames a second of each view, the ratios of the 3D frame to the 2D frame
// and to the floor, and the OpenGL draw calls and state changes of a 3D frame.
// On a driver with workarounds (KeDriverWorkarounds) the 3D view also takes a
// turn without them, and the counters give what they cost.
//   GameRaceFrame/0: a race of the first shipped level (10 x 10), shadows on,
//                    the racer running to and fro and jumping (so the camera
//                    follows it every frame);
//   GameRaceFrame/1: the same on a shipped 20 x 20 level;
//   GameRaceFrame/2: the same on a dense 20 x 20 level: every cell off the
//                    racer's rows holds a block, a decoration or a special,
//                    every kind of each;
//   GameEditorIdle:  the level editor on the first shipped level, untouched;
//   GameRaceMemory:  the memory held on the main menu in the 2D view and in
//                    the 3D view once the menus have made it ready, through a
//                    3D race of the first level, back on the menu, and after
//                    a second race;
//   GameFirstRace:   a player's first race, timed: the game's start, then
//                    every frame of the main menu and the level browser with
//                    the 3D view chosen, and of the first level raced in 3D
//                    as the browser starts it.
// The most a 3D race frame may take (ratio_3d_floor): 1.4 times the floor on
// the shipped levels, 1.9 times on the dense one (1.0 and 1.15 to 1.2, and
// 1.45 to 1.5, were measured on an idle machine of 15 cores). The 2D frame
// is no yardstick for the 3D one: at 640 x 640 with 4 samples a pixel and a
// shadow map of four times the screen's side the floor alone is several 2D
// frames. Memory, read with the heap's free pages handed back so that no
// reading depends on what ran before it: the 3D race holds at most 1.5 times
// what the floor's targets and textures take by their sizes (floor_mb,
// 28.6 MB) above the menu in the 2D view (menu_2d_mb); 1.35 to 1.36 were measured, for
// the game's own targets (28.1 MB), the backdrop's texture, the screen's
// composed picture and the code the driver makes of each program's first
// draw in each state. The menus in the 3D view make and keep all but the
// backdrop's texture before the race (ahead_mb: 37.4 to 38.0 measured). The race
// holds no more 20 s in than 10 s in (growth_mb under 0.1 MB; over a
// 15-minute race too). Back on the menu it keeps at most 12 MB more than the
// menus in the 3D view held before it (kept_mb: 0.5 to 1.4 were measured in
// three runs on a machine of 15 cores under a load of 3 to 31), and no more after a second
// race (kept_after_two_mb); the driver may hold besides, until its next 3D
// frame, the last 3D frame's multisampled targets (12.5 MB).
// No frame of the first race makes a target or builds a program
// (targets_by_race 0, programs_by_race 0), nor draws in a state that the
// driver makes code for at its first draw in it: the game's start makes the
// scene target and its resolve's first blit (start_ms), the menus the shadow
// map, the programs (programs_by_menus) and the first draw of each program in
// each state a race draws it in, one a frame (draws_ahead, in ahead_frames
// frames, the longest menu_ahead_max_ms). The race's first frame then costs
// what a frame that draws the whole scene does: race_first_ms 21 to 24 ms in
// five runs under a load of 26 on 15 cores (147 to 154 before), against the
// menus' longest frame, 19 to 22 (menu_max_ms; 19 to 25 before), and the
// race's later frames' longest, 16 to 23 (race_later_max_ms). Without the
// driver's shader cache (MESA_SHADER_CACHE_DISABLE=true) 16 to 22 ms (760 to
// 817 before), where each first draw the menus make costs its frame the
// driver's compile: menu_ahead_max_ms 106 to 181 (the menus' longest frame
// before, 55 to 77).
// The floor runs on the driver as the game started it, so that the driver's
// own threads count in both alike.
// Needs a display: xvfb-run -a build/bin/blinkvale_bench --benchmark_filter=Game
// Runs in a user data folder of its own under the temporary folder.
#include "App/KeRandom.h"
#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "EngineTop/KeStartupLoader.h"
#include "Environment/BvSceneResources.h"
#include "Environment/OvEnvironmentManager.h"
#include "FrameFloor.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Platform/Memory.h"
#include "Platform/MonotonicClock.h"
#include "QuietStdout.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeDriverWorkarounds.h"
#include "Top/BvCoordinator.h"
#include "Top/GameEntry.h"
#include "Top/KaApp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kFramesPerBlock = 30;
constexpr uint32_t kSeed = 20261220;
// Frames after a change of view that settle it (the editor's capture and pick frames among them).
constexpr int32_t kSettleFrames = 3;
constexpr uint64_t kFrameMs = 17;
constexpr double kMegabyte = 1024.0 * 1024.0;
// The driven racer runs one way for a turn of frames, then back, and jumps every jump turn.
constexpr int64_t kRunTurnFrames = 40;
constexpr int64_t kJumpTurnFrames = 25;
// The racer's row and the rows above it that its jumps pass through.
constexpr int32_t kRacerRows = 4;
constexpr int32_t kFloorLayers = 2;
constexpr int64_t kScreenPixels = 640 * 640;

// The game as the program starts it, on a fresh user folder (so on the shipped
// maps), with its clock stepped a frame at a time.
class Game {
public:
    Game() : m_base(fs::temp_directory_path() / ("blinkvale-game-bench-" + std::to_string(std::random_device{}())))
    {
        setenv("XDG_DATA_HOME", m_base.c_str(), 1);
        setenv("BLINKVALE_HEADLESS", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::current_path(BLINKVALE_DATA_DIR);
        platform::SetManualClock(true, 1000000);
        const QuietStdout quiet;
        m_app = new KaApp;
        KeApp::SetInstance(m_app);
        ConfigureApplication();
        KeApp::SetInstance(nullptr);
        m_app->Init();
        m_app->Create();
        KeStartupLoader::Finish();
        // The game seeds from the wall clock; a fixed seed lets every run
        // measure the same frames (the enemies' turns, the flames, the menus).
        KeSeedRandom(kSeed);
        platform::ReturnFreeMemory();
    }
    ~Game()
    {
        {
            const QuietStdout quiet;
            delete m_app;
        }
        platform::SetManualClock(false);
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    BvCoordinator& Coordinator() { return *m_app->Coordinator(); }
    OvEnvironmentManager& Map() { return *Coordinator().Environment(); }
    BvAppState State() const { return m_app->AppState(); }

    void Frame()
    {
        platform::AdvanceManualClock(kFrameMs);
        if (m_driving) {
            Drive();
        }
        m_app->Frame();
        ++m_frames;
    }

    // From now on the racer runs and jumps as a player would, with no key down.
    void DriveTheRacer() { m_driving = true; }

    bool LoadShippedLevel(const std::string& file)
    {
        for (int32_t tour = 0; tour < Map().TourCount(); ++tour) {
            Map().SelectTour(tour);
            const std::vector<std::string> levels = Map().CurrentTourLevels();
            const auto at = std::find(levels.begin(), levels.end(), file);
            if (at != levels.end()) {
                Map().LoadLevel(static_cast<int32_t>(at - levels.begin()), false);
                return true;
            }
        }
        return false;
    }

    // Tour play of the level, started as the level browser starts it, in
    // the view given (2D unless told), past its countdown; the wall time of
    // the race's first frame.
    bool StartRace(const std::string& file, bool threeD = false, double* firstFrameMs = nullptr)
    {
        SetView(threeD);
        if (!LoadShippedLevel(file)) {
            return false;
        }
        Coordinator().UiContainer()->MenuManager()->LevelBrowser()->StartSession(false);
        const auto start = std::chrono::steady_clock::now();
        Frame();
        if (firstFrameMs != nullptr) {
            *firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        for (int32_t i = 0; i < 2000 && Coordinator().Gameplay()->CountdownRunning(); ++i) {
            Frame();
        }
        return State() == BvAppStateRace && !Coordinator().Gameplay()->CountdownRunning();
    }

    // Menu frames until the menus have made ready what the first 3D frame
    // needs (the 3D view chosen), and then a block more; false when they did not.
    bool PrepareThreeD()
    {
        SetView(true);
        for (int32_t i = 0; i < 2000 && !Map().PreparedFor3D(); ++i) {
            Frame();
        }
        for (int32_t i = 0; i < kFramesPerBlock; ++i) {
            Frame();
        }
        return Map().PreparedFor3D();
    }

    void SetView(bool threeD)
    {
        Coordinator().Options()->SetOn(BvOptions::Flag::ThreeD, threeD);
        if (!threeD) {
            Map().FillBackground2D();
        }
        Map().SetMapChanged(true);
        // The race camera as it stands once it has glided in.
        Map().SetCameraZoom(0.0f);
    }

    struct Cost {
        double cpuSeconds = 0.0;
        double wallSeconds = 0.0;
        int64_t drawCalls = 0;
        int64_t stateChanges = 0;
        // Scene passes of the 3D view that drew the whole scene again.
        int64_t wholeScenes = 0;
        // Scene pixels over which the backdrop ran the shadow lookups.
        int64_t backdropLookups = 0;
        // Scene pixels over which the backdrop was drawn at all.
        int64_t backdropPixels = 0;
    };

    // A block of frames in one view, after the frames that settle it.
    Cost Block(bool threeD)
    {
        SetView(threeD);
        for (int32_t i = 0; i < kSettleFrames; ++i) {
            Frame();
        }
        const std::clock_t start = std::clock();
        const auto wallStart = std::chrono::steady_clock::now();
        const int64_t draws = KeDrawStats::DrawCalls();
        const int64_t changes = KeDrawStats::StateChanges();
        const int64_t wholeScenes = Map().View3D().WholeSceneDraws();
        const int64_t backdropLookups = Map().View3D().BackdropLookupPixels();
        const int64_t backdropPixels = Map().View3D().BackdropPixels();
        for (int32_t i = 0; i < kFramesPerBlock; ++i) {
            Frame();
        }
        return {static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                KeDrawStats::DrawCalls() - draws,
                KeDrawStats::StateChanges() - changes,
                Map().View3D().WholeSceneDraws() - wholeScenes,
                Map().View3D().BackdropLookupPixels() - backdropLookups,
                Map().View3D().BackdropPixels() - backdropPixels};
    }

private:
    // The player's controls for the next step, as the keys would give them.
    void Drive()
    {
        OvPlayer* player = State() == BvAppStateRace ? Coordinator().Gameplay()->LivePlayer() : nullptr;
        if (player == nullptr) {
            return;
        }
        const bool right = (m_frames / kRunTurnFrames) % 2 == 0;
        player->SetInputs({.jump = m_frames % kJumpTurnFrames == 0, .left = !right, .right = right});
    }

    fs::path m_base;
    KaApp* m_app = nullptr;
    bool m_driving = false;
    int64_t m_frames = 0;
};

bool HasDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return false;
    }
    return true;
}

// A block of 3D frames without the driver's workarounds, which stay chosen otherwise.
Game::Cost PlainThreeDBlock(Game& game)
{
    const KeDriverWorkarounds chosen = KeDriverWorkarounds::Current();
    KeDriverWorkarounds::SetCurrent({});
    const Game::Cost cost = game.Block(true);
    KeDriverWorkarounds::SetCurrent(chosen);
    return cost;
}

// Both views in turns, and the floor when one is given; the figures per frame.
// On a driver with workarounds the 3D view takes a turn without them too.
void RunBothViews(benchmark::State& state, Game& game, benchfloor::FrameFloor* floor)
{
    Game::Cost flat;
    Game::Cost deep;
    Game::Cost plain;
    const bool workarounds = KeDriverWorkarounds::Current().Any();
    double floorSeconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const Game::Cost twoD = game.Block(false);
        const Game::Cost threeD = game.Block(true);
        if (workarounds) {
            const Game::Cost unworked = PlainThreeDBlock(game);
            plain.cpuSeconds += unworked.cpuSeconds;
            plain.wallSeconds += unworked.wallSeconds;
        }
        if (floor != nullptr) {
            floorSeconds += floor->Measure(kFloorLayers, kFramesPerBlock);
        }
        flat.cpuSeconds += twoD.cpuSeconds;
        flat.wallSeconds += twoD.wallSeconds;
        deep.cpuSeconds += threeD.cpuSeconds;
        deep.wallSeconds += threeD.wallSeconds;
        deep.drawCalls += threeD.drawCalls;
        deep.stateChanges += threeD.stateChanges;
        deep.wholeScenes += threeD.wholeScenes;
        deep.backdropLookups += threeD.backdropLookups;
        deep.backdropPixels += threeD.backdropPixels;
        frames += kFramesPerBlock;
    }
    const auto perFrame = [frames](double total) { return total / static_cast<double>(frames); };
    const auto perSecond = [frames](double seconds) { return static_cast<double>(frames) / std::max(seconds, 1e-9); };
    state.counters["cpu_2d_ms"] = perFrame(flat.cpuSeconds) * 1000.0;
    state.counters["cpu_3d_ms"] = perFrame(deep.cpuSeconds) * 1000.0;
    state.counters["fps_2d"] = perSecond(flat.wallSeconds);
    state.counters["fps_3d"] = perSecond(deep.wallSeconds);
    state.counters["ratio_3d_2d"] = deep.cpuSeconds / std::max(flat.cpuSeconds, 1e-9);
    state.counters["draws_3d"] = perFrame(static_cast<double>(deep.drawCalls));
    state.counters["state_changes_3d"] = perFrame(static_cast<double>(deep.stateChanges));
    state.counters["whole_scenes_3d"] = perFrame(static_cast<double>(deep.wholeScenes));
    state.counters["backdrop_lookups_3d"] =
        perFrame(static_cast<double>(deep.backdropLookups)) / static_cast<double>(kScreenPixels);
    state.counters["backdrop_3d"] =
        perFrame(static_cast<double>(deep.backdropPixels)) / static_cast<double>(kScreenPixels);
    if (floor != nullptr) {
        state.counters["cpu_floor_ms"] = perFrame(floorSeconds) * 1000.0;
        state.counters["ratio_3d_floor"] = deep.cpuSeconds / std::max(floorSeconds, 1e-9);
    }
    if (workarounds) {
        state.counters["cpu_3d_plain_ms"] = perFrame(plain.cpuSeconds) * 1000.0;
        state.counters["fps_3d_plain"] = perSecond(plain.wallSeconds);
        state.counters["workaround_cpu"] = deep.cpuSeconds / std::max(plain.cpuSeconds, 1e-9);
        state.counters["workaround_wall"] = deep.wallSeconds / std::max(plain.wallSeconds, 1e-9);
        if (floor != nullptr) {
            state.counters["ratio_3d_floor_plain"] = plain.cpuSeconds / std::max(floorSeconds, 1e-9);
        }
    }
}

// Every cell of the level holds something, every kind in turn, but for the
// racer's own row and the rows it jumps through, which hold decorations: the
// racer stays clear of blocks, fire and pickups.
void FillDensely(OvEnvironmentManager& map)
{
    const int32_t n = map.GridSize();
    int32_t startY = n - 1;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            startY = map.GetCell(x, y) == BvTile::Start ? y : startY;
        }
    }
    const auto blocks = static_cast<int32_t>(map.BlockSprites().size());
    const auto decorations = static_cast<int32_t>(map.DecorationSprites().size());
    const std::vector<BvTileCode> specials = {BvTile::Fire,    BvTile::Finish,        BvTile::JumpImpulse,
                                              BvTile::SpeedUp, BvTile::FlipVision,    BvTile::RedGateKey,
                                              BvTile::RedGate, BvTile::DiscoConfusion};
    int32_t block = 0;
    int32_t decoration = 0;
    int32_t special = 0;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            if (map.GetCell(x, y) == BvTile::Start) {
                continue;
            }
            const bool racerRow = y <= startY && y > startY - kRacerRows;
            BvTileCode code = BvTile::FirstDecoration + decoration++ % decorations;
            if (!racerRow && (x + y) % 5 == 4) {
                code = specials[static_cast<size_t>(special++) % specials.size()];
            } else if (!racerRow && (x + y) % 5 != 2) {
                // Code 0 is empty: blocks run from 1.
                code = 1 + block++ % (blocks - 1);
            }
            map.SetCell(x, y, code);
        }
    }
}

// Arg 0: the first shipped level (10 x 10); 1: a shipped 20 x 20 level; 2:
// that level filled densely.
void GameRaceFrame(benchmark::State& state)
{
    if (!HasDisplay(state)) {
        return;
    }
    Game game;
    const char* level = state.range(0) == 0 ? "Tutorial.map" : "ForestHeart.map";
    if (!game.StartRace(level)) {
        state.SkipWithError("the race did not start");
        return;
    }
    if (state.range(0) == 2) {
        FillDensely(game.Map());
    }
    // After the game's screen, so on the driver as the game started it.
    benchfloor::FrameFloor floor;
    if (!floor.Ready()) {
        state.SkipWithError("the floor needs OpenGL 3.3");
        return;
    }
    game.DriveTheRacer();
    RunBothViews(state, game, &floor);
    // A race that ended (the finish, a death) would measure another screen.
    state.SetLabel(std::string(level) + (state.range(0) == 2 ? " filled" : "") +
                   (game.State() == BvAppStateRace ? "" : " (the race ended)"));
}
BENCHMARK(GameRaceFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(4)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void GameEditorIdle(benchmark::State& state)
{
    if (!HasDisplay(state)) {
        return;
    }
    Game game;
    if (!game.LoadShippedLevel("Tutorial.map")) {
        state.SkipWithError("no first level");
        return;
    }
    BvLevelBrowser::OpenEditor(game.Coordinator());
    game.Frame();
    if (game.State() != BvAppStateLevelEditor) {
        state.SkipWithError("the editor did not open");
        return;
    }
    RunBothViews(state, game, nullptr);
}
BENCHMARK(GameEditorIdle)->Iterations(4)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The bytes of the process held in memory, once the heap's free pages are
// handed back: what the game holds, not what the allocator kept of what it
// freed, so that a reading does not depend on what ran before it.
double HeldMegabytes()
{
    platform::ReturnFreeMemory();
    return static_cast<double>(platform::ResidentBytes()) / kMegabyte;
}

// The race's length in seconds: 20, or BLINKVALE_RACE_SECONDS (a long race's
// growth, read every minute after the first 20 s).
int32_t RaceSeconds()
{
    const char* seconds = std::getenv("BLINKVALE_RACE_SECONDS");
    return seconds != nullptr ? std::max(20, std::atoi(seconds)) : 20;
}

// The game runs 60 frames a second.
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kMenuFrames = 120;

// A 3D race of the first level from the main menu, with the held memory 10 s
// in and then every 10 s (every minute past 20 s), back to the main menu.
struct RaceMemory {
    double tenSeconds = 0.0;
    double twentySeconds = 0.0;
    // The most held after the first 10 s.
    double most = 0.0;
    double firstFrameMs = 0.0;
    bool ended = false;
};

bool RaceInThreeD(Game& game, int32_t seconds, RaceMemory& memory)
{
    if (!game.StartRace("Tutorial.map", true, &memory.firstFrameMs)) {
        return false;
    }
    game.SetView(true);
    for (int32_t second = 1; second <= seconds; ++second) {
        for (int32_t i = 0; i < kFramesPerSecond; ++i) {
            game.Frame();
        }
        const bool read = second % 10 == 0 && (second <= 20 || second % 60 == 0 || second == seconds);
        if (!read) {
            continue;
        }
        const double held = HeldMegabytes();
        memory.tenSeconds = second == 10 ? held : memory.tenSeconds;
        memory.twentySeconds = second == 20 ? held : memory.twentySeconds;
        memory.most = second > 10 ? std::max(memory.most, held) : memory.most;
    }
    memory.ended = game.State() != BvAppStateRace;
    game.Coordinator().ResetGame();
    for (int32_t i = 0; i < kMenuFrames; ++i) {
        game.Frame();
    }
    return true;
}

// Held memory on the main menu in the 2D view, then in the 3D view once the
// menus have made it ready, through a 3D race of the first level (10 s and
// 20 s in, and past that while it lasts), back on the menus, and after a
// second race, which shows whether what a race leaves behind adds up.
void GameRaceMemory(benchmark::State& state)
{
    if (!HasDisplay(state)) {
        return;
    }
    for (auto _ : state) {
        Game game;
        game.SetView(false);
        game.Coordinator().UiContainer()->MenuManager()->SetCurrentScreen(BvScreenMainMenu);
        for (int32_t i = 0; i < kMenuFrames; ++i) {
            game.Frame();
        }
        const double menu2d = HeldMegabytes();
        if (!game.PrepareThreeD()) {
            state.SkipWithError("the menus did not make the 3D view ready");
            return;
        }
        const double menu = HeldMegabytes();
        const int32_t programsAtMenu = game.Map().Scene().LinkedPrograms();
        RaceMemory first;
        if (!RaceInThreeD(game, RaceSeconds(), first)) {
            state.SkipWithError("the race did not start");
            return;
        }
        const double back = HeldMegabytes();
        RaceMemory second;
        RaceInThreeD(game, 10, second);
        const double backAgain = HeldMegabytes();
        const double floor = static_cast<double>(benchfloor::TargetBytes()) / kMegabyte;
        state.counters["menu_2d_mb"] = menu2d;
        state.counters["menu_mb"] = menu;
        state.counters["ahead_mb"] = menu - menu2d;
        state.counters["race_10s_mb"] = first.tenSeconds;
        state.counters["race_20s_mb"] = first.twentySeconds;
        state.counters["growth_mb"] = first.most - first.tenSeconds;
        state.counters["above_menu_mb"] = first.tenSeconds - menu2d;
        state.counters["floor_mb"] = floor;
        state.counters["ratio_floor"] = (first.tenSeconds - menu2d) / floor;
        state.counters["menu_after_race_mb"] = back;
        state.counters["kept_mb"] = back - menu;
        state.counters["kept_after_two_mb"] = backAgain - menu;
        state.counters["programs_at_menu"] = programsAtMenu;
        state.counters["programs_linked"] = game.Map().Scene().LinkedPrograms();
        state.counters["first_3d_frame_ms"] = first.firstFrameMs;
        state.counters["second_first_3d_frame_ms"] = second.firstFrameMs;
        state.SetLabel(first.ended || second.ended ? "a race ended" : "");
    }
}
BENCHMARK(GameRaceMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Wall milliseconds of each frame of a run of them, and of those of them in
// which the menus did a piece of what the first 3D frame needs.
struct FrameTimes {
    std::vector<double> ms;
    std::vector<bool> ahead;

    double Longest() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
    // The longest of the frames that did a piece of it, or of the others.
    double Longest(bool inAhead) const
    {
        double longest = 0.0;
        for (size_t i = 0; i < ms.size(); ++i) {
            longest = ahead[i] == inAhead ? std::max(longest, ms[i]) : longest;
        }
        return longest;
    }
    int32_t AheadFrames() const { return static_cast<int32_t>(std::count(ahead.begin(), ahead.end(), true)); }
    void Append(const FrameTimes& more)
    {
        ms.insert(ms.end(), more.ms.begin(), more.ms.end());
        ahead.insert(ahead.end(), more.ahead.begin(), more.ahead.end());
    }
    double Median() const
    {
        if (ms.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = ms;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

FrameTimes TimedFrames(Game& game, int32_t frames)
{
    FrameTimes times;
    for (int32_t i = 0; i < frames; ++i) {
        const bool ahead = game.State() != BvAppStateRace && !game.Map().PreparedFor3D();
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        times.ahead.push_back(ahead);
    }
    return times;
}

constexpr int32_t kRaceFrames = 3 * kFramesPerSecond;

// The player's first race as played: the game in 3D with shadows from its
// start, the main menu and the level browser for two seconds each, then the
// first level raced in 3D as the level browser starts it (countdown and camera
// intro) for three seconds. Every frame is timed: the longest and the median
// of the menus and of the race, the race's first frame, and the block programs
// linked by the menus and by the race's frames.
void GameFirstRace(benchmark::State& state)
{
    if (!HasDisplay(state)) {
        return;
    }
    for (auto _ : state) {
        const auto starting = std::chrono::steady_clock::now();
        Game game;
        const double startMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - starting).count();
        game.SetView(true);
        game.Coordinator().UiContainer()->MenuManager()->SetCurrentScreen(BvScreenMainMenu);
        FrameTimes menus = TimedFrames(game, kMenuFrames);
        game.Coordinator().UiContainer()->MenuManager()->SetCurrentScreen(BvScreenLevelBrowser);
        const FrameTimes browser = TimedFrames(game, kMenuFrames);
        menus.Append(browser);
        if (!game.LoadShippedLevel("Tutorial.map")) {
            state.SkipWithError("no first level");
            return;
        }
        const BvSceneResources& scene = game.Map().Scene();
        const int32_t programsBeforeRace = scene.LinkedPrograms();
        const int64_t targetsBeforeRace = scene.TargetsMade();
        game.Coordinator().UiContainer()->MenuManager()->LevelBrowser()->StartSession(false);
        const FrameTimes race = TimedFrames(game, kRaceFrames);
        state.counters["start_ms"] = startMs;
        state.counters["menu_max_ms"] = menus.Longest();
        state.counters["menu_median_ms"] = menus.Median();
        state.counters["menu_ahead_max_ms"] = menus.Longest(true);
        state.counters["menu_rest_max_ms"] = menus.Longest(false);
        state.counters["ahead_frames"] = menus.AheadFrames();
        state.counters["draws_ahead"] = game.Map().Rehearsal().Made();
        state.counters["race_first_ms"] = race.ms.empty() ? 0.0 : race.ms.front();
        state.counters["race_max_ms"] = race.Longest();
        state.counters["race_later_max_ms"] =
            race.ms.size() > 1 ? *std::max_element(race.ms.begin() + 1, race.ms.end()) : 0.0;
        state.counters["race_median_ms"] = race.Median();
        state.counters["programs_by_menus"] = programsBeforeRace;
        state.counters["programs_by_race"] = scene.LinkedPrograms() - programsBeforeRace;
        state.counters["targets_by_race"] = static_cast<double>(scene.TargetsMade() - targetsBeforeRace);
        state.SetLabel(game.State() == BvAppStateRace ? "" : "the race ended");
    }
}
BENCHMARK(GameFirstRace)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
