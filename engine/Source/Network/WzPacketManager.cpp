/*
 * Runs a connection's jobs on the worker pool and queues the packets they receive for the game.
 * The jobs are owned here while the pool gets a plain pointer, so a job has to be done before it
 * is deleted. Jobs are added under m_jobLock and refused once StopAllJobs has set m_stopping. To
 * end jobs, they are moved out of the lists under that lock and waited for after it is released.
 * The packet queue has a lock of its own.
 */
#include "Network/WzPacketManager.h"

#include "App/KeAssert.h"
#include "Network/CheckConnectionsJob.h"
#include "Network/ConnectJob.h"
#include "Network/PackJob.h"
#include "Network/ReceiveJob.h"
#include "Network/WzClient.h"
#include "Network/WzClientList.h"
#include "Network/WzClientNetworkManager.h"
#include "Network/WzPacket.h"
#include "Network/WzSocket.h"
#include "Threads/KwJobPool.h"
#include "Threads/KwScopedLock.h"

#include <algorithm>
#include <cstdio>

namespace {
// Waits for each job to return from Run (a queued job is taken by a free
// worker at once), then deletes it.
template <typename Job>
void StopAndDelete(std::vector<std::unique_ptr<Job>>& jobs)
{
    // Every job is asked to stop before the first wait, so they wind down together instead of one
    // after another.
    for (const std::unique_ptr<Job>& job : jobs) {
        job->RequestStop();
    }
    for (const std::unique_ptr<Job>& job : jobs) {
        job->Wait();
    }
    jobs.clear();
}

template <typename Job>
void PruneDone(std::vector<std::unique_ptr<Job>>& jobs)
{
    // Only jobs already done are deleted, so this never waits and may run under the job lock.
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                              [](const std::unique_ptr<Job>& job) { return job->GetState() == KwJobDone; }),
               jobs.end());
}
} // namespace

WzPacketManager::WzPacketManager(WzClientNetworkManager& manager, KwJobPool& pool, WzClientList* clientList)
    : m_manager(manager), m_clientList(clientList), m_pool(pool)
{
}

WzPacketManager::~WzPacketManager()
{
    StopAllJobs();
}

void WzPacketManager::AddToPool(KwJob& job)
{
    m_pool.AddJob(&job);
}

void WzPacketManager::StartConnectionChecks()
{
    KwScopedLock lock(m_jobLock);
    if (m_stopping || m_checkJob != nullptr) {
        return;
    }
    m_checkJob = std::make_unique<CheckConnectionsJob>(*this);
    AddToPool(*m_checkJob);
}

void WzPacketManager::QueueConnect(WzSocket* socket, const WzEndpoint& server)
{
    KwScopedLock lock(m_jobLock);
    // The connect job is kept until StopAllJobs even after it has finished, so one packet manager
    // makes one connection attempt.
    KE_ASSERT(socket != nullptr && m_connectJob == nullptr);
    if (m_stopping) {
        return;
    }
    m_connectJob = std::make_unique<ConnectJob>(*socket, server, m_manager, *this);
    AddToPool(*m_connectJob);
}

void WzPacketManager::StartSocketJobs(WzSocket* socket, const std::shared_ptr<WzClient>& client)
{
    KE_ASSERT(socket != nullptr);
    KwScopedLock lock(m_jobLock);
    if (m_stopping) {
        return;
    }
    // This takes m_jobLock a second time on the same thread, so the code depends on KwMutex
    // allowing nested locking.
    PruneFinishedJobs();
    // True only for a UDP client; a server's UDP socket has to hear many senders.
    const bool onlyFromServer = !IsServer() && socket->Protocol() == kProtocolUdp;
    m_receiveJobs.push_back(std::make_unique<ReceiveJob>(*socket, *this, onlyFromServer));
    m_packJobs.push_back(std::make_unique<PackJob>(*socket, client, *this));
    AddToPool(*m_receiveJobs.back());
    AddToPool(*m_packJobs.back());
}

void WzPacketManager::PruneFinishedJobs()
{
    KwScopedLock lock(m_jobLock);
    PruneDone(m_receiveJobs);
    PruneDone(m_packJobs);
}

int32_t WzPacketManager::LiveSocketJobs()
{
    KwScopedLock lock(m_jobLock);
    PruneFinishedJobs();
    return static_cast<int32_t>(m_receiveJobs.size() + m_packJobs.size());
}

template <typename Job>
std::vector<std::unique_ptr<Job>> WzPacketManager::TakeJobsOf(std::vector<std::unique_ptr<Job>>& jobs, WzSocket* socket)
{
    // Ownership moves to the caller, who can then wait for the jobs without holding the lock they
    // may need.
    KwScopedLock lock(m_jobLock);
    std::vector<std::unique_ptr<Job>> taken;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if ((*it)->Socket() == socket) {
            taken.push_back(std::move(*it));
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void WzPacketManager::PushIncoming(std::unique_ptr<WzPacket> packet)
{
    KwScopedLock lock(m_incomingLock);
    m_incoming.push_back(std::move(packet));
}

std::vector<WzPacket*> WzPacketManager::TakeIncoming()
{
    KwScopedLock lock(m_incomingLock);
    std::vector<WzPacket*> taken;
    taken.reserve(m_incoming.size());
    // Packets taken earlier but not yet discarded are returned again, so each batch needs a
    // discard before the next take. The pointers survive a PushIncoming, since growing the vector
    // moves the owning pointers and not the packets.
    for (const std::unique_ptr<WzPacket>& packet : m_incoming) {
        packet->MarkTaken();
        taken.push_back(packet.get());
    }
    return taken;
}

void WzPacketManager::DiscardTakenPackets(bool all)
{
    KwScopedLock lock(m_incomingLock);
    m_incoming.erase(
        std::remove_if(m_incoming.begin(), m_incoming.end(),
                       [all](const std::unique_ptr<WzPacket>& packet) { return all || packet->IsTaken(); }),
        m_incoming.end());
}

void WzPacketManager::CloseSocket(WzSocket* socket, bool wait)
{
    KE_ASSERT(socket != nullptr);
    PruneFinishedJobs();
    // Both calls come before the wait, so the receive job is not waited for on a socket that still
    // looks open.
    socket->MarkClosed();
    socket->ShutDown();
    std::vector<std::unique_ptr<ReceiveJob>> receiving = TakeJobsOf(m_receiveJobs, socket);
    StopAndDelete(receiving);
    if (wait) {
        // Run on the pack job's own thread, this branch would make the job wait for itself and
        // never return.
        std::vector<std::unique_ptr<PackJob>> packing = TakeJobsOf(m_packJobs, socket);
        StopAndDelete(packing);
        return;
    }
    // The pack job closing its own socket: it ends by itself and is pruned later.
    KwScopedLock lock(m_jobLock);
    for (const std::unique_ptr<PackJob>& job : m_packJobs) {
        if (job->Socket() == socket) {
            job->RequestStop();
        }
    }
}

void WzPacketManager::DropOverflowingSender(WzSocket* socket, uint32_t sender)
{
    KE_ASSERT(socket != nullptr);
    if (IsServer()) {
        std::printf("\nReceive buffer full: dropping one client.\n");
        socket->DropReceived(sender);
        // The lookup may find no client, as when the sender never completed a connection; its
        // buffered bytes are gone either way.
        if (const std::shared_ptr<WzClient> client =
                m_clientList->Find(sender, static_cast<uint16_t>(socket->Port()))) {
            m_clientList->Remove(client);
        }
        return;
    }
    std::printf("\nReceive buffer full on handle %i: closing the connection.\n", socket->Handle());
    // CloseSocket is not used because it waits for the receive job, which is the caller here.
    socket->MarkClosed();
    socket->ShutDown();
    m_manager.MarkStopped();
}

void WzPacketManager::StopAllJobs()
{
    std::unique_ptr<ConnectJob> connect;
    std::unique_ptr<CheckConnectionsJob> check;
    {
        KwScopedLock lock(m_jobLock);
        // The destructor calls this again after an explicit stop, and that second call ends here.
        if (m_stopped) {
            return;
        }
        m_stopping = true;
        m_stopped = true;
        // Moved out so that the waits below run without the lock: a connect job that is finishing
        // may still call StartSocketJobs, which needs it.
        connect = std::move(m_connectJob);
        check = std::move(m_checkJob);
    }
    // The connect job adds the socket jobs, so it has ended before they are collected.
    if (connect != nullptr) {
        connect->Wait();
    }
    if (check != nullptr) {
        check->RequestStop();
        check->Wait();
    }
    std::vector<std::unique_ptr<ReceiveJob>> receiving;
    std::vector<std::unique_ptr<PackJob>> packing;
    {
        // With m_stopping set, no job can join the lists after they are emptied here.
        KwScopedLock lock(m_jobLock);
        receiving = std::move(m_receiveJobs);
        packing = std::move(m_packJobs);
    }
    StopAndDelete(receiving);
    StopAndDelete(packing);
    // Every job of this connection has returned: the workers are free for the next.
    KwScopedLock lock(m_incomingLock);
    // Cleared last, because a receive job can push packets until it returns. Pointers from
    // TakeIncoming end here too.
    m_incoming.clear();
}
