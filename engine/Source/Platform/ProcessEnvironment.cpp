/*
 * Answers questions about the process's surroundings and sets up its output and signal handling.
 * PrepareProcess belongs first on the main thread, because whichever thread asks first is recorded
 * as the main one.
 */
#include "Platform/ProcessEnvironment.h"

#include "Platform/CrashStack.h"
#include "Platform/QuitSignals.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {
std::thread::id MainThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
} // namespace

bool IsHeadless()
{
    if (EnvironmentValue("BLINKVALE_HEADLESS") == "1") {
        return true;
    }
    const std::string ci = EnvironmentValue("CI");
    return !ci.empty() && ci != "0" && ci != "false";
}

bool IsMainThread()
{
    return std::this_thread::get_id() == MainThreadId();
}

bool StdinIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

void PrepareProcess()
{
    // Has to come before any output on stdout; a pipe would otherwise be buffered in blocks.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    (void)MainThreadId();
    InstallQuitSignalHandlers();
    InstallCrashStackHandlers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

} // namespace platform
