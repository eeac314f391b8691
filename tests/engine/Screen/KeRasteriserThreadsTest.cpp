/*
 * Checks how many drawing threads the software rasteriser is given, first as plain rules and then
 * with the real driver. The rules are the recognition of the renderer string and the count per
 * processor. The last test sets the environment variable, opens a window so that the driver reads
 * it, and counts the threads that appear. It changes the environment of the whole process, so it
 * puts the player's value back at the end.
 */
#include "Screen/KeRasteriserThreads.h"

#include "Platform/ProcessEnvironment.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(KeRasteriserThreadsTest, OnlyTheThreadedSoftwareRasteriserIsToldItsThreads)
{
    const struct {
        const char* renderer;
        bool threaded;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeRasteriserThreads::IsThreadedSoftwareRasteriser(c.renderer), c.threaded) << c.renderer;
    }
}

TEST(KeRasteriserThreadsTest, OnePerProcessorAtMostEight)
{
    // Zero processors still gives one thread, and 15 or 64 are cut to 8.
    const struct {
        int32_t processors;
        int32_t threads;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {15, 8}, {64, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(KeRasteriserThreads::ThreadsFor(c.processors), c.threads) << c.processors;
    }
}

// The drawing threads the driver started for a hidden window's context, and
// its renderer string.
struct DriverThreads {
    std::string renderer;
    int32_t threads = 0;
};

// Opens and closes video completely, so the environment can be changed between two calls. On
// failure it returns an empty renderer and no threads.
DriverThreads StartTheDriver()
{
    DriverThreads found;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return found;
    }
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr) {
        // glGetString is among the basic entry points the GL library exports itself, so glewInit
        // is not needed here.
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        found.renderer = renderer != nullptr ? renderer : "";
        // Linux lists each thread of the process as a folder here, with its name in comm. This is
        // read before the context is deleted, while the driver's threads still run.
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            // rfind with position 0 matches at the start of the name only, so it works as a prefix
            // test.
            found.threads += name.rfind("llvmpipe-", 0) == 0 ? 1 : 0;
        }
        SDL_GL_DeleteContext(context);
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}

// The count is read when the driver starts: chosen before the first window,
// it is the count the driver draws with; one the player set stays.
TEST(KeRasteriserThreadsTest, TheDriverStartsWithTheChosenCountUnlessThePlayerSetOne)
{
    if (std::getenv("DISPLAY") == nullptr || SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "needs a display that this process has not opened yet";
    }
    const std::string players = platform::EnvironmentValue(KeRasteriserThreads::kVariable);
    // Removed so that Choose sees no player's value and has to pick one itself.
    unsetenv(KeRasteriserThreads::kVariable);
    KeRasteriserThreads::Choose();
    const std::string chosen = platform::EnvironmentValue(KeRasteriserThreads::kVariable);
    const DriverThreads driver = StartTheDriver();
    // With another driver, or when none could be started, the variable must have stayed unset.
    if (!KeRasteriserThreads::IsThreadedSoftwareRasteriser(driver.renderer)) {
        EXPECT_EQ(chosen, "") << driver.renderer;
    } else {
        const int32_t expected = KeRasteriserThreads::ThreadsFor(platform::UsableProcessors());
        EXPECT_EQ(chosen, std::to_string(expected));
        EXPECT_EQ(driver.threads, expected);

        platform::SetEnvironmentValue(KeRasteriserThreads::kVariable, "3");
        KeRasteriserThreads::Choose();
        EXPECT_EQ(platform::EnvironmentValue(KeRasteriserThreads::kVariable), "3");
        // A second start has to pick up the 3, which also shows that Choose left the set value
        // alone.
        EXPECT_EQ(StartTheDriver().threads, 3);
    }
    // An empty value counts as not set. The checks above use EXPECT, because a failed ASSERT would
    // return before this restore.
    if (players.empty()) {
        unsetenv(KeRasteriserThreads::kVariable);
    } else {
        platform::SetEnvironmentValue(KeRasteriserThreads::kVariable, players);
    }
}

} // namespace
