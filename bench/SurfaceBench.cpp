// Per-frame surface loops over the 640 x 640 back buffer.
#include "Screen/Surface/KeSurface.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kScreen = 640;
constexpr int32_t kTile = 64;
// This is 409,600. kTile divides kScreen evenly, so the 10 x 10 tiles of one blit pass cover each
// pixel exactly once.
constexpr double kScreenPixels = double{kScreen} * kScreen;

// The time per pixel, shown beside the time per call.
void CountPixels(benchmark::State& state, double pixelsPerCall)
{
    // The rate multiplies the pixels of one call by the iterations and divides by the time;
    // kInvert turns pixels per second into seconds per pixel.
    state.counters["per_pixel"] =
        benchmark::Counter(pixelsPerCall, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A frame with something on it: stripes of colour, translucent coverage and key.
void PaintFrame(KeSurface& s)
{
    for (int32_t i = 0; i < s.PixelCount(); ++i) {
        const uint32_t kinds[] = {0x00336699, KeSurface::KeyColor, 0x7F112233, 0x00FFFFFF};
        // Runs of seven pixels repeat every 28; a row of 640 leaves 24 over, so the stripes shift
        // by four pixels from row to row.
        s.SetPixel(i, kinds[(i / 7) % 4]);
    }
}

// A sprite of 64 x 64 with a transparent border around a filled middle.
KeSurface MakeTile()
{
    KeSurface tile(kTile, kTile);
    tile.Fill(KeSurface::KeyColor);
    // The middle is 48 x 48, so 2,304 of the 4,096 pixels are filled and the rest keep the key.
    tile.Rect(8, 8, kTile - 16, kTile - 16, 0x00C08040, true, false, 1.0f);
    return tile;
}

void KeyedBlitOfTilesOverTheScreen(benchmark::State& state)
{
    KeSurface screen(kScreen, kScreen);
    screen.Fill(0);
    const KeSurface tile = MakeTile();
    for (auto _ : state) {
        for (int32_t y = 0; y < kScreen; y += kTile) {
            for (int32_t x = 0; x < kScreen; x += kTile) {
                screen.Blit(tile, x, y, true, KeSurface::KeyColor, 1.0f, 1.0f, false);
            }
        }
        // Makes the compiler treat the pixels as read, so that it cannot drop the blits.
        benchmark::ClobberMemory();
    }
    CountPixels(state, kScreenPixels);
}
BENCHMARK(KeyedBlitOfTilesOverTheScreen);

// Draws the same tiles in the same order as KeyedBlitOfTilesOverTheScreen, so the two per_pixel
// figures compare BlitKeyed with Blit.
void BlitKeyedOfTilesOverTheScreen(benchmark::State& state)
{
    KeSurface screen(kScreen, kScreen);
    screen.Fill(0);
    const KeSurface tile = MakeTile();
    for (auto _ : state) {
        for (int32_t y = 0; y < kScreen; y += kTile) {
            for (int32_t x = 0; x < kScreen; x += kTile) {
                screen.BlitKeyed(tile, x, y, true, KeSurface::KeyColor);
            }
        }
        benchmark::ClobberMemory();
    }
    CountPixels(state, kScreenPixels);
}
BENCHMARK(BlitKeyedOfTilesOverTheScreen);

void MultiplyAllOfTheScreen(benchmark::State& state)
{
    KeSurface screen(kScreen, kScreen);
    PaintFrame(screen);
    for (auto _ : state) {
        // The frame is painted once, before the timing, so each pass scales what the pass before
        // it left.
        screen.MultiplyAll(0.999f);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kScreenPixels);
}
BENCHMARK(MultiplyAllOfTheScreen);

void ColourKeyPassOfTheScreen(benchmark::State& state)
{
    KeSurface screen(kScreen, kScreen);
    PaintFrame(screen);
    const bool zeroKey = state.range(0) != 0;
    for (auto _ : state) {
        // From the second pass on, the input is the previous pass's output, not the freshly
        // painted frame.
        screen.ApplyColorKey(KeSurface::KeyColor, zeroKey);
        benchmark::ClobberMemory();
    }
    CountPixels(state, kScreenPixels);
}
BENCHMARK(ColourKeyPassOfTheScreen)->ArgName("zeroKey")->Arg(0)->Arg(1);

} // namespace
