/*
 * Sends keep-alives and ends silent connections from one looping job. Each pass takes the
 * manager's current socket and applies the same check to a copy of the client list in the server
 * role, or to the socket alone in the client role. A timed-out client leaves the list, while a
 * timed-out own socket is disconnected and the manager marked stopped, with the socket left in
 * place for the manager to delete.
 */
#include "Network/CheckConnectionsJob.h"

#include "App/KeUtilities.h"
#include "Network/WzClient.h"
#include "Network/WzClientList.h"
#include "Network/WzClientNetworkManager.h"
#include "Network/WzPacketManager.h"
#include "Network/WzSocket.h"

#include <chrono>
#include <cstdio>

namespace {
constexpr std::chrono::milliseconds kCheckInterval{10};
}

CheckConnectionsJob::CheckConnectionsJob(WzPacketManager& packetManager) : m_packetManager(packetManager) {}

void CheckConnectionsJob::Run()
{
    while (!m_stop.IsSet()) {
        CheckOnce();
        m_stop.Pause(kCheckInterval);
    }
}

void CheckConnectionsJob::CheckOnce()
{
    WzSocket* socket = m_packetManager.Manager().CurrentSocket();
    // A closed connection is over: nothing more is sent or timed on it.
    if (socket == nullptr || socket->IsClosed()) {
        return;
    }
    if (m_packetManager.IsServer()) {
        for (const std::shared_ptr<WzClient>& client : m_packetManager.ClientList()->CopyClients()) {
            CheckSocket(*socket, client);
        }
        return;
    }
    // A TCP connection takes part once its peer has confirmed it.
    if (socket->Protocol() == kProtocolUdp || socket->IsVerified()) {
        CheckSocket(*socket, nullptr);
    }
}

void CheckConnectionsJob::CheckSocket(WzSocket& socket, const std::shared_ptr<WzClient>& client)
{
    socket.SendKeepAlive(client.get());
    const uint64_t lastReceived = client != nullptr ? client->LastReceived() : socket.LastReceived();
    const auto idle = static_cast<int64_t>(GetMilliseconds() - lastReceived);
    const int64_t timeout = socket.Timeout();
    // With a time-out of 5000, an idle time of 5000 still passes and 5001 ends the connection. A
    // time-out of zero or less turns the check off.
    if (timeout <= 0 || idle <= timeout) {
        return;
    }
    if (client != nullptr) {
        if (client->IsClosing()) {
            return;
        }
        client->SetClosing();
        // The index has to be read before the removal, since afterwards IndexOf would give -1.
        std::printf("\nConnection timeout for client %i.\n", m_packetManager.ClientList()->IndexOf(client));
        m_packetManager.ClientList()->Remove(client);
        return;
    }
    if (socket.CloseNoticeSent()) {
        return;
    }
    std::printf("\nConnection timeout for handle %i.\n", socket.Handle());
    socket.Disconnect(m_packetManager);
    m_packetManager.Manager().MarkStopped();
}
