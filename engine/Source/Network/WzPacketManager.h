#pragma once

#include "Network/WzEndpoint.h"
#include "Threads/KwMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CheckConnectionsJob;
class ConnectJob;
class KwJob;
class KwJobPool;
class PackJob;
class ReceiveJob;
class WzClient;
class WzClientList;
class WzClientNetworkManager;
class WzPacket;
class WzSocket;

// The network work of one manager's connection, on the manager's worker
// threads (connect, receive, pack, connection check), and the queue of
// received packets that the manager takes on the main thread. Lives from the
// manager's start to its stop; deleting it stops every job and waits for each,
// which leaves the workers idle for the manager's next connection.
class WzPacketManager {
public:
    // Sockets a manager's connection holds at once.
    static constexpr int32_t kSocketsHeld = 1;
    // One receive and one pack job per socket, the connect job and the check job.
    static constexpr int32_t kWorkerCount = 2 * kSocketsHeld + 2;

    // pool: the manager's, of kWorkerCount workers (not owned). clientList:
    // the server role's clients (not owned), null for a client.
    WzPacketManager(WzClientNetworkManager& manager, KwJobPool& pool, WzClientList* clientList = nullptr);
    WzPacketManager(const WzPacketManager&) = delete;
    WzPacketManager& operator=(const WzPacketManager&) = delete;
    ~WzPacketManager();

    // Starts the check job.
    void StartConnectionChecks();
    // TCP: one connection attempt on a worker, then the socket jobs.
    void QueueConnect(WzSocket* socket, const WzEndpoint& server);
    // The receive and pack jobs of the socket; nothing once stopping.
    void StartSocketJobs(WzSocket* socket, const std::shared_ptr<WzClient>& client);

    void PushIncoming(std::unique_ptr<WzPacket> packet);
    // The packets received so far, in arrival order, each marked taken. They
    // stay owned here and valid until the next DiscardTakenPackets.
    std::vector<WzPacket*> TakeIncoming();
    // Deletes the taken packets (every packet with all), keeping the order of the rest.
    void DiscardTakenPackets(bool all);

    // Marks the socket closed, shuts it down and stops its receive job, waiting
    // for it; with wait, the same for its pack job. The pack job closing its own
    // socket passes no wait. The handle is closed when the manager deletes the socket.
    void CloseSocket(WzSocket* socket, bool wait);
    // The receive job found a full buffer: a client drops its connection, the
    // server role only that sender.
    void DropOverflowingSender(WzSocket* socket, uint32_t sender);
    void StopAllJobs();

    // Receive and pack jobs that have not yet returned from Run.
    int32_t LiveSocketJobs();

    WzClientNetworkManager& Manager() const { return m_manager; }
    WzClientList* ClientList() const { return m_clientList; }
    bool IsServer() const { return m_clientList != nullptr; }

private:
    void PruneFinishedJobs();
    template <typename Job>
    std::vector<std::unique_ptr<Job>> TakeJobsOf(std::vector<std::unique_ptr<Job>>& jobs, WzSocket* socket);
    void AddToPool(KwJob& job);

    WzClientNetworkManager& m_manager;
    WzClientList* const m_clientList;
    KwJobPool& m_pool;

    KwMutex m_incomingLock;
    std::vector<std::unique_ptr<WzPacket>> m_incoming;

    // Guards the job lists and the stopping flag. Never held while waiting for
    // a job: the jobs themselves take it.
    KwMutex m_jobLock;
    std::vector<std::unique_ptr<ReceiveJob>> m_receiveJobs;
    std::vector<std::unique_ptr<PackJob>> m_packJobs;
    std::unique_ptr<ConnectJob> m_connectJob;
    std::unique_ptr<CheckConnectionsJob> m_checkJob;
    bool m_stopping = false;
    bool m_stopped = false;
};
