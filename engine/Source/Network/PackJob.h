#pragma once

#include "Threads/KwJob.h"
#include "Threads/KwStopFlag.h"

#include <cstdint>
#include <memory>

class WzClient;
class WzClientList;
class WzClientNetworkManager;
class WzPacket;
class WzPacketManager;
class WzSocket;

// Cuts the socket's received bytes into packets, reacts to the transport's own
// packet types and queues the rest for the game; at most one packet per socket
// (per sender, in UDP) in each 1 ms pass.
class PackJob : public KwJob {
public:
    // client: the server-side client of the socket, null for a client manager.
    PackJob(WzSocket& socket, const std::shared_ptr<WzClient>& client, WzPacketManager& packetManager);

    void Run() override;
    // Wakes the job from its pause between passes, so that a stop never waits for one.
    void RequestStop() { m_stop.Set(); }
    WzSocket* Socket() const { return &m_socket; }

    // False only for a close notice. Takes the packet: it is queued or deleted.
    bool HandlePacket(std::unique_ptr<WzPacket> packet, const std::shared_ptr<WzClient>& client);

private:
    bool PassTcp();
    bool PassUdp();
    std::shared_ptr<WzClient> ClientFor(uint32_t sender);
    void AnswerConnectRequest(const std::shared_ptr<WzClient>& client);
    void EndOwnConnection();
    bool IsServer() const { return m_clientList != nullptr; }

    KwStopFlag m_stop;
    WzSocket& m_socket;
    std::shared_ptr<WzClient> m_client;
    WzPacketManager& m_packetManager;
    WzClientList* m_clientList;
    WzClientNetworkManager& m_manager;
};
