// Speed of a race frame on a full 20 x 20 level with the player, a replaying
// ghost, 20 cows and the HUD. In 2D: the whole frame at most 1.0 ms (the
// level alone takes about 0.29 ms), the race's own Draw and Update at most
// 0.3 ms, a frame of the death screen at most 1.0 ms. In 3D at 640 x 640,
// the racer running to and fro so that the camera follows it and every frame
// draws the whole scene again (the counters give the draw calls of a frame,
// the share of frames that drew the whole scene, and whether the racer
// lived through it): within 1.25 times the renderer's frame of a level
// (RendererFrame3D), with and without the shadow pass; it needs a display:
//   xvfb-run -a build/bin/blinkvale_bench --benchmark_filter=RaceScreen
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Environment/BvSpriteSheet.h"
#include "Gameplay/BvInputRecording.h"
#include "GlBenchContext.h"
#include "QuietStdout.h"
#include "RaceBenchSupport.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"
#include "Top/BvLevelPasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
using benchrace::Race;

// The character and cow pictures of sizes 32 and 64, as the coordinator loads them.
class Characters {
public:
    explicit Characters(bool textures)
    {
        std::filesystem::current_path(BLINKVALE_DATA_DIR);
        for (const auto& [size, path] :
             {std::pair{64, "Assets/Characters/Default.png"}, std::pair{32, "Assets/Characters/Default_32.png"}}) {
            auto* image = new KeImage(nullptr, 0, 0, nullptr, path);
            PlayerImageTable[size].push_back(image);
            if (textures) {
                PlayerTextureTable[size].push_back(new KeTexture(image, KeTextureFilter::NearestMipmapNearest));
            }
            m_sheets.push_back(
                std::make_unique<BvSpriteSheet>("Assets/Characters/Cow/Cow_" + std::to_string(size) + ".png", size));
            EnemyImageTable[size].push_back(m_sheets.back()->TakeTile(0, 0));
            if (textures) {
                EnemyTextureTable[size].push_back(
                    new KeTexture(EnemyImageTable[size].back(), KeTextureFilter::NearestMipmapNearest));
            }
        }
    }
    ~Characters()
    {
        for (BvTextureTable* table : {&PlayerTextureTable, &EnemyTextureTable}) {
            for (auto& [size, textures] : *table) {
                for (KeTexture* texture : textures) {
                    delete texture;
                }
            }
            table->clear();
        }
        for (BvImageTable* table : {&PlayerImageTable, &EnemyImageTable}) {
            for (auto& [size, images] : *table) {
                for (KeImage* image : images) {
                    delete image;
                }
            }
            table->clear();
        }
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

private:
    std::vector<std::unique_ptr<BvSpriteSheet>> m_sheets;
};

// A best run that runs right and jumps every half second, for the ghost.
void GiveTheGhostARun(OvGameplayManager& race)
{
    BvInputRecording run;
    run.Record(0, BvInputRecording::RightPressed);
    for (int64_t t = 500; t < 600000; t += 500) {
        run.Record(t, BvInputRecording::JumpPressed);
        run.Record(t + 100, BvInputRecording::JumpReleased);
    }
    race.SetScoreData({}, run, run.ToLine());
}

// Arg 0: the whole frame (level, actors, race screen); 1: the race's Draw and Update alone.
void RaceScreenFrame2D(benchmark::State& state)
{
    const Characters characters(false);
    Race race(true);
    race.Options().SetOn(BvOptions::Flag::ShowHud, true);
    OvGameplayManager& manager = race.Manager();
    manager.ApplySkin(true, 0);
    manager.ApplySkin(false, 0);
    GiveTheGhostARun(manager);
    const bool whole = state.range(0) == 0;
    for (auto _ : state) {
        platform::AdvanceManualClock(17);
        if (whole) {
            race.Map().RenderMap();
        }
        manager.Draw();
        if (whole) {
            race.Map().DrawDecorations2D();
            race.Map().UpdateAnimations();
        }
        manager.Update(race.FrameTime());
        if (whole) {
            race.Screen().ApplyColorKey(KeSurface::KeyColor, false);
        }
        benchmark::DoNotOptimize(race.Screen().Pixels());
    }
    state.SetLabel(whole ? "whole frame" : "race Draw and Update");
    state.counters["cows"] = static_cast<double>(race.Cows());
}
BENCHMARK(RaceScreenFrame2D)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void RaceScreenDeathFrame2D(benchmark::State& state)
{
    const Characters characters(false);
    Race race(true);
    OvGameplayManager& manager = race.Manager();
    manager.ApplySkin(true, 0);
    manager.ApplySkin(false, 0);
    GiveTheGhostARun(manager);
    manager.LivePlayer()->Kill();
    for (auto _ : state) {
        platform::AdvanceManualClock(17);
        race.Map().RenderMap();
        manager.Draw();
        race.Map().DrawDecorations2D();
        race.Map().UpdateAnimations();
        manager.Update(race.FrameTime());
        race.Screen().ApplyColorKey(KeSurface::KeyColor, false);
        benchmark::DoNotOptimize(race.Screen().Pixels());
    }
}
BENCHMARK(RaceScreenDeathFrame2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The racer runs one way for a turn of frames, then back, jumping now and
// then, between the walls of its floor: the camera follows it every frame.
void DriveTheRacer(OvGameplayManager& race, int64_t frame)
{
    constexpr int64_t kTurnFrames = 30;
    constexpr int64_t kJumpFrames = 25;
    const bool right = (frame / kTurnFrames) % 2 == 0;
    race.LivePlayer()->SetInputs({.jump = frame % kJumpFrames == 0, .left = !right, .right = right});
}

// Arg: 1 with the shadow pass, 0 without.
void RaceScreenFrame3D(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    const bool shadows = state.range(0) != 0;
    benchgl::GlContext context;
    if (!context.Ready()) {
        state.SkipWithError("needs OpenGL 3.3");
        return;
    }
    std::unique_ptr<KeShader> shadowProgram;
    std::unique_ptr<Race> race;
    const Characters characters(true);
    {
        const QuietStdout quiet;
        shadowProgram = KeShader::MakeShadowMap();
        race = std::make_unique<Race>(true, shadowProgram.get());
    }
    race->Options().SetOn(BvOptions::Flag::Shadows, shadows);
    race->Options().SetOn(BvOptions::Flag::ShowHud, true);
    OvGameplayManager& manager = race->Manager();
    manager.ApplySkin(true, 0);
    manager.ApplySkin(false, 0);
    GiveTheGhostARun(manager);
    OvEnvironmentManager& map = race->Map();
    map.SetCameraZoom(0.0f);
    state.SetLabel(shadows ? "with the shadow pass" : "without the shadow pass");
    const int64_t draws = KeDrawStats::DrawCalls();
    const int64_t wholeScenes = map.View3D().WholeSceneDraws();
    int64_t frame = 0;
    for (auto _ : state) {
        platform::AdvanceManualClock(17);
        DriveTheRacer(manager, frame++);
        const BvLevelPasses::RedrawFlags flags =
            BvLevelPasses::Draw(map, BvAppStateRace, true, shadows, [&manager] { manager.Draw(); });
        map.UpdateAnimations();
        manager.Update(race->FrameTime());
        map.SetPickPass(flags.mapChanged);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        map.FinishScene(flags.mapChanged, flags.pickPass);
        glFinish();
    }
    const auto frames = static_cast<double>(std::max<int64_t>(frame, 1));
    state.counters["draws"] = static_cast<double>(KeDrawStats::DrawCalls() - draws) / frames;
    state.counters["whole_scenes"] = static_cast<double>(map.View3D().WholeSceneDraws() - wholeScenes) / frames;
    state.counters["player_alive"] = manager.LivePlayer()->IsAlive() ? 1.0 : 0.0;
    race.reset();
}
BENCHMARK(RaceScreenFrame3D)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
