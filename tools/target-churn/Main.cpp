// The 3D race's pattern of framebuffer switches, repeated as fast as the
// driver lets it, to see in minutes what an idle race shows in hours: see
// tools/README.md. Runs in the build's data folder (for the shaders) on the
// display named by DISPLAY; ends with status 0 after --seconds or --frames, or
// on SIGTERM.
#include "ChurnFrame.h"
#include "ChurnOptions.h"
#include "Platform/DataFolder.h"
#include "Platform/QuitSignals.h"
#include "RetryCycle.h"
#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KeScreen.h"

#include <GL/glew.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {
constexpr int32_t kScreenSide = 640;

// The steady clock never steps back or jumps when the system time is set, so run limits and
// progress times hold over long runs.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A null cycle means that no retry cycle runs, and the thread count is then printed as 0. The
// flush gets each line out at once even when stdout is a pipe or a file, so an abrupt end of the
// process loses none.
void Report(const char* what, double seconds, const churn::ChurnFrame& frame, const churn::RetryCycle* cycle)
{
    std::printf("%s: %.0f s, %lld frames, %lld switches, %lld threads made\n", what, seconds,
                static_cast<long long>(frame.Frames()), static_cast<long long>(frame.Switches()),
                static_cast<long long>(cycle != nullptr ? cycle->ThreadsMade() : 0));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const std::optional<churn::ChurnOptions> options = churn::ParseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    platform::EnterDataFolder();
    platform::InstallQuitSignalHandlers();
    // The screen comes before the glGetString calls below, which need a current OpenGL context.
    KeScreen screen(kScreenSide, kScreenSide, {.requireOpenGL = true});
    std::printf("renderer: %s; %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // An empty mode leaves the table's choice in place. Otherwise each flag is set outright:
    // "wait" gives 1, 0, 0 in the line printed below, "keep" gives 0, 1, 0, "on" gives 1, 1, 1 and
    // "off" matches no test, so gives 0, 0, 0.
    if (!options->workaround.empty()) {
        const std::string& mode = options->workaround;
        const bool all = mode == "on";
        KeDriverWorkarounds::SetCurrent({.waitBeforeTargetSwitch = all || mode == "wait",
                                         .keepRecentFences = all || mode == "keep",
                                         .oneShadowPart = all,
                                         .driver = "any driver (forced)"});
    }
    const KeDriverWorkarounds& chosen = KeDriverWorkarounds::Current();
    std::printf("driver workarounds: wait %d, keep fences %d, one shadow part %d\n", chosen.waitBeforeTargetSwitch,
                chosen.keepRecentFences, chosen.oneShadowPart);
    churn::ChurnFrame frame(screen, *options);
    std::unique_ptr<churn::RetryCycle> cycle;
    if (options->retryCycle) {
        cycle = std::make_unique<churn::RetryCycle>();
    }
    const auto start = std::chrono::steady_clock::now();
    double nextReport = options->reportSeconds;
    // The limits are tested between frames, so a frame once begun is finished and a run can pass
    // its seconds by part of a frame. With both limits given, the first one reached ends the run.
    while (!platform::QuitSignalReceived() && (options->seconds <= 0.0 || SecondsSince(start) < options->seconds) &&
           (options->frames <= 0 || frame.Frames() < options->frames)) {
        SDL_PumpEvents();
        frame.Run();
        if (SecondsSince(start) >= nextReport) {
            Report("running", SecondsSince(start), frame, cycle.get());
            // Steps from the time the line was due, not from now, so lateness does not add up:
            // with 10 s between lines, one printed at 10.4 s is followed by one due at 20 s.
            nextReport += options->reportSeconds;
        }
    }
    // Destroying the cycle stops and joins its thread, so no pool is still at work while the
    // picture is written.
    cycle.reset();
    Report("done", SecondsSince(start), frame, nullptr);
    if (!options->picture.empty() && !frame.WriteScene(options->picture)) {
        std::fprintf(stderr, "could not write %s\n", options->picture.c_str());
        return 1;
    }
    return 0;
}
