#include "Core/BvCoordinator.h"

#include "Core/KaAppCommander.h"

#include <cstdio>

BvCoordinator::BvCoordinator(KaApp* app) : m_app(app)
{
    Initialize();
}

BvCoordinator::BvCoordinator(KaApp* app, BareForTests) : m_app(app)
{
    KaAppCommander::Publish(this);
}

BvCoordinator::~BvCoordinator()
{
    if (m_initialized) {
        Shutdown();
    }
    KaAppCommander::Withdraw(this);
}

void BvCoordinator::Initialize()
{
    std::printf("Initializing Coordinator.\n");
    KaAppCommander::Publish(this);
    // The game's objects join the start-up here, in their order, as they land.
    m_initialized = true;
    std::printf("Coordinator initialized.\n");
}

void BvCoordinator::Shutdown()
{
    // The game's objects are torn down here, in their order, as they land.
}
