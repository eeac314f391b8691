#include "Network/ReceiveJob.h"

#include "App/KeUtilities.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzPacketManager.h"
#include "Network/WzSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// A stream read takes whatever the socket holds, up to this; a reply of a
// few MiB then arrives in as many reads as the peer's writes, and as fast.
constexpr size_t kStreamPiece = 64 * 1024;
// A datagram must be read whole, since whatever does not fit the read is lost.
constexpr size_t kLargestDatagram = 65536;
} // namespace

ReceiveJob::ReceiveJob(WzSocket& socket, WzPacketManager& packetManager, bool onlyFromRemote)
    : m_socket(socket), m_packetManager(packetManager), m_onlyFromRemote(onlyFromRemote)
{
}

void ReceiveJob::Run()
{
    const bool udp = m_socket.Protocol() == kProtocolUdp;
    std::vector<char> buffer(udp ? kLargestDatagram : kStreamPiece);
    while (!m_stop.load() && !m_socket.IsClosed()) {
        if (!ReceiveOnce(buffer.data(), buffer.size())) {
            return;
        }
        // A stream read blocks until bytes come, so it needs no pause.
        if (udp) {
            SleepMilliseconds(1);
        }
    }
}

bool ReceiveJob::ReceiveOnce(char* buffer, size_t capacity)
{
    uint32_t fromAddress = 0;
    uint16_t fromPort = 0;
    const bool udp = m_socket.Protocol() == kProtocolUdp;
    const int64_t count = udp ? platform::ReceiveDatagram(m_socket.Handle(), buffer, capacity, fromAddress, fromPort)
                              : platform::ReceiveOnSocket(m_socket.Handle(), buffer, capacity);
    if (!udp && (count == 0 || (count < 0 && platform::LastSocketError() != EINTR))) {
        // The peer closed the connection, or it broke (a reset): nothing more
        // will come. The manager keeps the connection as it is until its
        // owner replaces it.
        m_socket.MarkReceiveEnded();
        return false;
    }
    if (count <= 0 || !Keep(fromAddress, fromPort)) {
        return true;
    }
    // A stream's packet is logged once, by its size, when it is taken whole.
    if (udp && PacketLogShows(WzPacketLog::RawReceive)) {
        std::printf("\nReceiving packet from handle %i with %lld bytes..\n", m_socket.Handle(),
                    static_cast<long long>(count));
    }
    // Bytes after a zero byte are not kept: no payload holds one.
    const void* zero = std::memchr(buffer, 0, static_cast<size_t>(count));
    const size_t kept =
        zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - buffer) : static_cast<size_t>(count);
    if (udp && kept == 0) {
        m_socket.NoteDroppedDatagram(static_cast<size_t>(count));
        return true;
    }
    if (!m_socket.AppendReceived(fromAddress, buffer, kept)) {
        m_packetManager.DropOverflowingSender(&m_socket, fromAddress);
        return m_packetManager.IsServer();
    }
    return true;
}

bool ReceiveJob::Keep(uint32_t fromAddress, uint16_t fromPort) const
{
    if (!m_onlyFromRemote) {
        return true;
    }
    const WzEndpoint remote = m_socket.GetEndpoint();
    return remote.Matches(fromAddress, fromPort);
}
