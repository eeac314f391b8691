// Speed of the level editor's frame over a drawn 2D map on the software
// surface, with the palette open (its entry named in the information box):
// at most 1.0 ms with the options list open (a row under the mouse), at most
// 0.4 ms with it closed. Each iteration draws the map pass first, as the
// coordinator does, and the editor's frame over it:
//   build/bin/blinkvale_bench --benchmark_filter=LevelEditor
#include "BenchCoordinator.h"
#include "Core/BvAppState.h"
#include "Core/BvInputActions.h"
#include "Core/BvScreenSize.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeInput.h"
#include "QuietStdout.h"
#include "Screen/Surface/KeSurface.h"
#include "Top/BvCoordinator.h"
#include "Top/BvLevelPasses.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
constexpr int32_t kSide = 640;

// A bare coordinator on the shipped first level, in BvAppStateLevelEditor,
// with an editor on a plain surface; the shipped maps are copied into the
// coordinator's user folder.
class EditorWorld : public benchmenus::BareCoordinator {
public:
    EditorWorld()
    {
        ScreenWidth = kSide;
        ScreenHeight = kSide;
        m_coordinator.SetInputActionsForTests(&m_actions);
        m_app.SetAppState(BvAppStateLevelEditor);
        m_app.SetFrameTime(1.0f / 60.0f);
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        m_environment = std::make_unique<OvEnvironmentManager>(m_coordinator, target);
        m_coordinator.SetEnvironmentForTests(m_environment.get());
        m_editor = std::make_unique<BvLevelEditor>(m_coordinator, BvMenuDevices{&m_screen, &m_input, nullptr, nullptr});
        m_coordinator.SetEditorForTests(m_editor.get());
        // A row of the options list under the mouse, away from the palette.
        m_input.SetMousePosition(300, 135);
        m_input.UpdateKeys(m_keys);
    }

    ~EditorWorld()
    {
        m_coordinator.SetEditorForTests(nullptr);
        m_editor.reset();
        m_coordinator.SetEnvironmentForTests(nullptr);
        m_environment.reset();
    }

    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    void Frame()
    {
        m_input.EndFrame();
        m_input.UpdateKeys(m_keys);
        const BvLevelPasses::RedrawFlags flags = BvLevelPasses::Draw(*m_environment, BvAppStateLevelEditor, false,
                                                                     false, [this] { m_editor->DrawMapOverlay(); });
        m_environment->UpdateAnimations();
        m_editor->Frame();
        m_environment->SetPickPass(flags.mapChanged);
    }

    BvLevelEditor& Editor() { return *m_editor; }
    KeSurface& Surface() { return m_screen; }

private:
    KeInput m_input{nullptr};
    uint8_t m_keys[KeInput::KeyCount] = {};
    BvInputActions m_actions{&m_input};
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    std::unique_ptr<BvLevelEditor> m_editor;
};

void LevelEditorFrame(benchmark::State& state)
{
    QuietStdout quiet;
    EditorWorld world;
    BvLevelEditor& editor = world.Editor();
    editor.paletteToggled = true;
    editor.paletteColumn = 1;
    editor.paletteRow = 3;
    const bool listOpen = state.range(0) != 0;
    for (int32_t i = 0; i < 20; ++i) {
        editor.optionsOpen = listOpen;
        world.Frame();
    }
    for (auto _ : state) {
        editor.optionsOpen = listOpen;
        world.Frame();
        benchmark::DoNotOptimize(world.Surface().Pixels());
    }
    state.counters["palette_open"] = editor.paletteOpen ? 1 : 0;
}
BENCHMARK(LevelEditorFrame)->ArgName("options")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
