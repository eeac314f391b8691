/*
 * Wraps the system's IPv4 socket calls behind plain handles, addresses and ports. Calls passed
 * through Checked leave their errno in a per-thread slot that LastSocketError reads; success does
 * not clear it, so the slot tells something only right after a failure. The caller owns each
 * handle it gets and ends it with CloseSocket or AbortConnection. Name lookup reports separately,
 * through a status and the resolver's own code.
 */
#include "Platform/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
// One slot per thread, so a failure on one thread never replaces the code another is about to
// read.
thread_local int t_lastError = 0;

// Only the port is swapped here: the address must already be in network order.
sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

// Keeps errno of a failed call before anything else (a print) can change it.
template <typename Result>
Result Checked(Result result)
{
    if (result < 0) {
        t_lastError = errno;
    }
    return result;
}

ResolveStatus StatusOf(int code)
{
    switch (code) {
    case EAI_NONAME: return ResolveStatus::HostNotFound;
    case EAI_AGAIN: return ResolveStatus::TryAgain;
    case EAI_FAIL: return ResolveStatus::NonRecoverable;
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return ResolveStatus::NoAddress;
    default: return ResolveStatus::OtherError;
    }
}
} // namespace

SocketHandle OpenSocket(SocketKind kind)
{
    const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
    const int protocol = kind == SocketKind::Stream ? IPPROTO_TCP : IPPROTO_UDP;
    // Close-on-exec keeps the socket out of programs this process starts.
    return Checked(socket(AF_INET, type | SOCK_CLOEXEC, protocol));
}

bool ConnectSocket(SocketHandle handle, uint32_t address, uint16_t port)
{
    const sockaddr_in target = SocketAddress(address, port);
    return Checked(connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof(target))) == 0;
}

bool BindSocket(SocketHandle handle, uint32_t address, uint16_t port)
{
    const sockaddr_in local = SocketAddress(address, port);
    return Checked(bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local))) == 0;
}

// One send may take fewer bytes than offered, so the loop goes on from the first unsent byte: if
// 600 of 1000 go out, the next round offers the 400 from bytes + 600. A failure gives -1 even when
// earlier rounds sent something.
int64_t SendOnSocket(SocketHandle handle, const char* bytes, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        const ssize_t result = send(handle, bytes + sent, size - sent, MSG_NOSIGNAL);
        // A signal came before any byte was taken: the send is repeated, and nothing is recorded
        // as an error.
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (Checked(result) < 0) {
            return -1;
        }
        sent += static_cast<size_t>(result);
    }
    return static_cast<int64_t>(sent);
}

int64_t SendDatagram(SocketHandle handle, const char* bytes, size_t size, uint32_t address, uint16_t port)
{
    const sockaddr_in target = SocketAddress(address, port);
    return Checked(
        sendto(handle, bytes, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target), sizeof(target)));
}

int64_t ReceiveOnSocket(SocketHandle handle, char* buffer, size_t capacity)
{
    return Checked(recv(handle, buffer, capacity, 0));
}

int64_t ReceiveDatagram(SocketHandle handle, char* buffer, size_t capacity, uint32_t& fromAddress, uint16_t& fromPort)
{
    sockaddr_in from{};
    socklen_t fromSize = sizeof(from);
    const ssize_t result =
        Checked(recvfrom(handle, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from), &fromSize));
    // After a failure there is no sender to report, so both outputs become 0.
    fromAddress = result >= 0 ? from.sin_addr.s_addr : 0;
    fromPort = result >= 0 ? ntohs(from.sin_port) : 0;
    return result;
}

void ShutDownSocket(SocketHandle handle)
{
    // An unconnected datagram socket answers ENOTCONN, yet its blocked
    // receivers are woken all the same.
    shutdown(handle, SHUT_RDWR);
}

void CloseSocket(SocketHandle handle)
{
    close(handle);
}

void AbortConnection(SocketHandle handle)
{
    // Lingering switched on with zero seconds is what turns the close into a reset.
    const linger immediate{1, 0};
    setsockopt(handle, SOL_SOCKET, SO_LINGER, &immediate, sizeof(immediate));
    close(handle);
}

int LastSocketError()
{
    return t_lastError;
}

uint16_t LocalPort(SocketHandle handle)
{
    sockaddr_in local{};
    socklen_t size = sizeof(local);
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

bool WaitUntilReadable(SocketHandle handle, int timeoutMs)
{
    pollfd watched{handle, POLLIN, 0};
    // poll also counts a hang-up or an error as an event, so true means that a read will not
    // block, not that bytes are waiting. A timeout or an interrupting signal gives false.
    return poll(&watched, 1, timeoutMs) == 1;
}

SocketHandle ListenOnLoopback(uint16_t port, int backlog)
{
    const SocketHandle listener = OpenSocket(SocketKind::Stream);
    if (listener < 0) {
        return listener;
    }
    if (!BindSocket(listener, htonl(INADDR_LOOPBACK), port) || Checked(listen(listener, backlog)) != 0) {
        // Checked has already kept the errno of the failed step, so this close cannot change what
        // LastSocketError returns.
        close(listener);
        return kNoSocket;
    }
    return listener;
}

SocketHandle AcceptConnection(SocketHandle listener)
{
    return Checked(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

ResolveStatus ResolveIPv4(const std::string& host, std::string& dottedAddress, int& code)
{
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (code != 0 || found == nullptr) {
        return StatusOf(code);
    }
    // The text is made before the list is freed, since the address lives in that list.
    dottedAddress = FormatIPv4(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return ResolveStatus::Resolved;
}

uint32_t ParseIPv4(const std::string& dotted)
{
    return inet_addr(dotted.c_str());
}

std::string FormatIPv4(uint32_t address)
{
    in_addr value{};
    value.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &value, text, sizeof(text));
    return text;
}

uint32_t IPv4FromOctets(int32_t a, int32_t b, int32_t c, int32_t d)
{
    // Each part keeps its low 8 bits, so 256 becomes 0 and -1 becomes 255. The parts 127, 0, 0, 1
    // give 0x7F000001, which htonl then puts in network order.
    const uint32_t hostOrder = (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(b & 0xFF) << 16) |
                               (static_cast<uint32_t>(c & 0xFF) << 8) | static_cast<uint32_t>(d & 0xFF);
    return htonl(hostOrder);
}

} // namespace platform
