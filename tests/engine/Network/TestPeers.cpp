/*
 * Wraps platform sockets as the remote end of a connection: a UDP peer, and a TCP listener that
 * hands out accepted connections. Failures while setting up or sending are reported through
 * EXPECT, whereas a receive or accept that gets nothing in time returns an empty optional, a null
 * pointer or a shorter string for the test to judge. CapturedOutput is separate and collects what
 * is printed meanwhile.
 */
#include "engine/Network/TestPeers.h"

#include "Network/WzPacketFraming.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace testpeer {
namespace {
int Milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<int>(duration.count());
}
} // namespace

std::string EmptyFrame(int type)
{
    return BuildFrame(type, 1, "");
}

UdpPeer::UdpPeer(const std::string& address, uint16_t port)
    : m_handle(platform::OpenSocket(platform::SocketKind::Datagram))
{
    // EXPECT and not ASSERT, which cannot be used in a constructor.
    EXPECT_GE(m_handle, 0);
    EXPECT_TRUE(platform::BindSocket(m_handle, platform::ParseIPv4(address), port));
    // Read back from the socket, since port 0 lets the system choose.
    m_port = platform::LocalPort(m_handle);
}

UdpPeer::~UdpPeer()
{
    platform::CloseSocket(m_handle);
}

void UdpPeer::SendTo(uint16_t port, const std::string& bytes) const
{
    EXPECT_EQ(platform::SendDatagram(m_handle, bytes.data(), bytes.size(), platform::ParseIPv4(kLoopback), port),
              static_cast<int64_t>(bytes.size()));
}

std::optional<std::string> UdpPeer::Receive(std::chrono::milliseconds timeout, uint16_t* fromPort) const
{
    if (!platform::WaitUntilReadable(m_handle, Milliseconds(timeout))) {
        return std::nullopt;
    }
    // Larger than any UDP datagram, so none is cut short.
    std::vector<char> buffer(65536);
    uint32_t address = 0;
    uint16_t port = 0;
    const int64_t count = platform::ReceiveDatagram(m_handle, buffer.data(), buffer.size(), address, port);
    // Only a negative count is a failure; an empty datagram gives an empty string, not nullopt.
    if (count < 0) {
        return std::nullopt;
    }
    if (fromPort != nullptr) {
        *fromPort = port;
    }
    return std::string(buffer.data(), static_cast<size_t>(count));
}

std::optional<std::string> UdpPeer::ReceiveSkippingKeepAlives(std::chrono::milliseconds timeout) const
{
    for (;;) {
        // The timeout applies to each datagram: with 100 ms, a keep-alive after 80 ms starts
        // another wait of 100.
        std::optional<std::string> datagram = Receive(timeout);
        if (!datagram || *datagram != EmptyFrame(8)) {
            return datagram;
        }
    }
}

TcpConnection::~TcpConnection()
{
    Close();
}

void TcpConnection::Send(const std::string& bytes) const
{
    EXPECT_EQ(platform::SendOnSocket(m_handle, bytes.data(), bytes.size()), static_cast<int64_t>(bytes.size()));
}

std::string TcpConnection::Receive(size_t count, std::chrono::milliseconds timeout) const
{
    // One deadline covers all the reads: if the first bytes take 1200 of 3000 ms, 1800 remain for
    // the rest.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    std::vector<char> buffer(4096);
    while (received.size() < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !platform::WaitUntilReadable(m_handle, Milliseconds(left))) {
            break;
        }
        // Never reads past count, so later bytes stay for the next call. For 5000 bytes the first
        // read asks for 4096 and, if filled, the next for 904.
        const int64_t read =
            platform::ReceiveOnSocket(m_handle, buffer.data(), std::min(buffer.size(), count - received.size()));
        // 0 means the other side has closed; the bytes read so far are still returned.
        if (read <= 0) {
            break;
        }
        received.append(buffer.data(), static_cast<size_t>(read));
    }
    return received;
}

void TcpConnection::Close()
{
    if (m_handle >= 0) {
        platform::CloseSocket(m_handle);
        // Makes a second Close(), such as the destructor's, do nothing, so a handle the system has
        // reused is not closed by mistake.
        m_handle = platform::kNoSocket;
    }
}

TcpListener::TcpListener() : m_handle(platform::ListenOnLoopback(0))
{
    EXPECT_GE(m_handle, 0);
    m_port = platform::LocalPort(m_handle);
}

TcpListener::~TcpListener()
{
    platform::CloseSocket(m_handle);
}

std::unique_ptr<TcpConnection> TcpListener::Accept(std::chrono::milliseconds timeout) const
{
    if (!platform::WaitUntilReadable(m_handle, Milliseconds(timeout))) {
        return nullptr;
    }
    const platform::SocketHandle accepted = platform::AcceptConnection(m_handle);
    return accepted >= 0 ? std::make_unique<TcpConnection>(accepted) : nullptr;
}

void CapturedOutput::Begin()
{
    // Ends a capture still running, because GoogleTest allows only one on stdout at a time.
    Take();
    testing::internal::CaptureStdout();
    m_capturing = true;
}

CapturedOutput::~CapturedOutput()
{
    Take();
}

std::string CapturedOutput::Take()
{
    if (!m_capturing) {
        return "";
    }
    m_capturing = false;
    const std::string captured = testing::internal::GetCapturedStdout();
    if (testing::Test::HasFailure()) {
        std::fprintf(stderr, "Output while failing:\n%s\n", captured.c_str());
    }
    return captured;
}

uint16_t ClosedTcpPort()
{
    // The listener closes on return, which frees the port after its number has been read.
    const TcpListener listener;
    return listener.Port();
}

} // namespace testpeer
