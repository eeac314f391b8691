/*
 * Checks what a socket sends and prints when it sends, connects, binds, keeps a connection alive
 * and closes. Most tests point a UDP socket at a loopback peer and compare the datagrams that
 * arrive; where nothing may be sent, they wait for kQuiet and expect no datagram. Printed lines
 * are compared through captured output, which begins after the setup so that it holds just the
 * call under test. The log level is a global that decides which lines appear, so tests that raise
 * it use the fixture that resets it.
 */
#include "Network/WzSocket.h"

#include "App/KeScrambler.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzPacketType.h"
#include "Support/TestEnvironment.h"
#include "engine/Network/TestPeers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

using testpeer::EmptyFrame;
using testpeer::kQuiet;
using testpeer::UdpPeer;

namespace {
// A UDP socket on a free local port whose remote endpoint is the peer.
std::unique_ptr<WzSocket> UdpSocketTo(const UdpPeer& peer)
{
    auto socket = std::make_unique<WzSocket>(kProtocolUdp, peer.Port());
    socket->SetHandle(platform::OpenSocket(platform::SocketKind::Datagram));
    // Port 0 lets the system pick a free local port, so tests cannot collide over a fixed one.
    EXPECT_TRUE(platform::BindSocket(socket->Handle(), platform::ParseIPv4(testpeer::kLoopback), 0));
    // Calls such as SendCloseNotice() take no address, so the peer has to be stored in the socket
    // for them to reach it.
    socket->SetEndpoint(WzEndpoint(testpeer::kLoopback, peer.Port()));
    return socket;
}

class SocketLog : public testing::Test {
protected:
    void SetUp() override { WzPacketLogLevel = 0; }
    void TearDown() override { WzPacketLogLevel = 0; }
};
} // namespace

TEST(WzSocketSend, FramesAPayloadAtEachLevel)
{
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    const std::string payload = "4.1";
    ASSERT_TRUE(socket->SendTo(WzPacketData, 0, true, true, payload, socket->GetEndpoint()));
    EXPECT_EQ(peer.Receive(), std::string("NP2.1:3 4.1") + kFrameEnd); // level 0: the default, 1
    for (int32_t level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(socket->SendTo(WzPacketData, level, true, true, payload, socket->GetEndpoint()));
        // A datagram that never came turns into an empty string. That fails the header comparison
        // and ends the test before back() is called on it.
        const std::string bytes = peer.Receive().value_or("");
        const std::string header = "NP2." + std::to_string(level) + ":";
        ASSERT_EQ(bytes.compare(0, header.size(), header), 0) << bytes;
        ASSERT_EQ(bytes.back(), kFrameEnd);
        const size_t space = bytes.find(' ');
        // Takes what lies between the first space and the end byte. At level 1 the frame has 12
        // bytes with the space at index 7, so 12 - 7 - 2 leaves the 3 bytes of "4.1".
        const std::string sent = bytes.substr(space + 1, bytes.size() - space - 2);
        // The header counts the bytes as sent, after scrambling, since the receiver needs that
        // number to cut the payload.
        EXPECT_EQ(bytes.substr(header.size(), space - header.size()), std::to_string(sent.size()));
        EXPECT_EQ(DecryptPayload(sent, level), payload);
        // Level 1 has to leave the payload readable, and levels 2 to 4 have to change it.
        EXPECT_EQ(sent == payload, level == 1);
    }
    ASSERT_TRUE(socket->SendTo(WzPacketKeepAlive, 0, true, true, "", socket->GetEndpoint()));
    EXPECT_EQ(peer.Receive(), std::string("NP8.1:0 ") + kFrameEnd);
}

TEST(WzSocketSend, HeaderlessPacketsGoOutUnchangedAtAnyLevel)
{
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    // The text holds a frame end byte in its middle, which a framed payload may not contain. A
    // headerless packet has no frame to break, so it passes, and the level of 4 has no effect on
    // it.
    const std::string upload = std::string("POST / HTTP/1.1\r\n\r\nline ") + kFrameEnd + " end";
    ASSERT_TRUE(socket->SendTo(WzPacketHeaderless, 4, true, true, upload, socket->GetEndpoint()));
    EXPECT_EQ(peer.Receive(), upload);
}

TEST(WzSocketSend, RefusesFramedPayloadsThatWouldEndTheFrameEarly)
{
    testpeer::CapturedOutput output;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    // If this went out, a receiver would end the frame after "a" and read the rest, closed by the
    // real end byte, as a disconnection.
    const std::string injected = std::string("a") + kFrameEnd + "NP5.1:0 ";
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and hold just "a".
    const std::string zero = std::string("a\0b", 3);
    output.Begin();
    EXPECT_FALSE(socket->SendTo(WzPacketData, 1, true, true, injected, socket->GetEndpoint()));
    EXPECT_FALSE(socket->SendTo(WzPacketData, 1, true, true, zero, socket->GetEndpoint()));
    output.Take();
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
}

TEST_F(SocketLog, AClosedSocketSendsAndPrintsNothing)
{
    testpeer::CapturedOutput output;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    socket->MarkClosed();
    // At the highest level used here, any line that a send could print would show up, so the empty
    // output means that the call ended before it logged anything.
    WzPacketLogLevel = 5;
    output.Begin();
    EXPECT_FALSE(socket->SendTo(WzPacketData, 1, false, true, "4.1", socket->GetEndpoint()));
    EXPECT_EQ(output.Take(), "");
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
}

TEST_F(SocketLog, AFailedSendIsAFailureWhetherOrNotItIsReported)
{
    testpeer::CapturedOutput output;
    WzSocket unconnected(kProtocolTcp, 80);
    // The stream socket is open but was never connected, so sending on it has to fail.
    unconnected.SetHandle(platform::OpenSocket(platform::SocketKind::Stream));
    output.Begin();
    // The last argument decides whether the failure is printed. The return value is false either
    // way, so callers can rely on it without the message.
    EXPECT_FALSE(unconnected.SendTcp("4.1", WzPacketData, 1, false, false));
    EXPECT_EQ(output.Take(), "");
    output.Begin();
    EXPECT_FALSE(unconnected.SendTcp("4.1", WzPacketData, 1, false, true));
    const std::string printed = output.Take();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The error text after it is left unchecked because it depends on the platform.
    EXPECT_EQ(printed.rfind("Failed to send packet '4.1': return value = -1.\n Error: ", 0), 0u) << printed;
}

TEST_F(SocketLog, HidesHeaderlessPayloadsInEverySendLine)
{
    testpeer::CapturedOutput output;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    const std::string login = "qcode=LOGIN&username=ann&password=hunter2";
    WzPacketLogLevel = 3;
    output.Begin();
    ASSERT_TRUE(socket->SendTo(WzPacketHeaderless, 1, false, true, login, socket->GetEndpoint()));
    EXPECT_EQ(output.Take(), "\nHeaderless Packet sent: " + std::to_string(login.size()) + " bytes\n");

    // The failure message is printed by a different route than the line for a sent packet, so it
    // needs its own check that it gives the length and keeps the payload out.
    WzSocket unconnected(kProtocolTcp, 80);
    unconnected.SetHandle(platform::OpenSocket(platform::SocketKind::Stream));
    output.Begin();
    EXPECT_FALSE(unconnected.SendTcp(login, WzPacketHeaderless, 1, false, true));
    const std::string failure = output.Take();
    EXPECT_EQ(failure.find("hunter2"), std::string::npos) << failure;
    EXPECT_NE(failure.find(std::to_string(login.size()) + " bytes"), std::string::npos) << failure;
}

TEST_F(SocketLog, PrintsSentPacketsByTypeAtTheLevelsThatShowThem)
{
    testpeer::CapturedOutput output;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    for (int32_t logLevel = 0; logLevel <= 5; ++logLevel) {
        SCOPED_TRACE(logLevel);
        WzPacketLogLevel = logLevel;
        output.Begin();
        socket->SendTo(WzPacketData, 4, false, true, "4.1", socket->GetEndpoint());
        socket->SendTo(WzPacketWelcome, 1, false, true, "", socket->GetEndpoint());
        socket->SendTo(WzPacketKeepAlive, 1, false, true, "", socket->GetEndpoint());
        const std::string printed = output.Take();
        // Levels 1, 3 and 5 show the sent lines and levels 4 and 5 the encryption dump, so 5 shows
        // both, while 0 and 2 show nothing. The keep-alive adds no line at any level.
        const bool sentLines = logLevel == 1 || logLevel == 3 || logLevel == 5;
        const bool dump = logLevel >= 4;
        std::string expected;
        if (dump) {
            EXPECT_EQ(printed.rfind("\nEncrypting packet to '", 0), 0u) << printed;
            // The scrambled bytes are not predicted here. The dump is copied from the output up to
            // and including the three characters that end it, and everything after that is
            // compared exactly.
            expected = printed.substr(0, printed.find("'.\n") + 3);
        }
        if (sentLines) {
            expected += "\nPacket sent with advanced encryption: 4.1\n\nWelcome Packet sent\n";
        }
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(SocketLog, ConnectToAClosedPortFailsOnceWithItsMessages)
{
    testpeer::CapturedOutput output;
    const uint16_t port = testpeer::ClosedTcpPort();
    WzSocket socket(kProtocolTcp, port);
    socket.SetHandle(platform::OpenSocket(platform::SocketKind::Stream));
    output.Begin();
    EXPECT_FALSE(socket.Connect(false, 100, WzEndpoint(testpeer::kLoopback, port)));
    // The whole output is compared, so a second attempt would add its lines and fail the test.
    EXPECT_EQ(output.Take(), "Connecting to port " + std::to_string(port) +
                                 "..\nFailed to connect. \nError: " + std::to_string(ECONNREFUSED) + "\n");
}

TEST_F(SocketLog, ConnectNeverTriesTheUnknownAddress)
{
    testpeer::CapturedOutput output;
    WzSocket socket(kProtocolTcp, 80);
    socket.SetHandle(platform::OpenSocket(platform::SocketKind::Stream));
    output.Begin();
    // An endpoint without an address has to be turned away before an attempt is announced, hence
    // no "Connecting" line.
    EXPECT_FALSE(socket.Connect(true, 1, WzEndpoint()));
    EXPECT_EQ(output.Take().find("Connecting"), std::string::npos);
}

TEST(WzSocketConnect, OverUdpSendsOneConnectRequest)
{
    testpeer::CapturedOutput output;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    output.Begin();
    // Over UDP the result is false although the request did go out, so false does not mean that
    // nothing was sent.
    EXPECT_FALSE(socket->Connect(false, 100, socket->GetEndpoint()));
    EXPECT_EQ(output.Take(), "Connecting to port " + std::to_string(peer.Port()) + "..\n");
    EXPECT_EQ(peer.Receive(), EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
}

TEST(WzSocketClose, TheCloseNoticeGoesOutOnceAndSilencesTheDisconnection)
{
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    socket->SendCloseNotice();
    socket->SendCloseNotice();
    // Three calls give one datagram: the repeated notice is swallowed, and so is a disconnection
    // that follows a notice.
    socket->SendDisconnect(socket->GetEndpoint());
    EXPECT_TRUE(socket->CloseNoticeSent());
    EXPECT_EQ(peer.Receive(), EmptyFrame(WzPacketCloseNotice));
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
}

TEST(WzSocketClose, ClosesItsHandleOnce)
{
    testpeer::CapturedOutput output;
    WzSocket socket(kProtocolUdp, 2000);
    socket.SetHandle(platform::OpenSocket(platform::SocketKind::Datagram));
    socket.SetVerified(true);
    // The line is put together before Close(), while the handle still has its value.
    const std::string line = "\nClosing connection to socket with handle " + std::to_string(socket.Handle()) + ".\n";
    output.Begin();
    socket.Close();
    // The second call must not reach the system, which may already have given the same handle
    // number to another socket.
    socket.Close();
    EXPECT_EQ(output.Take(), line);
    EXPECT_FALSE(socket.IsVerified());
    EXPECT_TRUE(socket.IsClosed());
}

TEST(WzSocketBind, GivesUpOnAPortThatStaysTaken)
{
    testpeer::CapturedOutput output;
    // The peer holds its port until the test ends, so every attempt to bind it fails. The messages
    // are only searched for, which leaves the number of attempts open.
    const UdpPeer holder;
    WzSocket socket(kProtocolUdp, 2000);
    socket.SetHandle(platform::OpenSocket(platform::SocketKind::Datagram));
    output.Begin();
    EXPECT_FALSE(socket.Bind(holder.Port()));
    const std::string printed = output.Take();
    EXPECT_NE(printed.find("Failed to bind socket. ReAttempting to bind.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Failed to bind socket. Giving up.\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Socket binded."), std::string::npos) << printed;
}

TEST(WzSocketBind, BindsAFreePort)
{
    testpeer::CapturedOutput output;
    WzSocket socket(kProtocolUdp, 2000);
    socket.SetHandle(platform::OpenSocket(platform::SocketKind::Datagram));
    output.Begin();
    // The log repeats the port as asked for, 0, while the system picks the real one, which is read
    // back from the handle below.
    EXPECT_TRUE(socket.Bind(0));
    EXPECT_EQ(output.Take(), "Binding socket to port 0\nSocket binded.\n");
    EXPECT_NE(platform::LocalPort(socket.Handle()), 0);
}

TEST(WzSocketKeepAlive, GoesOutOnlyOnceTheIntervalHasPassed)
{
    testenv::ManualClock clock;
    const UdpPeer peer;
    const std::unique_ptr<WzSocket> socket = UdpSocketTo(peer);
    socket->SetKeepAlive(1000);
    // The interval has to be exceeded: at exactly 1000 nothing is sent, and at 1001 the keep-alive
    // goes out.
    clock.Advance(1000);
    socket->SendKeepAlive(nullptr);
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
    clock.Advance(1);
    socket->SendKeepAlive(nullptr);
    EXPECT_EQ(peer.Receive(), EmptyFrame(WzPacketKeepAlive));
    // A sent keep-alive starts the interval again, so calling straight away sends nothing.
    socket->SendKeepAlive(nullptr);
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);

    // An interval of 0 turns keep-alives off, however much time passes.
    socket->SetKeepAlive(0);
    clock.Advance(100000);
    socket->SendKeepAlive(nullptr);
    EXPECT_EQ(peer.Receive(kQuiet), std::nullopt);
}
