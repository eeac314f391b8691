#pragma once

#include "Threads/KwJob.h"

#include <atomic>
#include <memory>

class WzClient;
class WzPacketManager;
class WzSocket;

// Every 10 ms: keep-alives, and the end of connections silent for longer than
// their time-out.
class CheckConnectionsJob : public KwJob {
public:
    explicit CheckConnectionsJob(WzPacketManager& packetManager);

    void Run() override;
    void RequestStop() { m_stop.store(true); }

    // client: the server role's client on its server socket, else null.
    void CheckSocket(WzSocket& socket, const std::shared_ptr<WzClient>& client);

private:
    void CheckOnce();

    std::atomic<bool> m_stop{false};
    WzPacketManager& m_packetManager;
};
