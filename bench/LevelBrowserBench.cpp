// Speed of the level browser: a step to the next level (RefreshPreviews) at
// most 2 ms in tours of 10 and of 100 levels; a browser frame of a 20 x 20
// level full of specials at most 1.5 ms; opening the browser (StartTourPlay)
// on a user folder of 10 tours of 100 levels at most 15 ms, a tour step there
// at most 3 ms:
//   build/bin/blinkvale_bench --benchmark_filter=LevelBrowser
// Runs in a user data folder of its own under the temporary folder.
#include "App/KeUtilities.h"
#include "BenchMenus.h"
#include "Core/BvScreenSize.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "QuietStdout.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/BvCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kSide = 640;

// Tours of 20 x 20 levels whose every other cell is a special or a block.
void WriteTours(int32_t tours, int32_t levels)
{
    std::vector<std::string> folders;
    for (int32_t t = 0; t < tours; ++t) {
        const std::string folder = "Tour" + std::to_string(t);
        folders.push_back(folder);
        fs::create_directories(GetUserDataPath() + "Maps/" + folder);
        BvTourFile tour;
        tour.entry.name = folder;
        tour.entry.tourId = std::to_string(100 + t);
        for (int32_t l = 0; l < levels; ++l) {
            BvLevelFile level;
            level.blockSize = 32;
            level.hasName = true;
            level.name = "Level " + std::to_string(l);
            level.levelId = std::to_string(1000 * t + l + 1);
            level.hasTourId = true;
            level.tourId = tour.entry.tourId;
            for (int32_t x = 0; x < 20; ++x) {
                for (int32_t y = 0; y < 20; ++y) {
                    level.grid.Set(x, y, (x + y) % 2 == 0 ? 246 + (x + 3 * y) % 10 : (x * y) % 6);
                }
            }
            const std::string file = "Level" + std::to_string(l) + ".map";
            tour.levels.push_back(file);
            WriteDataFile("Maps/" + folder + "/" + file, level.Lines(), true);
        }
        WriteDataFile("Maps/" + folder + "/tour.dat", tour.Lines(), false);
    }
    WriteDataFile("Maps/tours.dat", folders, false);
}

// The front end over tours of its own, in the level browser.
class Browser : public benchmenus::FrontEnd {
public:
    Browser(int32_t tours, int32_t levels)
    {
        // The browse arrows and the tour banner are laid out on the play area.
        ScreenWidth = kSide;
        ScreenHeight = kSide;
        WriteTours(tours, levels);
        Open();
        m_coordinator.ReplaceGameplay();
        Manager().StartTourPlay();
    }

    BvLevelBrowser& Screen() { return *Manager().LevelBrowser(); }
};

void LevelBrowserLevelStep(benchmark::State& state)
{
    QuietStdout quiet;
    Browser browser(1, static_cast<int32_t>(state.range(0)));
    BvLevelBrowser& screen = browser.Screen();
    for (auto _ : state) {
        screen.SetLevelIndex(1);
        screen.RefreshPreviews();
    }
}
BENCHMARK(LevelBrowserLevelStep)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void LevelBrowserFrame(benchmark::State& state)
{
    QuietStdout quiet;
    Browser browser(1, 3);
    for (auto _ : state) {
        browser.Manager().Run();
        benchmark::DoNotOptimize(browser.Surface().Pixels());
    }
}
BENCHMARK(LevelBrowserFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void LevelBrowserOpen(benchmark::State& state)
{
    QuietStdout quiet;
    Browser browser(10, 100);
    for (auto _ : state) {
        browser.Manager().StartTourPlay();
    }
}
BENCHMARK(LevelBrowserOpen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void LevelBrowserTourStep(benchmark::State& state)
{
    QuietStdout quiet;
    Browser browser(10, 100);
    BvLevelBrowser& screen = browser.Screen();
    for (auto _ : state) {
        screen.SetTourIndex(1);
        screen.SelectTour();
    }
}
BENCHMARK(LevelBrowserTourStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
