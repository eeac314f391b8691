#pragma once
// Platform layer: IPv4 sockets and host-name resolution.
// Provides: stream and datagram sockets (open, connect, bind, send, receive,
// shut down, close), a loopback listener for local peers, host names resolved
// to their first IPv4 address, dotted-address conversion, and the error code of
// the calling thread's last failed call. Addresses are IPv4 in network byte
// order, ports in host byte order. Every send passes MSG_NOSIGNAL, so a peer
// that went away is a failed send, never a signal that ends the program.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;

enum class SocketKind { Stream, Datagram };

enum class ResolveStatus { Resolved, HostNotFound, TryAgain, NonRecoverable, NoAddress, OtherError };

// A new IPv4 socket (TCP for Stream, UDP for Datagram); a negative handle on
// failure. Handle 0 is a valid socket.
SocketHandle OpenSocket(SocketKind kind);

bool ConnectSocket(SocketHandle handle, uint32_t address, uint16_t port);
bool BindSocket(SocketHandle handle, uint32_t address, uint16_t port);

// Writes all size bytes on a connected socket; the count written, or -1.
int64_t SendOnSocket(SocketHandle handle, const char* bytes, size_t size);
// One datagram; the count sent, or -1.
int64_t SendDatagram(SocketHandle handle, const char* bytes, size_t size, uint32_t address, uint16_t port);

// Blocking reads: the count read, 0 when a stream's peer closed (or the socket
// was shut down), -1 on error. A datagram longer than capacity is cut.
int64_t ReceiveOnSocket(SocketHandle handle, char* buffer, size_t capacity);
int64_t ReceiveDatagram(SocketHandle handle, char* buffer, size_t capacity, uint32_t& fromAddress, uint16_t& fromPort);

// Ends both directions; a thread blocked in a receive or a connect on the
// socket returns. The handle stays open until CloseSocket.
void ShutDownSocket(SocketHandle handle);
void CloseSocket(SocketHandle handle);
// Closes a stream socket with a reset, dropping what it has not sent: the
// peer's next read fails instead of seeing an orderly end.
void AbortConnection(SocketHandle handle);

// The error code (errno) of the calling thread's last failed socket call.
int LastSocketError();

// The port the socket is bound to; 0 when it is not bound.
uint16_t LocalPort(SocketHandle handle);

// Waits at most timeoutMs for the socket to have something to read.
bool WaitUntilReadable(SocketHandle handle, int timeoutMs);

// A stream socket listening on 127.0.0.1 at port (0: any free port), with
// room for backlog connections not yet accepted; negative on failure.
// AcceptConnection blocks for the next peer.
SocketHandle ListenOnLoopback(uint16_t port, int backlog = 4);
SocketHandle AcceptConnection(SocketHandle listener);

// The first IPv4 address of host as a dotted text, through the system resolver;
// code receives the resolver's own code when it fails.
ResolveStatus ResolveIPv4(const std::string& host, std::string& dottedAddress, int& code);

// A dotted address in network order; 0xFFFFFFFF (255.255.255.255) when the
// text is not one.
uint32_t ParseIPv4(const std::string& dotted);
std::string FormatIPv4(uint32_t address);
// Four parts, most significant first, in network order.
uint32_t IPv4FromOctets(int32_t a, int32_t b, int32_t c, int32_t d);

} // namespace platform
