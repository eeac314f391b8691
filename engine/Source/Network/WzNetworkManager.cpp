/*
 * Keeps the state flags of a connection and the process-wide pointer through which a console event
 * finds the manager to stop. Init publishes the manager and the destructor withdraws it. The
 * state, traffic and request flags are written under separate locks, and no method here holds two
 * of them at once.
 */
#include "Network/WzNetworkManager.h"

#include "App/KeUtilities.h"
#include "Threads/KwScopedLock.h"

std::atomic<WzNetworkManager*> WzNetworkManager::s_published{nullptr};

WzNetworkManager::~WzNetworkManager()
{
    WzNetworkManager* self = this;
    // Clears the pointer only while it still names this manager, so one that called Init later
    // stays published.
    s_published.compare_exchange_strong(self, nullptr);
}

void WzNetworkManager::Init()
{
    m_protocol = 0;
    m_localPort = 0;
    m_remotePort = 0;
    {
        KwScopedLock lock(m_stateLock);
        m_stopped.store(false);
        m_stopTime.store(0);
    }
    s_published.store(this);
}

void WzNetworkManager::MarkStopped()
{
    KwScopedLock lock(m_stateLock);
    m_running.store(false);
    m_traffic.store(false);
    m_stopped.store(true);
    m_trafficEnded.store(true);
    m_stopTime.store(GetMilliseconds());
}

void WzNetworkManager::SetTrafficState(bool traffic, bool connecting)
{
    KwScopedLock lock(m_trafficLock);
    m_traffic.store(traffic);
    m_connecting.store(connecting);
}

void WzNetworkManager::RequestStop()
{
    KwScopedLock lock(m_requestLock);
    m_stopRequested.store(true);
}

bool WzNetworkManager::IsRunning() const
{
    KwScopedLock lock(m_stateLock);
    return m_running.load();
}

bool WzNetworkManager::StopRequested() const
{
    KwScopedLock lock(m_requestLock);
    return m_stopRequested.load();
}

bool StartWinsock()
{
    return true;
}

bool OnConsoleControl(int32_t event)
{
    switch (event) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        if (WzNetworkManager* manager = WzNetworkManager::Published()) {
            manager->Stop();
        }
        // Handled even when no manager is published.
        return true;
    default: return false;
    }
}
