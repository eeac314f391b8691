#include "Screen/KeRasteriserThreads.h"

#include "Platform/ProcessEnvironment.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>

namespace {
// Measured on the 640 x 640 race (bench/GameFrameBench.cpp, GameRaceFrame/0):
// on 15 processors, 8 threads kept 51 to 60 frames a second at 0.69 to 0.96
// times the CPU time of 15, and 1 or 2 threads lost half the frames or more;
// held to 8 processors, 4 threads lost a third of the frames that 8 drew, at
// the same CPU time.
constexpr int32_t kMostThreads = 8;
constexpr const char* kRendererPrefix = "llvmpipe";
} // namespace

void KeRasteriserThreads::Choose()
{
    if (!platform::EnvironmentValue(kVariable).empty() || SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return;
    }
    // One try: a display that does not answer is the screen's to report.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    const std::string renderer = ProbeRenderer();
    // Closes the display connection, and with it the driver that read no count.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (IsThreadedSoftwareRasteriser(renderer)) {
        platform::SetEnvironmentValue(kVariable, std::to_string(ThreadsFor(platform::UsableProcessors())));
    }
}

bool KeRasteriserThreads::IsThreadedSoftwareRasteriser(const std::string& renderer)
{
    return renderer.rfind(kRendererPrefix, 0) == 0;
}

int32_t KeRasteriserThreads::ThreadsFor(int32_t processors)
{
    return std::clamp(processors, 1, kMostThreads);
}

std::string KeRasteriserThreads::ProbeRenderer()
{
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return {};
    }
    std::string renderer;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        renderer = text != nullptr ? text : "";
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return renderer;
}
