/*
 * Carries packets between callers and one operating-system socket, over TCP or UDP. Outgoing
 * payloads pass through SendPacket, which encrypts, checks and frames them before Transmit hands
 * the bytes to the platform. Incoming bytes are appended to the receive buffers by one thread and
 * taken off again in ExtractPacket, which parses and decrypts them into a packet. The flags and
 * timers that several threads share are atomic, while the send lock makes the close notice and the
 * closing of the handle happen once. A close notice has to go out before the socket is marked
 * closed, because a closed socket refuses to send.
 */
#include "Network/WzSocket.h"

#include "App/KeScrambler.h"
#include "App/KeUtilities.h"
#include "Network/WzClient.h"
#include "Network/WzEncryptionLevel.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Platform/ConsolePause.h"
#include "Threads/KwScopedLock.h"

#include <cstdarg>
#include <cstdio>

namespace {
// Bind tries before giving up, 100 ms apart: a port that stays taken is a
// failure, not a wait without end.
constexpr int kBindTries = 5;
constexpr uint32_t kBindRetryDelayMs = 100;

// An unlisted level gives an empty string, so callers can append the result without a test.
const char* LevelSuffix(int32_t level)
{
    switch (level) {
    case WzEncryptionLoose: return " with loose encryption";
    case WzEncryptionBasic: return " with basic encryption";
    case WzEncryptionAdvanced: return " with advanced encryption";
    default: return "";
    }
}

// The opening text brings the first quote mark and this function prints the closing one. The
// opening goes through "%s", so a percent sign in it is printed as it is.
void PrintDump(const char* opening, const std::string& payload)
{
    std::printf("%s", opening);
    PrintEscaped(static_cast<int32_t>(payload.size()), true, payload);
    std::printf("'.\n");
}
} // namespace

WzSocket::WzSocket(int32_t protocol, int32_t port)
    : m_protocol(protocol), m_port(port), m_buffers(protocol == kProtocolUdp)
{
    // Both timers start at the present time; from 0, the first SendKeepAlive would measure the
    // whole clock value as silence and send at once.
    m_lastSent.store(GetMilliseconds());
    m_lastReceived.store(GetMilliseconds());
}

WzSocket::~WzSocket()
{
    Close();
}

// Sets no flag: a Connect that retries goes on trying after this unless the socket is marked
// closed as well.
void WzSocket::ShutDown() const
{
    if (m_handle >= 0) {
        platform::ShutDownSocket(m_handle);
    }
}

// With a UDP client given, only that client's time moves and the socket's own stays as it was. In
// all other cases the socket's time is set.
void WzSocket::SetLastReceived(uint64_t time, WzClient* client)
{
    if (IsUdp() && client != nullptr) {
        client->SetLastReceived(time);
        return;
    }
    m_lastReceived.store(time);
}

void WzSocket::Log(const char* format, ...) const
{
    if (!m_logged) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
}

// With retry set, the TCP loop ends only on success or once the socket is marked closed, which
// another thread may do. Without retry there is exactly one try. A closed socket is not tried at
// all, even the first time.
bool WzSocket::Connect(bool retry, int32_t delayMs, const WzEndpoint& endpoint)
{
    if (IsUdp()) {
        // UDP has no connection to wait for: the first packet from the server verifies it.
        Log("Connecting to port %i..\n", endpoint.Port());
        SendTo(WzPacketConnectRequest, WzEncryptionDefault, false, true, "", m_remote);
        return false;
    }
    if (!endpoint.HasAddress()) {
        Log("Not connecting: the server's address is unknown.\n");
        return false;
    }
    bool first = true;
    while ((first || retry) && !IsClosed()) {
        first = false;
        Log("Connecting to port %i..\n", endpoint.Port());
        if (platform::ConnectSocket(m_handle, endpoint.Address(), endpoint.Port())) {
            Log("Connected.\n");
            return true;
        }
        // Read before anything is printed, since printing can overwrite the system's last error.
        const int error = platform::LastSocketError();
        Log("Failed to connect. %s\n", retry ? "Attempting to reconnect." : "");
        Log("Error: %i\n", error);
        if (retry) {
            SleepMilliseconds(static_cast<uint32_t>(delayMs));
        }
    }
    return false;
}

// The wait comes only between tries: after failures 1 to 4 it pauses and sleeps 100 ms, and after
// the fifth it returns false at once.
bool WzSocket::Bind(int32_t port) const
{
    for (int tryNumber = 1; tryNumber <= kBindTries; ++tryNumber) {
        std::printf("Binding socket to port %i\n", port);
        if (platform::BindSocket(m_handle, 0, static_cast<uint16_t>(port))) {
            std::printf("Socket binded.\n");
            return true;
        }
        const bool again = tryNumber < kBindTries;
        std::printf("Failed to bind socket. %s\n", again ? "ReAttempting to bind." : "Giving up.");
        if (again) {
            platform::PauseForKeyOnConsole();
            SleepMilliseconds(kBindRetryDelayMs);
        }
    }
    return false;
}

// The empty endpoint is never looked at in TCP mode, as the connection itself fixes the peer.
bool WzSocket::SendTcp(const std::string& payload, int32_t type, int32_t level, bool silent, bool reportErrors)
{
    return SendPacket(type, level, silent, reportErrors, payload, WzEndpoint());
}

bool WzSocket::SendTo(int32_t type, int32_t level, bool silent, bool reportErrors, const std::string& payload,
                      const WzEndpoint& endpoint)
{
    return SendPacket(type, level, silent, reportErrors, payload, endpoint);
}

// A headerless packet goes out exactly as given, with no encryption, frame or check of its bytes.
// Any other type is encrypted if its level asks for it, then checked, then framed.
bool WzSocket::SendPacket(int32_t type, int32_t level, bool silent, bool reportErrors, const std::string& payload,
                          const WzEndpoint& endpoint)
{
    if (IsClosed()) {
        return false;
    }
    // Settled before framing, so the frame carries the level really used and the receiver need not
    // know this side's default.
    if (level == WzEncryptionDefault) {
        level = DefaultLevel();
    }
    std::string wirePayload = payload;
    std::string bytes = payload;
    if (type != WzPacketHeaderless) {
        if (level != WzEncryptionNone) {
            int32_t length = 0;
            wirePayload = EncryptPayload(level, length, payload);
            if (PacketLogShows(WzPacketLog::SendDump)) {
                PrintDump("\nEncrypting packet to '", wirePayload);
            }
        }
        // Checked after encryption, because the encrypted bytes are what the frame will hold. A
        // frame ends at its first end byte, so one inside the payload would cut the packet short
        // for the receiver.
        if (!IsFrameablePayload(wirePayload)) {
            std::printf("Packet not sent: its payload holds the frame end byte or a zero byte.\n");
            return false;
        }
        bytes = BuildFrame(type, level, wirePayload);
    }
    const int64_t result = Transmit(bytes, endpoint);
    // A TCP send may take only part of the bytes, and that counts as a failure: 60 of 100 sent
    // returns false. For a datagram only a negative result is one.
    const bool failed = IsUdp() ? result < 0 : result != static_cast<int64_t>(bytes.size());
    if (failed) {
        if (reportErrors) {
            ReportSendFailure(type, wirePayload, result, platform::LastSocketError());
        }
        return false;
    }
    if (!silent) {
        // Logs the caller's payload, not the encrypted one that went out.
        LogSent(type, level, payload);
    }
    return true;
}

int64_t WzSocket::Transmit(const std::string& bytes, const WzEndpoint& endpoint)
{
    if (!IsUdp()) {
        return platform::SendOnSocket(m_handle, bytes.data(), bytes.size());
    }
    if (!endpoint.HasAddress()) {
        std::printf("Packet not sent: the address 0.0.0.0 names no peer.\n");
        return -1;
    }
    return platform::SendDatagram(m_handle, bytes.data(), bytes.size(), endpoint.Address(), endpoint.Port());
}

// A framed payload has passed the zero-byte check and can be printed as text. Headerless bytes
// have not, so only their count is printed.
void WzSocket::ReportSendFailure(int32_t type, const std::string& wirePayload, int64_t result, int error) const
{
    if (type == WzPacketHeaderless) {
        std::printf("Failed to send headerless packet of %zu bytes: return value = %d.\n", wirePayload.size(),
                    static_cast<int>(result));
    } else {
        std::printf("Failed to send packet '%s': return value = %d.\n", wirePayload.c_str(), static_cast<int>(result));
    }
    std::printf(" Error: %i", error);
}

// Types without a case here, keep-alives and close notices among them, print nothing even when
// they are sent with silent off.
void WzSocket::LogSent(int32_t type, int32_t level, const std::string& payload) const
{
    if (!PacketLogShows(WzPacketLog::SentLine)) {
        return;
    }
    const char* suffix = LevelSuffix(level);
    switch (type) {
    case WzPacketHeaderless: std::printf("\nHeaderless Packet sent%s: %zu bytes\n", suffix, payload.size()); break;
    case WzPacketData: std::printf("\nPacket sent%s: %s\n", suffix, payload.c_str()); break;
    case WzPacketWelcome: std::printf("\nWelcome Packet sent%s\n", suffix); break;
    case WzPacketDisconnection: std::printf("\nDisconnection Packet sent%s\n", suffix); break;
    case WzPacketServerFull: std::printf("\nServer Full Packet sent%s\n", suffix); break;
    default: break;
    }
}

// Sends nothing once the close notice has gone out. It sets no flag itself, so repeated calls
// before that send repeatedly.
void WzSocket::SendDisconnect(const WzEndpoint& endpoint)
{
    if (CloseNoticeSent()) {
        return;
    }
    if (IsUdp()) {
        SendTo(WzPacketDisconnection, WzEncryptionDefault, false, true, "", endpoint);
    } else {
        SendTcp("", WzPacketDisconnection, WzEncryptionDefault, false, true);
    }
}

// Disconnect calls this while holding the same lock, so the lock must let its own thread in again.
void WzSocket::SendCloseNotice()
{
    KwScopedLock lock(m_sendLock);
    // The flag is set before the send, so one caller alone gets through, and a notice that fails
    // to send is not tried again.
    if (m_closeNoticeSent.exchange(true)) {
        return;
    }
    if (IsUdp()) {
        SendTo(WzPacketCloseNotice, WzEncryptionDefault, false, false, "", m_remote);
    } else {
        SendTcp("", WzPacketCloseNotice, WzEncryptionDefault, false, false);
    }
}

// A UDP client has its own timer and address; otherwise the socket's are used. The socket's timer
// is moved only here, so other traffic does not put off its keep-alives.
void WzSocket::SendKeepAlive(WzClient* client)
{
    const int32_t interval = KeepAlive();
    const uint64_t now = GetMilliseconds();
    const uint64_t reference = client != nullptr ? client->LastSent() : LastSent();
    // The signed cast covers a reference newer than now, set by another thread in between: now
    // 1000 and reference 1005 give -5, which is not due, where the unsigned difference would be
    // huge. With an interval of 1000, a gap of 1000 waits and 1001 sends.
    if (interval <= 0 || static_cast<int64_t>(now - reference) <= interval) {
        return;
    }
    if (IsUdp() && client != nullptr) {
        SendTo(WzPacketKeepAlive, WzEncryptionDefault, false, false, "", client->Endpoint());
        client->SetLastSent(now);
        return;
    }
    if (IsUdp()) {
        SendTo(WzPacketKeepAlive, WzEncryptionDefault, false, false, "", m_remote);
    } else {
        SendTcp("", WzPacketKeepAlive, WzEncryptionDefault, false, false);
    }
    m_lastSent.store(now);
}

// The notice goes first, while the socket can still send. The flag that SendCloseNotice sets makes
// a second call return early.
void WzSocket::Disconnect(WzPacketManager& packetManager)
{
    KwScopedLock lock(m_sendLock);
    if (CloseNoticeSent()) {
        return;
    }
    SendCloseNotice();
    packetManager.CloseSocket(this, true);
}

// The handle keeps its number after closing, so m_handleClosed is what prevents a second close,
// which could hit a number the system has since given to something else. The destructor can
// therefore follow an earlier call.
void WzSocket::Close()
{
    KwScopedLock lock(m_sendLock);
    if (m_handleClosed) {
        return;
    }
    m_handleClosed = true;
    m_verified.store(false);
    // Marked closed before the handle goes, so that sends starting from here on are turned away.
    m_closed.store(true);
    if (m_handle >= 0) {
        Log("\nClosing connection to socket with handle %i.\n", m_handle);
        platform::CloseSocket(m_handle);
    }
}

bool WzSocket::AppendReceived(uint32_t sender, const char* bytes, size_t count)
{
    return m_buffers.Append(sender, bytes, count);
}

// The result is never null. An untouched packet means that no complete text was there or that its
// frame did not parse; in the latter case the text has already left the buffer and is lost.
std::unique_ptr<WzPacket> WzSocket::ExtractPacket(uint32_t senderAddress)
{
    auto packet = std::make_unique<WzPacket>(this);
    std::string text;
    bool headerless = false;
    if (!m_buffers.TakePacketText(senderAddress, text, headerless)) {
        return packet;
    }
    // The port is the one this socket was built with, not the one the datagram came from.
    const WzEndpoint sender = WzEndpoint::FromAddress(senderAddress, static_cast<uint16_t>(m_port));
    if (headerless) {
        LogReceived(WzPacketHeaderless, 0, text);
        packet->Set(text, WzPacketHeaderless, sender);
        return packet;
    }
    WzFrameFields frame = ParseFrame(text);
    if (!frame.valid) {
        return packet;
    }
    // Logged before decryption, so an encrypted payload appears in its encrypted form.
    LogReceived(frame.type, frame.declaredLength, frame.payload);
    // A frame that names the default level is read as unencrypted; this side's own default level
    // plays no part in receiving.
    const int32_t level = frame.level == WzEncryptionDefault ? WzEncryptionNone : frame.level;
    if (level != WzEncryptionNone) {
        if (PacketLogShows(WzPacketLog::ReceiveDump)) {
            PrintDump("\nReceiving encrypted packet '", frame.payload);
        }
        frame.payload = DecryptPayload(frame.payload, level);
    }
    packet->Set(frame.payload, frame.type, sender);
    return packet;
}

// A framed packet whose declared length is 0 prints nothing. Headerless packets are passed with
// length 0 too, so they are tested first and print the size of the payload.
void WzSocket::LogReceived(int32_t type, size_t declaredLength, const std::string& payload) const
{
    if (!PacketLogShows(WzPacketLog::ReceivedData)) {
        return;
    }
    if (type == WzPacketHeaderless) {
        std::printf("Receiving headerless packet of %zu bytes..\n", payload.size());
    } else if (declaredLength > 0) {
        std::printf("Receiving packet with data %s..\n", payload.c_str());
    }
}
