// The floor of a 3D frame at the game's sizes (FrameFloor.h): one full-screen
// layer (layers:1) and two (layers:2) into a 640 x 640 target of 4 samples a
// pixel, each fragment with one texture fetch and four shadow-map
// comparisons, resolved and presented, under the machine's OpenGL with the
// driver's threads as the game sets them. No figure to meet: the game's 3D
// frame is measured against it (GameFrameBench.cpp). Needs a display:
//   xvfb-run -a build/bin/blinkvale_bench --benchmark_filter=FrameFloor
#include "FrameFloor.h"
#include "Screen/KeScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {
constexpr int32_t kFramesPerIteration = 10;

void FrameFloor(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    if (!KeScreen::StartVideoSubsystem()) {
        state.SkipWithError("no display answered");
        return;
    }
    {
        benchfloor::FrameFloor floor;
        if (!floor.Ready()) {
            state.SkipWithError("needs OpenGL 3.3");
        } else {
            const auto layers = static_cast<int32_t>(state.range(0));
            double seconds = 0.0;
            for (auto _ : state) {
                seconds += floor.Measure(layers, kFramesPerIteration);
            }
            state.counters["cpu_ms"] = seconds * 1000.0 / static_cast<double>(state.iterations() * kFramesPerIteration);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(FrameFloor)
    ->ArgName("layers")
    ->Arg(1)
    ->Arg(2)
    ->Iterations(8)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
