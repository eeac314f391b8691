#include "Platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace platform {
namespace {
std::atomic<bool> g_quitSignalled{false};
std::atomic<int> g_endProcessScopes{0};
std::atomic<pid_t> g_messageBoxGroup{0};

extern "C" void OnQuitSignal(int number)
{
    g_quitSignalled.store(true);
    if (g_endProcessScopes.load() > 0) {
        // The window of a message box lives in processes of its own, which
        // would stay on screen after this one ended.
        const pid_t boxGroup = g_messageBoxGroup.load();
        if (boxGroup > 0) {
            kill(-boxGroup, SIGKILL);
        }
        // The default action ends the process as the signal asks, once this handler returns.
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
}
} // namespace

void InstallQuitSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal asks for the same end as a kill: the shut-down that empties the cache.
    sigaction(SIGHUP, &action, nullptr);
}

bool QuitSignalReceived()
{
    return g_quitSignalled.load();
}

void ClearQuitSignal()
{
    g_quitSignalled.store(false);
}

void SetMessageBoxProcessGroup(pid_t group)
{
    g_messageBoxGroup.store(group);
}

QuitSignalsEndProcess::QuitSignalsEndProcess()
{
    g_endProcessScopes.fetch_add(1);
}

QuitSignalsEndProcess::~QuitSignalsEndProcess()
{
    g_endProcessScopes.fetch_sub(1);
}

} // namespace platform
