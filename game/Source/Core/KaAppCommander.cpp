#include "Core/KaAppCommander.h"

// The publisher hands the coordinator out as its interface, so it alone
// below the top needs the whole class.
#include "Core/BvCoordinator.h"

#include "Platform/MessageWindow.h"

#include <cstdio>

namespace {
BvCoordinator* g_coordinator = nullptr;
} // namespace

BvCoordinator* KaAppCommander::C()
{
    if (!g_coordinator) {
        std::printf("Error: Appcommander Coordinator not initialized! Use KaAppCommander::C() to initialize.\n");
        platform::EndProcessWithFailure();
    }
    return g_coordinator;
}

BvCoordinator* KaAppCommander::Published()
{
    return g_coordinator;
}

BvGameLinks* KaAppCommander::Game()
{
    return C();
}

BvGameLinks* KaAppCommander::PublishedGame()
{
    return g_coordinator;
}

void KaAppCommander::Publish(BvCoordinator* coordinator)
{
    g_coordinator = coordinator;
}

void KaAppCommander::Withdraw(const BvCoordinator* coordinator)
{
    if (g_coordinator == coordinator) {
        g_coordinator = nullptr;
    }
}
