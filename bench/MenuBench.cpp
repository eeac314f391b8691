// Speed of the menus: one main-menu frame (the tile pattern, the pile of 380
// settled blocks, 20 blocks in flight, the logo and the eight buttons) at most
// 1 ms, the background alone at most 0.3 ms, one frame of the login or the
// registration screen (darkening, texts, form, buttons) at most 0.6 ms, and
// one highscores frame after a race with the name entry open (ten rows of
// pulsing cells, the box, the buttons, the input) at most 1 ms, and one frame
// of the tour editor (darkening, banner and arrows, form, labels, buttons) at
// most 1 ms:
//   build/bin/blinkvale_bench --benchmark_filter=Menu
// The blocks in flight hang in full view (a frame time of 0 keeps the scene
// the same from one iteration to the next; moving them is a multiplication
// each). Runs in a user data folder of its own under the temporary folder.
#include "Core/BvAppState.h"
#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenSize.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaApp.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvRegisterScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kSide = 640;

// The front end on a bare coordinator, drawing on a plain surface.
class Menus {
public:
    Menus() : m_base(fs::temp_directory_path() / ("blinkvale-bench-" + std::to_string(std::random_device{}())))
    {
        setenv("XDG_DATA_HOME", m_base.c_str(), 1);
        fs::current_path(BLINKVALE_DATA_DIR);
        m_coordinator.SetTranslationsForTests(&m_translations);
        m_coordinator.SetOptionsForTests(&m_options);
        m_coordinator.SetInputActionsForTests(&m_actions);
        m_options.Set("3DGraphics", "0");
        m_options.Set("UI", "1");
        m_options.Set("AnimatedMenuBackground", "1");
        m_app.SetAppState(BvAppStateMenus);
        m_app.SetFrameTime(0.0f);
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_container = std::make_unique<BvUiContainer>(BvMenuDevices{&m_screen, &m_input, nullptr, nullptr});
        m_coordinator.SetUiContainerForTests(m_container.get());
        // Rows 1 to 19 full, and one block in flight over each column.
        BvMenuBackground& background = Manager().Background();
        for (int32_t column = 0; column < BvMenuBackground::kCells; ++column) {
            for (int32_t row = 1; row < BvMenuBackground::kCells; ++row) {
                background.PlaceSettled(column, row, (column + row) % 5);
            }
            background.Drop(column, 0.0f, column % 5);
        }
    }

    ~Menus()
    {
        m_container->DeleteMembers();
        m_container.reset();
        m_environment.reset();
        std::error_code ignored;
        fs::remove_all(m_base, ignored);
    }

    Menus(const Menus&) = delete;
    Menus& operator=(const Menus&) = delete;

    BvMenuManager& Manager() { return *m_container->MenuManager(); }
    BvHighscoresManager& Highscores() { return *m_container->Highscores(); }
    KaApp& App() { return m_app; }
    KeSurface& Screen() { return m_screen; }
    BvMenuDevices Devices() { return {&m_screen, &m_input, nullptr, nullptr}; }

private:
    fs::path m_base;
    KaApp m_app;
    BvOptions m_options;
    BvTranslationTable m_translations{"Lang", "English.lang"};
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
    KeInput m_input{nullptr};
    BvInputActions m_actions{&m_input};
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvUiContainer> m_container;
};

void MenuMainMenuFrame(benchmark::State& state)
{
    Menus menus;
    for (auto _ : state) {
        menus.Manager().Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuMainMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void MenuBackgroundStep(benchmark::State& state)
{
    Menus menus;
    BvMenuBackground& background = menus.Manager().Background();
    for (auto _ : state) {
        background.DrawPattern(menus.Screen());
        background.Step(menus.Screen(), 0.0f, false);
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuBackgroundStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void MenuHighscoresNameEntryFrame(benchmark::State& state)
{
    Menus menus;
    menus.App().SetAppState(BvAppStateResults);
    std::vector<BvScoreEntry> table;
    table.reserve(10);
    for (int32_t i = 0; i < 10; ++i) {
        table.emplace_back("Player " + std::to_string(i), std::to_string(9000 + 700 * i));
    }
    BvHighscoresManager& highscores = menus.Highscores();
    highscores.FillTable(table, 1, 8500);
    highscores.OpenNameEntry(1);
    for (auto _ : state) {
        highscores.Update();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuHighscoresNameEntryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The screen's own frame over what the background left, on the first shipped tour.
void MenuTourEditorFrame(benchmark::State& state)
{
    Menus menus;
    // The banner and its arrows stand by the screen size the start-up records.
    ScreenWidth = kSide;
    ScreenHeight = kSide;
    BvTourEditor& editor = *menus.Manager().TourEditor();
    editor.RefreshWidgets();
    for (auto _ : state) {
        editor.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuTourEditorFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The screen's own frame over what the background left; the fields hold text.
void MenuLoginScreenFrame(benchmark::State& state)
{
    Menus menus;
    BvLoginScreen login(&menus.Manager(), menus.Devices());
    login.UserNameField().SetText("longestusername19ch");
    login.PasswordField().SetText("password");
    for (auto _ : state) {
        login.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuLoginScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void MenuRegisterScreenFrame(benchmark::State& state)
{
    Menus menus;
    BvRegisterScreen registration(&menus.Manager(), menus.Devices());
    registration.UserNameField().SetText("longestusername19ch");
    registration.PasswordField().SetText("password");
    registration.EmailField().SetText("someone@example.org");
    registration.OnRegisterResponse("NAME_EXISTS");
    for (auto _ : state) {
        registration.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuRegisterScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
