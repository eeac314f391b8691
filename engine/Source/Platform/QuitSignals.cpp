#include "Platform/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {
std::atomic<bool> g_quitSignalled{false};

extern "C" void OnQuitSignal(int)
{
    g_quitSignalled.store(true);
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

} // namespace platform
