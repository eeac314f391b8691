// Speed of the level browser: a step to the next level (RefreshPreviews) at
// most 2 ms in tours of 10 and of 100 levels; a browser frame of a 20 x 20
// level full of specials at most 1.5 ms; opening the browser (StartTourPlay)
// on a user folder of 10 tours of 100 levels at most 15 ms, a tour step there
// at most 3 ms:
//   build/bin/blinkvale_bench --benchmark_filter=LevelBrowser
// Runs in a user data folder of its own under the temporary folder.
#include "App/KeUtilities.h"
#include "BenchCoordinator.h"
#include "Core/BvAppState.h"
#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvScreenSize.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeInput.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "QuietStdout.h"
#include "Screen/Surface/KeSurface.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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

// The front end on a bare coordinator over tours of its own, drawing on a plain surface.
class Browser : public benchmenus::BareCoordinator {
public:
    Browser(int32_t tours, int32_t levels)
    {
        // The browse arrows and the tour banner are laid out on the play area.
        ScreenWidth = kSide;
        ScreenHeight = kSide;
        m_coordinator.SetInputActionsForTests(&m_actions);
        m_options.Set("UI", "1");
        m_app.SetAppState(BvAppStateMenus);
        m_app.SetFrameTime(0.0f);
        WriteTours(tours, levels);
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_container = std::make_unique<BvUiContainer>(BvMenuDevices{&m_screen, &m_input, nullptr, nullptr});
        m_coordinator.SetUiContainerForTests(m_container.get());
        m_coordinator.ReplaceGameplay();
        Manager().StartTourPlay();
    }

    ~Browser()
    {
        m_container->DeleteMembers();
        m_container.reset();
        m_environment.reset();
    }

    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    BvMenuManager& Manager() { return *m_container->MenuManager(); }
    BvLevelBrowser& Screen() { return *Manager().LevelBrowser(); }
    KeSurface& Surface() { return m_screen; }

private:
    KeInput m_input{nullptr};
    BvInputActions m_actions{&m_input};
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvUiContainer> m_container;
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
