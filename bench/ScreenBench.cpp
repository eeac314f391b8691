// The cost of presenting one frame of the 640 x 640 back buffer, unchanged
// since the last present (changed:0) or changed on every row (changed:1), a
// third of its pixels keyed (opaque:0) or none, as a menu covers the screen
// (opaque:1). Needs
// a display: xvfb-run -a build/bin/blinkvale_bench --benchmark_filter=Present
// measures the OpenGL path; with MESA_GL_VERSION_OVERRIDE=3.0 set, the
// software path (the label names the path taken). The CPU column counts every
// thread of the process: the software OpenGL driver draws on threads of its own.
#include "Platform/MonotonicClock.h"
#include "Screen/KeScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void PresentOfTheBackBuffer(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display");
        return;
    }
    std::filesystem::current_path(BLINKVALE_DATA_DIR);
    KeScreen screen(640, 640, {.centred = true});
    state.SetLabel(screen.IsOpenGLEnabled() ? "OpenGL path" : "software path");
    for (int32_t i = 0; i < screen.PixelCount(); ++i) {
        screen.SetPixel(i, i % 3 == 0 && state.range(1) == 0 ? KeSurface::KeyColor : 0x00336699u);
    }
    // A clock a frame ahead each time keeps the 60-per-second cap from sleeping.
    platform::SetManualClock(true, 1000000);
    const bool changed = state.range(0) != 0;
    uint32_t shade = 0;
    for (auto _ : state) {
        if (changed) {
            shade = (shade + 1) & 0xFFu;
            for (int32_t y = 0; y < screen.Height(); ++y) {
                screen.SetPixel(y * screen.Width() + y, 0x00330000u | shade);
            }
        }
        platform::AdvanceManualClock(17);
        screen.PrepareFrame();
        screen.Present(0.017f);
    }
    platform::SetManualClock(false);
}
BENCHMARK(PresentOfTheBackBuffer)
    ->ArgNames({"changed", "opaque"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
