#include "Screen/KeRasteriserThreads.h"

#include "Platform/ProcessEnvironment.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>

namespace {
// Measured on the 640 x 640 race (bench/GameFrameBench.cpp): with half the
// processors, and no more than eight, the frame rate stays at the cap while the
// CPU time of a frame falls; with fewer the frame rate drops.
constexpr int32_t kMostThreads = 8;
constexpr int32_t kFewestThreads = 2;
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
    return std::clamp((processors + 1) / 2, std::min(kFewestThreads, std::max(processors, 1)), kMostThreads);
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
