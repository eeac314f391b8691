#include "Platform/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {
std::atomic<bool> g_quitSignalled{false};
std::atomic<int> g_endProcessScopes{0};

extern "C" void OnQuitSignal(int number)
{
    g_quitSignalled.store(true);
    if (g_endProcessScopes.load() > 0) {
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
}

bool QuitSignalReceived()
{
    return g_quitSignalled.load();
}

void ClearQuitSignal()
{
    g_quitSignalled.store(false);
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
