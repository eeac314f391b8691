/*
 * Runs the socket wrappers against real loopback sockets and the system's own resolver, so the
 * results come from the platform and not from a mock. Waits that could go on for ever are bounded
 * by kHang, which turns a blocked call into a test failure. The last test needs no socket and
 * checks the conversion between dotted text and address words.
 */
#include "Platform/Sockets.h"

#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using boundedwait::FinishesWithin;
using boundedwait::kHang;

// Stopping a network manager relies on this: the receive job blocks in a
// datagram receive, and only the shut-down of its socket can end the wait.
TEST(Sockets, ShutDownEndsABlockedDatagramReceive)
{
    const platform::SocketHandle handle = platform::OpenSocket(platform::SocketKind::Datagram);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(platform::BindSocket(handle, platform::ParseIPv4(testpeer::kLoopback), 0));
    // Starts at -2, which differs from the 0 expected below, so a receiver that never stored its
    // result cannot pass.
    std::atomic<int64_t> result{-2};
    std::thread receiver([&] {
        char buffer[64];
        uint32_t address = 0;
        uint16_t port = 0;
        result = platform::ReceiveDatagram(handle, buffer, sizeof(buffer), address, port);
    });
    // Lets the receiver reach its blocking call first, since the wake-up of a waiting thread is
    // what is tested.
    boundedwait::LetOthersRun();
    platform::ShutDownSocket(handle);
    FinishesWithin(kHang, "a receive after the shut-down", [&] { receiver.join(); });
    EXPECT_EQ(result.load(), 0);
    // Closed after the join: a descriptor closed earlier could be reused while the receiver still
    // holds its number.
    platform::CloseSocket(handle);
}

TEST(Sockets, SendingToAPeerThatLeftFailsInsteadOfRaisingASignal)
{
    const testpeer::TcpListener listener;
    const platform::SocketHandle handle = platform::OpenSocket(platform::SocketKind::Stream);
    ASSERT_TRUE(platform::ConnectSocket(handle, platform::ParseIPv4(testpeer::kLoopback), listener.Port()));
    std::unique_ptr<testpeer::TcpConnection> peer = listener.Accept();
    ASSERT_NE(peer, nullptr);
    peer->Close();
    // The first send may still be taken by the system; one of the next is refused.
    const std::string bytes(1024, 'x');
    const bool failed =
        boundedwait::BecomesTrue(kHang, [&] { return platform::SendOnSocket(handle, bytes.data(), bytes.size()) < 0; });
    EXPECT_TRUE(failed);
    // Read before CloseSocket, whose own system call could replace the error code.
    EXPECT_NE(platform::LastSocketError(), 0);
    platform::CloseSocket(handle);
}

TEST(Sockets, ResolvesLocalNamesAndReportsUnknownOnes)
{
    std::string address;
    int code = 0;
    EXPECT_EQ(platform::ResolveIPv4("localhost", address, code), platform::ResolveStatus::Resolved);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(platform::ResolveIPv4("", address, code), platform::ResolveStatus::HostNotFound);
    EXPECT_NE(code, 0);
}

TEST(Sockets, ConvertsDottedAddresses)
{
    EXPECT_EQ(platform::ParseIPv4("127.0.0.1"), platform::IPv4FromOctets(127, 0, 0, 1));
    EXPECT_EQ(platform::FormatIPv4(platform::IPv4FromOctets(10, 1, 2, 3)), "10.1.2.3");
    EXPECT_EQ(platform::IPv4FromOctets(0, 0, 0, 0), 0u);
    // Unreadable text gives all bits set, which keeps 0 free as the valid result for 0.0.0.0.
    EXPECT_EQ(platform::ParseIPv4("not an address"), 0xFFFFFFFFu);
}
