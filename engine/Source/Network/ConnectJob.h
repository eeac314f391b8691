#pragma once

#include "Network/WzEndpoint.h"
#include "Threads/KwJob.h"

class WzClientNetworkManager;
class WzPacketManager;
class WzSocket;

// One TCP connection attempt; on success the socket's receive and pack jobs
// start, on failure the manager is marked stopped, so its owner restarts it.
class ConnectJob : public KwJob {
public:
    ConnectJob(WzSocket& socket, const WzEndpoint& server, WzClientNetworkManager& manager,
               WzPacketManager& packetManager);

    // Nothing stops the attempt but shutting the socket down.
    void Run() override;

private:
    WzSocket& m_socket;
    WzEndpoint m_server;
    WzClientNetworkManager& m_manager;
    WzPacketManager& m_packetManager;
};
