#include "Core/KaAppCommander.h"

#include "Platform/MessageWindow.h"

#include <cstdio>

namespace {
BvCoordinator* g_coordinator = nullptr;
// The same object as the game's interface, handed in by the publisher so
// that this file needs no more of the coordinator than its name.
BvGameLinks* g_links = nullptr;

void RequirePublished()
{
    if (!g_coordinator) {
        std::printf("Error: Appcommander Coordinator not initialized! Use KaAppCommander::C() to initialize.\n");
        platform::EndProcessWithFailure();
    }
}
} // namespace

BvCoordinator* KaAppCommander::C()
{
    RequirePublished();
    return g_coordinator;
}

BvCoordinator* KaAppCommander::Published()
{
    return g_coordinator;
}

BvGameLinks* KaAppCommander::Game()
{
    RequirePublished();
    return g_links;
}

void KaAppCommander::Publish(BvCoordinator* coordinator, BvGameLinks* links)
{
    g_coordinator = coordinator;
    g_links = links;
}

void KaAppCommander::Withdraw(const BvCoordinator* coordinator)
{
    if (g_coordinator == coordinator) {
        g_coordinator = nullptr;
        g_links = nullptr;
    }
}
