/*
 * Plays UDP clients against a manager in the server role and checks its answers together with the
 * client list they change. Start() brings the server up and learns its port, then each test sends
 * raw frames from a peer. Admission, refusal, time-out and disconnection are read from the frames
 * that come back, from Count() and from the printed client count.
 */
#include "Network/PackJob.h"

#include "Network/WzClient.h"
#include "Network/WzClientList.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"
#include "Support/TestEnvironment.h"
#include "engine/Network/TestClientManager.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <memory>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;
using testpeer::kQuiet;
using testpeer::UdpPeer;

namespace {
// The server role over UDP: its clients are told apart by address, and it
// answers each at the one client port (its remote port). So the second client
// sits on another loopback address at the same port as the first.
class ServerRole : public testing::Test {
protected:
    void Start(int32_t maxClients)
    {
        // The list gets the same 5000 and 1000 as the time-out and keep-alive in the settings
        // below, and the clock steps in the tests are worked out from them.
        m_clients = std::make_unique<WzClientList>(maxClients, 5000, 1000);
        WzConnectionSettings settings;
        settings.protocol = kProtocolUdp;
        settings.localPort = 0;
        settings.remotePort = m_first.Port();
        settings.timeout = 5000;
        settings.keepAlive = 1000;
        settings.clientList = m_clients.get();
        m_server = std::make_unique<TestClientManager>(settings, true);
        m_server->Start();
        // Local port 0 lets the system choose, so the real port is known only after Start(); 0
        // here means there is no bound socket.
        m_serverPort = m_server->BoundPort();
        ASSERT_NE(m_serverPort, 0);
    }

    testenv::ManualClock m_clock;
    UdpPeer m_first;
    // Declared before m_server so that it is destroyed after it: the settings hold only a raw
    // pointer to this list.
    std::unique_ptr<WzClientList> m_clients;
    std::unique_ptr<TestClientManager> m_server;
    uint16_t m_serverPort = 0;
};
} // namespace

TEST_F(ServerRole, WelcomesAClientAndQueuesItsMessages)
{
    testpeer::CapturedOutput output;
    Start(4);
    // Capturing begins after Start(), so the exact comparison below sees only what the client's
    // packets cause to be printed.
    output.Begin();
    m_first.SendTo(m_serverPort, EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(m_first.Receive(), EmptyFrame(WzPacketWelcome));
    // The 5 in the header matches the length of the payload, hello.
    m_first.SendTo(m_serverPort, std::string("NP2.1:5 hello") + kFrameEnd);
    ASSERT_TRUE(m_server->ReceiveAtLeast(1, kArrives));
    EXPECT_EQ(output.Take(), "Number of clients: 1\n");
    ASSERT_EQ(m_server->received.size(), 1u); // the request itself is not queued
    EXPECT_EQ(m_server->received[0].payload, "hello");
    ASSERT_EQ(m_clients->Count(), 1);
    EXPECT_TRUE(m_clients->CopyClients()[0]->IsVerified());
}

TEST_F(ServerRole, TurnsAwayAClientBeyondItsMaximum)
{
    testpeer::CapturedOutput output;
    Start(1);
    const UdpPeer second("127.0.0.2", m_first.Port());
    output.Begin();
    m_first.SendTo(m_serverPort, EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(m_first.Receive(), EmptyFrame(WzPacketWelcome));
    second.SendTo(m_serverPort, EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(second.Receive(), EmptyFrame(WzPacketServerFull));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] { return m_clients->Count() == 1; }));
    // The count is printed for the refused client too, and it still reads 1.
    EXPECT_EQ(output.Take(), "Number of clients: 1\nNumber of clients: 1\n");
}

TEST_F(ServerRole, KeepsEachClientAliveAndDropsItAfterItsTimeOut)
{
    testpeer::CapturedOutput output;
    Start(4);
    m_first.SendTo(m_serverPort, EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(m_first.Receive(), EmptyFrame(WzPacketWelcome));
    m_clock.Advance(1001);
    EXPECT_EQ(m_first.Receive(), EmptyFrame(WzPacketKeepAlive));
    output.Begin();
    // 1001 + 4000 = 5001 ms since the client's last packet, just over the limit of 5000. The
    // keep-alive the server sent in between does not extend it.
    m_clock.Advance(4000);
    ASSERT_TRUE(BecomesTrue(kArrives, [this] { return m_clients->Count() == 0; }));
    EXPECT_NE(output.Take().find("\nConnection timeout for client 0.\nNumber of clients: 0\n"), std::string::npos);
}

TEST_F(ServerRole, ADisconnectingClientIsRemoved)
{
    Start(4);
    m_first.SendTo(m_serverPort, EmptyFrame(WzPacketConnectRequest));
    EXPECT_EQ(m_first.Receive(), EmptyFrame(WzPacketWelcome));
    m_first.SendTo(m_serverPort, EmptyFrame(WzPacketDisconnection));
    // The clock does not move in this test, so the removal comes from the packet and not from a
    // time-out.
    EXPECT_TRUE(BecomesTrue(kArrives, [this] { return m_clients->Count() == 0; }));
    // Losing its last client does not stop the server.
    EXPECT_TRUE(m_server->IsRunning());
}
