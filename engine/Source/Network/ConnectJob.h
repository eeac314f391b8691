#pragma once

#include "Network/WzEndpoint.h"
#include "Threads/KwJob.h"

#include <atomic>

class WzClientNetworkManager;
class WzPacketManager;
class WzSocket;

// One TCP connection attempt; on success the socket's receive and pack jobs
// start, on failure the manager is marked stopped, so its owner restarts it.
class ConnectJob : public KwJob {
public:
    ConnectJob(WzSocket& socket, const WzEndpoint& server, WzClientNetworkManager& manager,
               WzPacketManager& packetManager);

    void Run() override;
    // The attempt is never cut short by the flag; shutting the socket down ends it.
    void RequestStop() { m_stop.store(true); }

private:
    std::atomic<bool> m_stop{false};
    WzSocket& m_socket;
    WzEndpoint m_server;
    WzClientNetworkManager& m_manager;
    WzPacketManager& m_packetManager;
};
