// Rasterising text: menus re-render their texts on change, labels every frame.
#include "Text/KeText.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kTwentyCharacters = "Level 12: Best 01:23";

void RenderTwentyCharactersAtSizeThree(benchmark::State& state)
{
    const auto weight = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Constructing the text inside the loop makes every iteration pay for the whole rendering;
        // handing over the pixels keeps the result from being optimised away.
        KeText text(0x00FFFFFF, {.size = 3, .weight = weight, .mixedCase = true}, kTwentyCharacters);
        benchmark::DoNotOptimize(text.Pixels());
    }
}
BENCHMARK(RenderTwentyCharactersAtSizeThree)->ArgName("weight")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void DrawTwentyCharacterLabel(benchmark::State& state)
{
    KeSurface screen(640, 640);
    screen.Fill(0);
    for (auto _ : state) {
        // With centreX, 320 is the middle of the 640-pixel screen. Each pass draws over the last
        // without clearing, so the fill stays out of the timing.
        screen.DrawText(0x00FFFFFF, 320, 10, {.size = 3, .centreX = true}, kTwentyCharacters);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawTwentyCharacterLabel)->Unit(benchmark::kMicrosecond);

} // namespace
