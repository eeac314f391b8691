/*
 * Carries the client connection through its life: reset, open, start traffic, end and release. The
 * main thread drives these steps, while jobs on the worker pool reach the socket through an atomic
 * pointer and report back through the state flags. Opening builds the socket and the packet
 * manager before the connection checks start, and releasing takes them down in the opposite order
 * of use, jobs first and socket last. Sends go out directly or wait in a queue until it is
 * flushed.
 */
#include "Network/WzClientNetworkManager.h"

#include "App/KeUtilities.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzPacketManager.h"
#include "Network/WzSocket.h"
#include "Platform/Sockets.h"
#include "Threads/KwScopedLock.h"

#include <cstdio>

namespace {
// The stop waits in 10 ms steps for a job that raised traffic again; a job
// that never lets go must not hold the main thread.
constexpr int kTrafficEndWaitSteps = 100;
constexpr uint32_t kTrafficEndWaitStepMs = 10;
} // namespace

WzClientNetworkManager::~WzClientNetworkManager()
{
    // Done before the members are destroyed, because running jobs still use this manager, and the
    // socket is a plain pointer that no member would delete.
    ReleaseConnection();
}

bool WzClientNetworkManager::Send(const std::string& payload, int32_t type, int32_t level)
{
    WzSocket* socket = GetSocket();
    if (IsStopped() || socket == nullptr) {
        return false;
    }
    if (m_protocol == kProtocolUdp) {
        return socket->SendTo(type, level, false, true, payload, m_serverEndpoint);
    }
    return socket->SendTcp(payload, type, level, false, true);
}

void WzClientNetworkManager::QueueSend(int32_t type, int32_t level, const std::string& payload)
{
    m_sendQueue.push_back(WzPendingPacket{payload, type, level});
    OnSendQueued();
}

void WzClientNetworkManager::FlushSendQueue()
{
    for (const WzPendingPacket& pending : m_sendQueue) {
        Send(pending.payload, pending.type, pending.level);
    }
    m_sendQueue.clear();
}

void WzClientNetworkManager::ResetForStart()
{
    // The old connection goes before the flags are cleared; otherwise one of its jobs could still
    // mark the new start as stopped.
    ReleaseConnection();
    m_stopRequested.store(false);
    m_stopping.store(false);
    m_trafficEnded.store(false);
    {
        KwScopedLock lock(m_stateLock);
        m_running.store(true);
        m_stopped.store(false);
        m_stopTime.store(0);
    }
    SetTrafficState(false, false);
    WzPacketLogLevel.store(0);
    StartWinsock();
}

bool WzClientNetworkManager::OpenConnection(const WzConnectionSettings& settings)
{
    m_protocol = settings.protocol;
    m_localPort = settings.localPort;
    m_remotePort = settings.remotePort;
    m_serverEndpoint = settings.server;

    auto* socket = new WzSocket(settings.protocol, settings.remotePort);
    socket->SetEndpoint(m_serverEndpoint);
    socket->SetTimeout(settings.timeout);
    socket->SetKeepAlive(settings.keepAlive);
    socket->SetDefaultLevel(settings.defaultLevel);
    socket->SetLogged(settings.logged);
    // The settings are in place before other threads can see the socket. The store does not delete
    // an earlier socket, so ResetForStart must have released it.
    m_socket.store(socket);

    if (m_workers == nullptr) {
        m_workers = std::make_unique<KwJobPool>(WzPacketManager::kWorkerCount);
    }
    m_packetManager = std::make_unique<WzPacketManager>(*this, *m_workers, settings.clientList);
    WzPacketLogLevel.store(settings.packetLogLevel);

    const bool udp = settings.protocol == kProtocolUdp;
    const platform::SocketHandle handle =
        platform::OpenSocket(udp ? platform::SocketKind::Datagram : platform::SocketKind::Stream);
    if (handle < 0 && settings.logged) {
        std::printf("failed to create socket\n");
    }
    socket->SetHandle(handle);
    // Only UDP binds the local port. After a failed bind the socket and packet manager stay held
    // until the next start or stop releases them.
    if (udp && !socket->Bind(settings.localPort)) {
        MarkStopped();
        return false;
    }
    // Started last, so that the first check finds the socket with its handle and settings.
    m_packetManager->StartConnectionChecks();
    return true;
}

void WzClientNetworkManager::StartModeTraffic()
{
    WzSocket* socket = GetSocket();
    if (socket == nullptr || m_packetManager == nullptr) {
        return;
    }
    if (!m_serverEndpoint.HasAddress()) {
        if (socket->IsLogged()) {
            std::printf("Not connecting: the server's address is unknown.\n");
        }
        MarkStopped();
        return;
    }
    // The connect job starts the socket jobs itself once it succeeds. In UDP they start right
    // here, whatever Connect returned.
    if (m_protocol == kProtocolTcp) {
        m_packetManager->QueueConnect(socket, m_serverEndpoint);
        return;
    }
    SetTrafficState(socket->Connect(false, WzSocket::kConnectDelayMs, m_serverEndpoint), false);
    m_packetManager->StartSocketJobs(socket, nullptr);
}

bool WzClientNetworkManager::BeginStop()
{
    // The exchange lets only the first caller through, until ResetForStart clears the flag.
    if (m_stopping.exchange(true)) {
        return false;
    }
    SetTrafficState(false, false);
    return true;
}

bool WzClientNetworkManager::EndConnection()
{
    WzSocket* socket = GetSocket();
    if (socket == nullptr) {
        return false;
    }
    const bool udp = m_protocol == kProtocolUdp;
    const bool farewell = udp || socket->IsVerified();
    if (farewell && !udp) {
        // This has to go out before the shutdown, after which the socket can no longer send.
        socket->SendDisconnect(m_serverEndpoint);
    }
    // Marked before the shutdown, so that a job woken by it already finds the socket closed. A
    // connect job whose attempt has just succeeded then leaves the connection down.
    socket->MarkClosed();
    socket->ShutDown();
    return farewell;
}

void WzClientNetworkManager::WaitForTrafficEnd()
{
    // Without traffic the loop ends at once and nothing sleeps.
    for (int step = 0; step < kTrafficEndWaitSteps && HasTraffic() && !TrafficEnded(); ++step) {
        SleepMilliseconds(kTrafficEndWaitStepMs);
    }
}

void WzClientNetworkManager::ReleaseConnection()
{
    // The jobs hold the socket by reference, so they must be gone before it is deleted. With
    // nothing held both lines do nothing, so a stop followed by the destructor is fine.
    m_packetManager.reset();
    delete m_socket.exchange(nullptr);
}
