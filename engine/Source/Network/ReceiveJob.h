#pragma once

#include "Threads/KwJob.h"

#include <atomic>

class WzPacketManager;
class WzSocket;

// Reads the socket into its receive buffers until stopped, until the socket is
// closed, or (TCP) until the peer has closed the connection.
class ReceiveJob : public KwJob {
public:
    // onlyFromRemote: keep only datagrams from the socket's remote address and
    // port (a UDP client takes nothing from other hosts).
    ReceiveJob(WzSocket& socket, WzPacketManager& packetManager, bool onlyFromRemote);

    void Run() override;
    void RequestStop() { m_stop.store(true); }
    WzSocket* Socket() const { return &m_socket; }

private:
    // One read; false when reading ends.
    bool ReceiveOnce(char* buffer, size_t capacity);
    bool Keep(uint32_t fromAddress, uint16_t fromPort) const;

    std::atomic<bool> m_stop{false};
    WzSocket& m_socket;
    WzPacketManager& m_packetManager;
    const bool m_onlyFromRemote;
};
