#pragma once

#include "Network/WzEndpoint.h"
#include "Network/WzReceiveBuffers.h"
#include "Platform/Sockets.h"
#include "Threads/KwMutex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WzClient;
class WzPacket;
class WzPacketManager;

inline constexpr int32_t kProtocolTcp = 0;
inline constexpr int32_t kProtocolUdp = 1;

// One connection record: the operating-system socket, its receive buffers and
// its keep-alive and time-out timers. Used at once by the main thread (sends,
// stop) and by the receive, pack and check jobs; only its network manager
// deletes it, on the main thread, after those jobs have ended. Its locks live
// as long as it does.
class WzSocket {
public:
    // protocol: kProtocolTcp or kProtocolUdp; port: the manager's remote port,
    // given to the sender of every packet extracted here.
    WzSocket(int32_t protocol, int32_t port);
    WzSocket(const WzSocket&) = delete;
    WzSocket& operator=(const WzSocket&) = delete;
    // Closes the operating-system socket.
    ~WzSocket();

    void SetHandle(platform::SocketHandle handle) { m_handle = handle; }
    platform::SocketHandle Handle() const { return m_handle; }
    int32_t Protocol() const { return m_protocol; }
    int32_t Port() const { return m_port; }

    void SetEndpoint(const WzEndpoint& endpoint) { m_remote = endpoint; }
    WzEndpoint GetEndpoint() const { return m_remote; }

    // 0 or less turns the time-out off.
    void SetTimeout(int64_t ms) { m_timeout.store(ms); }
    int64_t Timeout() const { return m_timeout.load(); }
    // 0 or less turns keep-alives off.
    void SetKeepAlive(int32_t ms) { m_keepAlive.store(ms); }
    int32_t KeepAlive() const { return m_keepAlive.load(); }
    void SetDefaultLevel(int32_t level) { m_defaultLevel.store(level); }
    // false: connecting and closing print nothing.
    void SetLogged(bool logged) { m_logged = logged; }
    bool IsLogged() const { return m_logged; }
    int32_t DefaultLevel() const { return m_defaultLevel.load(); }

    bool IsVerified() const { return m_verified.load(); }
    void SetVerified(bool verified) { m_verified.store(verified); }
    void SetServerFull() { m_serverFull.store(true); }
    bool CloseNoticeSent() const { return m_closeNoticeSent.load(); }

    // A closed socket sends nothing and is read no more; its handle stays open
    // (so no other file can take its number) until the socket is deleted.
    bool IsClosed() const { return m_closed.load(); }
    void MarkClosed() { m_closed.store(true); }
    // Both directions: ends a receive or connect blocked on the socket.
    void ShutDown() const;

    uint64_t LastReceived() const { return m_lastReceived.load(); }
    uint64_t LastSent() const { return m_lastSent.load(); }
    // In the server role the time is the client's.
    void SetLastReceived(uint64_t time, WzClient* client);

    // The wait between connect tries that the managers and the connect job use.
    static constexpr int32_t kConnectDelayMs = 100;
    bool Connect(bool retry, int32_t delayMs, const WzEndpoint& endpoint);
    // Any local address; a bounded number of tries, then false.
    bool Bind(int32_t port) const;

    bool SendTcp(const std::string& payload, int32_t type, int32_t level, bool silent, bool reportErrors);
    bool SendTo(int32_t type, int32_t level, bool silent, bool reportErrors, const std::string& payload,
                const WzEndpoint& endpoint);
    // False when nothing went out: the socket is closed, the payload cannot be
    // framed, or the send failed (printed when reportErrors). The endpoint is
    // used in UDP mode only.
    bool SendPacket(int32_t type, int32_t level, bool silent, bool reportErrors, const std::string& payload,
                    const WzEndpoint& endpoint);

    void SendDisconnect(const WzEndpoint& endpoint);
    void SendCloseNotice();
    // Every call of the check job; sends only when the interval has passed.
    void SendKeepAlive(WzClient* client);
    // The close notice, then the connection's jobs stopped and waited for.
    void Disconnect(WzPacketManager& packetManager);
    void Close();

    // The receive job's side of the buffers; false when the buffer is full.
    bool AppendReceived(uint32_t sender, const char* bytes, size_t count);
    std::vector<uint32_t> ReceiveSenders() const { return m_buffers.Senders(); }
    void DropReceived(uint32_t sender) { m_buffers.Drop(sender); }
    // A datagram dropped before it was kept, logged as the buffers log theirs.
    void NoteDroppedDatagram(size_t bytes) { m_buffers.NoteDropped(bytes); }
    // The pack job's pass: the drops counted and due are logged.
    void FlushDropLog() { m_buffers.FlushDropLog(); }

    // One complete packet from the buffer (of the sender, in UDP mode); type 0
    // when none has arrived yet.
    std::unique_ptr<WzPacket> ExtractPacket(uint32_t senderAddress);
    bool HoldsPacket(uint32_t senderAddress) { return m_buffers.HoldsPacketText(senderAddress); }

    // A stream whose peer closed it, or that failed: the receive job has
    // appended its last bytes. Drained: ended, and every complete packet
    // received before has been handed to the manager's incoming queue, so
    // whoever reads this before taking the queue sees everything there will be.
    bool ReceiveEnded() const { return m_receiveEnded.load(); }
    void MarkReceiveEnded() { m_receiveEnded.store(true); }
    bool ReceiveDrained() const { return m_receiveDrained.load(); }
    void MarkReceiveDrained() { m_receiveDrained.store(true); }

private:
    // A line of the socket's own, unless it is not logged.
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    int64_t Transmit(const std::string& bytes, const WzEndpoint& endpoint);
    void ReportSendFailure(int32_t type, const std::string& wirePayload, int64_t result, int error) const;
    void LogSent(int32_t type, int32_t level, const std::string& payload) const;
    void LogReceived(int32_t type, size_t declaredLength, const std::string& payload) const;
    bool IsUdp() const { return m_protocol == kProtocolUdp; }

    const int32_t m_protocol;
    const int32_t m_port;
    platform::SocketHandle m_handle = platform::kNoSocket;
    WzEndpoint m_remote;

    std::atomic<bool> m_verified{false};
    std::atomic<bool> m_serverFull{false};
    std::atomic<int32_t> m_defaultLevel{1};
    std::atomic<uint64_t> m_lastReceived{0};
    std::atomic<int64_t> m_timeout{5000};
    std::atomic<uint64_t> m_lastSent{0};
    std::atomic<int32_t> m_keepAlive{1000};
    std::atomic<bool> m_closeNoticeSent{false};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_receiveEnded{false};
    std::atomic<bool> m_receiveDrained{false};
    bool m_handleClosed = false;
    bool m_logged = true;

    // Guards the close notice and closing.
    KwMutex m_sendLock;
    WzReceiveBuffers m_buffers;
};
