/*
 * Moves packets from the socket's receive buffers to the packet manager's incoming queue, one pass
 * at a time until stopped. TCP passes take the next packet of the single stream, while UDP passes
 * go through the senders and find or create each one's client in the server role. Both end in
 * HandlePacket, which acts on connection packets first and then queues what the game should see.
 * In the client role, leaving the loop can also close the connection and mark the manager stopped.
 */
#include "Network/PackJob.h"

#include "App/KeUtilities.h"
#include "Network/WzClient.h"
#include "Network/WzClientList.h"
#include "Network/WzClientNetworkManager.h"
#include "Network/WzEncryptionLevel.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"

#include <chrono>
#include <cstdio>

namespace {
constexpr std::chrono::milliseconds kPassPause{1};
}

// The client list is read once here, and whether it is null decides the role for the job's whole
// life. The socket and both managers are held by reference, so they must outlive the job.
PackJob::PackJob(WzSocket& socket, const std::shared_ptr<WzClient>& client, WzPacketManager& packetManager)
    : m_socket(socket), m_client(client), m_packetManager(packetManager), m_clientList(packetManager.ClientList()),
      m_manager(packetManager.Manager())
{
}

void PackJob::Run()
{
    bool keepGoing = true;
    while (!m_stop.IsSet()) {
        keepGoing = m_socket.Protocol() == kProtocolUdp ? PassUdp() : PassTcp();
        m_stop.Pause(kPassPause);
    }
    // A close notice as the last packet handled gives false, and the client then does not end the
    // connection from here.
    if (keepGoing && !m_socket.CloseNoticeSent() && !IsServer()) {
        EndOwnConnection();
    }
}

bool PackJob::PassTcp()
{
    // Read first: what was received before the end is then all in the buffer.
    const bool ended = m_socket.ReceiveEnded();
    const bool keepGoing = HandlePacket(m_socket.ExtractPacket(0), m_client);
    // A pass takes one packet, so packets left at the end need further passes: with three data
    // packets buffered, the third pass marks the socket drained.
    if (ended && !m_socket.HoldsPacket(0)) {
        m_socket.MarkReceiveDrained();
    }
    return keepGoing;
}

bool PackJob::PassUdp()
{
    bool keepGoing = true;
    m_socket.FlushDropLog();
    for (const uint32_t sender : m_socket.ReceiveSenders()) {
        if (m_stop.IsSet()) {
            break;
        }
        std::unique_ptr<WzPacket> packet = m_socket.ExtractPacket(sender);
        // The packet is used without a null check, so ExtractPacket must return an object even
        // when there is nothing to handle.
        if (packet->Type() == WzPacketNone || sender == 0) {
            continue;
        }
        if (!IsServer() && sender != m_socket.GetEndpoint().Address()) {
            continue;
        }
        const std::shared_ptr<WzClient> client = IsServer() ? ClientFor(sender) : m_client;
        keepGoing = HandlePacket(std::move(packet), client);
    }
    return keepGoing;
}

std::shared_ptr<WzClient> PackJob::ClientFor(uint32_t sender)
{
    // Taken from the buffer, not the packet: a disconnection names no sender.
    const auto port = static_cast<uint16_t>(m_socket.Port());
    // The lookup and the new endpoint use the same address and port pair, so a sender's later
    // packets find the client added here.
    std::shared_ptr<WzClient> client = m_clientList->Find(sender, port);
    if (client == nullptr) {
        client = std::make_shared<WzClient>(WzEndpoint::FromAddress(sender, port));
        m_clientList->Add(client);
    }
    return client;
}

bool PackJob::HandlePacket(std::unique_ptr<WzPacket> packet, const std::shared_ptr<WzClient>& client)
{
    // Copied now, because the packet is moved into the queue before the type is last needed.
    const int32_t type = packet->Type();
    if (type == WzPacketServerFull) {
        m_socket.SetServerFull();
        std::printf("The server is full.\n");
    }
    const bool ending = type == WzPacketDisconnection || type == WzPacketCloseNotice || type == WzPacketServerFull;
    // A TCP socket carries one connection, so its end stops this job. A UDP server's socket is
    // shared, so only the client leaves the list and the job goes on for the others.
    if (ending && m_socket.Protocol() == kProtocolTcp) {
        m_stop.Set();
    } else if (ending && IsServer() && client != nullptr) {
        m_clientList->Remove(client);
    }
    // In UDP a packet from the server is confirmation enough, while TCP waits for the welcome. The
    // closed test keeps a late packet from raising traffic again on a connection that is being
    // stopped.
    if (!IsServer() && (m_socket.Protocol() == kProtocolUdp || type == WzPacketWelcome) && !m_socket.IsClosed()) {
        if (!m_socket.IsVerified()) {
            m_socket.SetVerified(true);
            std::printf("Connection verified.\n");
        }
        m_manager.SetTrafficState(true, false);
    }
    if (IsServer() && type == WzPacketConnectRequest && client != nullptr) {
        AnswerConnectRequest(client);
        return true;
    }
    // Data without a payload is not queued, but other types are queued even when empty.
    if (type == WzPacketNone || (type == WzPacketData && packet->Payload().empty())) {
        return type != WzPacketCloseNotice;
    }
    m_packetManager.PushIncoming(std::move(packet));
    m_socket.SetLastReceived(GetMilliseconds(), client.get());
    return type != WzPacketCloseNotice;
}

void PackJob::AnswerConnectRequest(const std::shared_ptr<WzClient>& client)
{
    // The asking client is already in the list, so the server is full when
    // the list holds more than its maximum.
    if (m_clientList->Count() > m_clientList->MaxClients()) {
        // With a maximum of 8, a ninth client makes the count 9, is refused and leaves the list
        // again; the eighth is still welcomed.
        m_socket.SendTo(WzPacketServerFull, WzEncryptionDefault, false, true, "", client->Endpoint());
        m_clientList->Remove(client);
        return;
    }
    client->SetVerified();
    std::printf("Number of clients: %i\n", static_cast<int>(m_clientList->Count()));
    client->SetLastReceived(GetMilliseconds());
    m_socket.SendTo(WzPacketWelcome, WzEncryptionDefault, false, true, "", client->Endpoint());
}

void PackJob::EndOwnConnection()
{
    // The socket itself stays: only its manager deletes it, on the main thread.
    m_packetManager.CloseSocket(&m_socket, false);
    m_manager.MarkStopped();
}
