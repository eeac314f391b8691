#pragma once

#include "Platform/Sockets.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The far side of the network tests, on loopback at ports the system picks.
// Every wait is bounded, so a fault fails the test instead of hanging it.
namespace testpeer {

inline constexpr const char* kLoopback = "127.0.0.1";
inline constexpr std::chrono::milliseconds kArrives{3000};
// How long a test waits to see that something does not arrive.
inline constexpr std::chrono::milliseconds kQuiet{100};

// The bytes of the frames the transport sends with empty payloads at level 1.
std::string EmptyFrame(int type);

class UdpPeer {
public:
    // Bound to address (a loopback address) at port (0: a free one).
    explicit UdpPeer(const std::string& address = kLoopback, uint16_t port = 0);
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    uint16_t Port() const { return m_port; }
    void SendTo(uint16_t port, const std::string& bytes) const;
    // The next datagram within timeout, with the port it came from.
    std::optional<std::string> Receive(std::chrono::milliseconds timeout = kArrives,
                                       uint16_t* fromPort = nullptr) const;
    // The next datagram that is not a keep-alive.
    std::optional<std::string> ReceiveSkippingKeepAlives(std::chrono::milliseconds timeout = kArrives) const;

private:
    platform::SocketHandle m_handle;
    uint16_t m_port = 0;
};

class TcpConnection {
public:
    explicit TcpConnection(platform::SocketHandle handle) : m_handle(handle) {}
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void Send(const std::string& bytes) const;
    // Reads until count bytes have come or timeout passed.
    std::string Receive(size_t count, std::chrono::milliseconds timeout = kArrives) const;
    void Close();

private:
    platform::SocketHandle m_handle;
};

class TcpListener {
public:
    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    uint16_t Port() const { return m_port; }
    // The next connection within timeout, or null.
    std::unique_ptr<TcpConnection> Accept(std::chrono::milliseconds timeout = kArrives) const;

private:
    platform::SocketHandle m_handle;
    uint16_t m_port = 0;
};

// Captures standard output, where the transport prints, from Begin() to
// Take(). A failure reported meanwhile lands in the capture too, so whatever
// was captured is printed to stderr when the test has failed.
class CapturedOutput {
public:
    CapturedOutput() = default;
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    void Begin();
    std::string Take();

private:
    bool m_capturing = false;
};

// A loopback port that nothing listens on (it was free a moment ago).
uint16_t ClosedTcpPort();

} // namespace testpeer
