#pragma once

#include "Threads/KwJob.h"
#include "Threads/KwStopFlag.h"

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
    // Wakes the job from its wait between checks, so that a stop never waits for one.
    void RequestStop() { m_stop.Set(); }

    // client: the server role's client on its server socket, else null.
    void CheckSocket(WzSocket& socket, const std::shared_ptr<WzClient>& client);

private:
    void CheckOnce();

    KwStopFlag m_stop;
    WzPacketManager& m_packetManager;
};
