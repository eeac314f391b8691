// Speed of the map store: generating a random level (at most 50 us),
// initialising a user data folder of 10 tours with 100 levels each (at most
// 200 ms), and a start with 1,000 and 10,000 tours of one level each (it grows
// in proportion to the tours). Runs in a user data folder of its own under the
// temporary folder.
#include "App/KeRandom.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "QuietStdout.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kTours = 10;
constexpr int kLevelsPerTour = 100;

void WriteFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::string LevelGrid()
{
    std::string grid;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            grid += std::to_string(y == 9 ? 1 : 0) + ",";
        }
        grid += "\n";
    }
    return grid;
}

// A user data folder of its own with tours of levels, already named as
// initialisation names them, and a Downloads tour.
fs::path PrepareUserData(int tours, int levelsPerTour)
{
    const fs::path base = fs::temp_directory_path() / ("blinkvale-bench-" + std::to_string(std::random_device{}()));
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    const fs::path maps = base / "Blinkvale" / "Maps";
    std::vector<std::string> folders;
    for (int t = 0; t < tours; ++t) {
        const std::string folder = "Tour" + std::to_string(t);
        const std::string id = std::to_string(t + 10);
        folders.push_back(folder);
        std::string levels;
        for (int l = 0; l < levelsPerTour; ++l) {
            const std::string name = "Level" + std::to_string(l);
            levels += (levels.empty() ? "" : ",") + name + ".map";
            WriteFile(maps / folder / (name + ".map"),
                      FormatDataLines({"i64", "n" + name, "u1", "l0", "e1", "t" + id}, true) + LevelGrid());
            WriteFile(maps / folder / (name + ".dat"), "scores");
        }
        WriteFile(maps / folder / "tour.dat",
                  FormatDataLines({"o0", "n" + folder, "l0", "e1", "a1", "u" + id, levels}, false));
    }
    WriteFile(maps / "tours.dat", FormatDataLines(folders, false));
    fs::create_directories(maps / "Downloads");
    WriteFile(maps / "Downloads" / "tour.dat", FormatDataLines({"o1", "nDOWNLOADS", "u1", ""}, false));
    return base;
}

void BM_GenerateLevel(benchmark::State& state)
{
    BvCoreEnvironmentManager store;
    store.SetBlockSize(static_cast<int32_t>(state.range(0)));
    KeSeedRandom(1);
    const QuietStdout quiet;
    for (auto _ : state) {
        store.GenerateLevel();
        benchmark::DoNotOptimize(store.GetCell(0, 0));
    }
}
BENCHMARK(BM_GenerateLevel)->Arg(64)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_InitializeTenToursOfHundredLevels(benchmark::State& state)
{
    const fs::path base = PrepareUserData(kTours, kLevelsPerTour);
    BvCoreEnvironmentManager store;
    store.SetDefaultNames("New Level", "New Tour");
    store.Initialize();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Initialize());
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}
BENCHMARK(BM_InitializeTenToursOfHundredLevels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What the start spends on the map store: a fresh store's initialisation.
void BM_StartWithManyTours(benchmark::State& state)
{
    const fs::path base = PrepareUserData(static_cast<int>(state.range(0)), 1);
    const QuietStdout quiet;
    for (auto _ : state) {
        BvCoreEnvironmentManager store;
        store.SetDefaultNames("New Level", "New Tour");
        benchmark::DoNotOptimize(store.Initialize());
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}
BENCHMARK(BM_StartWithManyTours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
