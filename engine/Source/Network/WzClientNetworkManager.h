#pragma once

#include "Network/WzConnectionSettings.h"
#include "Network/WzEndpoint.h"
#include "Network/WzNetworkManager.h"
#include "Network/WzPendingPacket.h"
#include "Threads/KwJobPool.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WzPacketManager;
class WzSocket;

// The client role: one connection to one server, its packet manager, and a
// queue of packets waiting to be sent.
//
// The contract of a derived manager (the jobs rely on it), on the main thread:
//   Start: ResetForStart(); build the server endpoint; OpenConnection(settings);
//          when that succeeded, StartTraffic().
//   StartTraffic: StartModeTraffic() (TCP: a connect job; UDP: the connect
//          request and the socket jobs).
//   Stop:  when BeginStop() is true: EndConnection() (true when a farewell went
//          out; then WaitForTrafficEnd()), ReleaseConnection(), MarkStopped().
//   Update (while running with traffic): FlushSendQueue() if it queues sends;
//          TakeIncoming, handle each packet, DiscardTakenPackets(false); when
//          StopRequested(), mark traffic ended and Stop().
// A connection that ends on its own (failed connect, time-out, peer gone) is
// marked stopped by a job and keeps its socket until the manager's next start
// or stop releases it: only the manager deletes a socket.
// Every connection's jobs run on the manager's one pool of workers, made at
// its first connection and ended with the manager: an owner that restarts a
// failed connection every few seconds, for as long as the game runs, makes no
// threads after the first try.
class WzClientNetworkManager : public WzNetworkManager {
public:
    WzClientNetworkManager() = default;
    // Releases whatever connection is still held, then ends the workers.
    ~WzClientNetworkManager() override;

    virtual void StartTraffic() {}
    virtual void OnSendQueued() {}
    // The current socket; null before the first start and after a release.
    virtual WzSocket* GetSocket() const { return CurrentSocket(); }
    // The same for the jobs: a manager may start connecting in its
    // constructor, and a virtual call from a worker would then race with the
    // construction of a derived class.
    WzSocket* CurrentSocket() const { return m_socket.load(); }

    // At once, unless stopped (then false): UDP to the server endpoint, TCP on
    // the connection. Level 0 is the socket's default level.
    bool Send(const std::string& payload, int32_t type, int32_t level);
    // Appends to the queue, then OnSendQueued().
    void QueueSend(int32_t type, int32_t level, const std::string& payload);
    // Sends every queued packet in order, then empties the queue, failed sends included.
    void FlushSendQueue();

    const std::vector<WzPendingPacket>& SendQueue() const { return m_sendQueue; }
    WzPacketManager* GetPacketManager() const { return m_packetManager.get(); }
    const WzEndpoint& ServerEndpoint() const { return m_serverEndpoint; }

protected:
    // The connection that ended on its own is released; every flag as at a
    // fresh start (running); packet log level 0; StartWinsock.
    void ResetForStart();
    // The socket record, the packet manager, the log level, the operating-system
    // socket, the bind (UDP) and the connection checks. False when the local
    // port cannot be bound: the manager is then marked stopped.
    bool OpenConnection(const WzConnectionSettings& settings);
    // An unknown server address (a failed lookup) is never connected to: the
    // manager is marked stopped instead, so its owner's restart tries again.
    void StartModeTraffic();

    // False when this start was already stopped; else clears traffic and connecting.
    bool BeginStop();
    // The socket is marked closed and shut down (ending a blocked receive); its
    // handle is closed only when it is deleted. UDP, and TCP with a verified
    // socket (which first sends a disconnection), return true.
    bool EndConnection();
    // While a job sets traffic again and nothing ended it, at most about a second.
    void WaitForTrafficEnd();
    // Deletes the packet manager (every job stopped and waited for), then the socket.
    void ReleaseConnection();

    // Declared before the packet manager, whose jobs run on it.
    std::unique_ptr<KwJobPool> m_workers;
    std::unique_ptr<WzPacketManager> m_packetManager;
    std::vector<WzPendingPacket> m_sendQueue;
    WzEndpoint m_serverEndpoint;

private:
    // Owned; atomic because the check job reads it on every pass.
    std::atomic<WzSocket*> m_socket{nullptr};
};
