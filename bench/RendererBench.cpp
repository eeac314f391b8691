// Speed of drawing a level: one 2D frame of a full 20 x 20 level (the map,
// its decorations, the animated Finish and fire, and the colour-key pass of
// the present), at most 1.5 ms; and one 3D frame of a full 10 x 10 level at
// 640 x 640 under the machine's OpenGL, the camera following a player that
// walks to and fro (so that every frame draws the whole scene again: the
// counters give the draw calls of a frame and the share of frames that drew
// the whole scene), with and without the shadow pass (which must stay within
// twice the frame without it), its CPU time counted on every thread of the
// process (the software driver draws on threads of its own). The 3D frames
// need a display:
//   xvfb-run -a build/bin/blinkvale_bench --benchmark_filter=Renderer
// Runs in a user data folder of its own under the temporary folder.
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvOptions.h"
#include "Core/BvTranslationTable.h"
#include "Environment/BvRaceLinks.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Environment/OvEnvironmentManager.h"
#include "GlBenchContext.h"
#include "InDataFolder.h"
#include "Platform/MonotonicClock.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"
#include "Top/BvCoordinator.h"
#include "Top/BvLevelPasses.h"
#include "Top/KaApp.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kSide = 640;
constexpr float kFrameTime = 1.0f / 60.0f;

// Every cell holds something: mostly blocks, then decorations and every special.
BvTileCode FullLevelCode(int32_t x, int32_t y)
{
    const int32_t pick = (x * 7 + y * 3) % 30;
    if (pick < 20) {
        return 1 + (x + y) % 21;
    }
    if (pick < 24) {
        return 150 + (x * 3 + y) % 40;
    }
    constexpr BvTileCode kSpecials[] = {253, 254, 251, 250, 249, 246};
    return kSpecials[pick - 24];
}

// A user data folder of its own with one tour holding the full level.
void PrepareUserData(int32_t blockSize)
{
    const fs::path base = fs::temp_directory_path() / ("blinkvale-bench-" + std::to_string(std::random_device{}()));
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    fs::create_directories(base / "Blinkvale" / "Maps" / "Bench");
    fs::create_directories(base / "Blinkvale" / "Maps" / "Downloads");
    BvLevelFile level;
    level.blockSize = blockSize;
    level.hasName = true;
    level.name = "Bench";
    const int32_t n = blockSize == 64 ? 10 : 20;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            level.grid.Set(x, y, FullLevelCode(x, y));
        }
    }
    BvTourFile tour;
    tour.entry.name = "Bench";
    tour.levels = {"Bench.map"};
    WriteDataFile("Maps/tours.dat", {"Bench"}, false);
    WriteDataFile("Maps/Bench/tour.dat", tour.Lines(), false);
    WriteDataFile("Maps/Bench/Bench.map", level.Lines(), true);
}

void RemoveUserData()
{
    std::error_code ignored;
    fs::remove_all(fs::path(std::getenv("XDG_DATA_HOME")), ignored);
}

// A race whose player stands in the middle of the level, or wherever it is sent.
class RacingEnvironment : public OvEnvironmentManager {
public:
    RacingEnvironment(BvGameLinks& game, const BvRenderTarget& target) : OvEnvironmentManager(game, target)
    {
        SetViewedRace(&m_race);
    }

    void SendPlayerTo(float cellX) { m_race.playerCellX = cellX; }

private:
    // The race the renderer draws: its clock running, its player at the cell sent to.
    class Race : public BvRaceLinks {
    public:
        explicit Race(const RacingEnvironment& environment) : m_environment(environment) {}

        float playerCellX = 4.5f;

        BvRaceView RaceView() const override
        {
            const auto block = static_cast<float>(m_environment.BlockSize());
            BvRaceView race;
            race.hasGameplay = true;
            race.clockRunning = true;
            race.hasPlayer = true;
            race.playerX = playerCellX * block;
            race.playerY = 4.5f * block;
            return race;
        }

    private:
        const RacingEnvironment& m_environment;
    };

    Race m_race{*this};
};

// The player's column in frame i: to and fro across the middle of the level,
// a tenth of a cell a frame, so that the camera follows it in every frame.
float SweptColumn(int64_t frame)
{
    constexpr int64_t kSweepFrames = 40;
    const int64_t step = frame % (2 * kSweepFrames);
    const int64_t along = step < kSweepFrames ? step : 2 * kSweepFrames - step;
    return 2.5f + 0.1f * static_cast<float>(along);
}

// The application, a bare coordinator and the options and texts the renderer reads.
class Game : private InDataFolder {
public:
    Game(bool threeD, BvAppState state)
    {
        m_coordinator.SetTranslationsForTests(&m_translations);
        m_coordinator.SetOptionsForTests(&m_options);
        m_options.SetOn(BvOptions::Flag::ThreeD, threeD);
        m_options.SetOn(BvOptions::Flag::Shadows, true);
        m_app.SetAppState(state);
        m_app.SetFrameTime(kFrameTime);
    }

    KaApp& App() { return m_app; }
    BvOptions& Options() { return m_options; }
    BvCoordinator& Coordinator() { return m_coordinator; }

private:
    KaApp m_app;
    BvOptions m_options;
    BvTranslationTable m_translations{"Lang", "English.lang"};
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
};

void RendererFrame2D(benchmark::State& state)
{
    PrepareUserData(32);
    {
        Game game(false, BvAppStateLevelEditor);
        KeSurface screen(kSide, kSide);
        BvRenderTarget target;
        target.backBuffer = &screen;
        std::unique_ptr<KeImage> player =
            std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Characters/Default_32.png");
        PlayerImageTable[32].push_back(player.get());
        RacingEnvironment environment(game.Coordinator(), target);
        // Each frame a frame time later: the fire is painted anew every frame.
        platform::SetManualClock(true, 1000000);
        for (auto _ : state) {
            platform::AdvanceManualClock(17);
            environment.RenderMap();
            environment.DrawDecorations2D();
            environment.UpdateAnimations();
            screen.ApplyColorKey(KeSurface::KeyColor, false);
            benchmark::DoNotOptimize(screen.Pixels());
        }
        platform::SetManualClock(false);
        PlayerImageTable.clear();
    }
    RemoveUserData();
}
BENCHMARK(RendererFrame2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Arg: 1 with the shadow pass, 0 without.
void RendererFrame3D(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    const bool shadows = state.range(0) != 0;
    PrepareUserData(64);
    {
        benchgl::GlContext context;
        if (!context.Ready()) {
            state.SkipWithError("needs OpenGL 3.3");
            RemoveUserData();
            return;
        }
        Game game(true, BvAppStateRace);
        game.Options().SetOn(BvOptions::Flag::Shadows, shadows);
        std::FILE* saved = stdout;
        stdout = std::fopen("/dev/null", "w");
        const std::unique_ptr<KeShader> shadowProgram = KeShader::MakeShadowMap();
        KeSurface screen(kSide, kSide);
        BvRenderTarget target;
        target.backBuffer = &screen;
        target.openGL = true;
        target.shadowProgram = shadowProgram.get();
        RacingEnvironment environment(game.Coordinator(), target);
        std::fclose(stdout);
        stdout = saved;
        environment.SetCameraZoom(0.0f);
        state.SetLabel(shadows ? "with the shadow pass" : "without the shadow pass");
        const int64_t draws = KeDrawStats::DrawCalls();
        const int64_t wholeScenes = environment.View3D().WholeSceneDraws();
        int64_t frame = 0;
        for (auto _ : state) {
            environment.SendPlayerTo(SweptColumn(frame++));
            const BvLevelPasses::RedrawFlags flags =
                BvLevelPasses::Draw(environment, BvAppStateRace, true, shadows, {});
            environment.UpdateAnimations();
            environment.SetPickPass(flags.mapChanged);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            environment.FinishScene(flags.mapChanged, flags.pickPass);
            glFinish();
        }
        const auto frames = static_cast<double>(std::max<int64_t>(frame, 1));
        state.counters["draws"] = static_cast<double>(KeDrawStats::DrawCalls() - draws) / frames;
        state.counters["whole_scenes"] =
            static_cast<double>(environment.View3D().WholeSceneDraws() - wholeScenes) / frames;
    }
    RemoveUserData();
}
BENCHMARK(RendererFrame3D)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
