#include "Platform/ProcessEnvironment.h"

#include "Platform/QuitSignals.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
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

void SetEnvironmentValue(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
}

int32_t UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        return std::max(CPU_COUNT(&set), 1);
    }
    return std::max(static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN)), 1);
}

void PrepareProcess()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    (void)MainThreadId();
    InstallQuitSignalHandlers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

} // namespace platform
