// Speed of the menus: one main-menu frame (the tile pattern, the pile of 380
// settled blocks, 20 blocks in flight, the logo and the eight buttons) at most
// 1 ms, the background alone at most 0.3 ms, one frame of the login or the
// registration screen (darkening, texts, form, buttons) at most 0.6 ms, and
// one highscores frame after a race with the name entry open (ten rows of
// pulsing cells, the box, the buttons, the input) at most 1 ms, and one frame
// of the options, the character select screen or the tour editor (darkening,
// banner and arrows, form, labels, buttons) at most 1 ms:
//   build/bin/blinkvale_bench --benchmark_filter=Menu
// The blocks in flight hang in full view (a frame time of 0 keeps the scene
// the same from one iteration to the next; moving them is a multiplication
// each). Runs in a user data folder of its own under the temporary folder.
#include "BenchMenus.h"
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvScreenSize.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvCharacterSelectScreen.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvOptionsScreen.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvRegisterScreen.h"
#include "Screen/Surface/KeImage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
using benchmenus::kSide;
using benchmenus::Menus;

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
        highscores.Run();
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

void MenuOptionsScreenFrame(benchmark::State& state)
{
    Menus menus;
    BvOptionsScreen options(&menus.Manager(), menus.Devices());
    for (auto _ : state) {
        options.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
}
BENCHMARK(MenuOptionsScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The shipped row of one character.
void MenuCharacterSelectFrame(benchmark::State& state)
{
    Menus menus;
    auto picture = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Characters/Default.png");
    PlayerImageTable[64].push_back(picture.get());
    BvCharacterSelectScreen characters(&menus.Manager(), menus.Devices());
    characters.Init();
    for (auto _ : state) {
        characters.Run();
        benchmark::DoNotOptimize(menus.Screen().Pixels());
    }
    PlayerImageTable[64].clear();
}
BENCHMARK(MenuCharacterSelectFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
