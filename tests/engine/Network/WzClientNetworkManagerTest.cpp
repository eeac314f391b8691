/*
 * Exercises the client manager's base class through TestClientManager: its send queue, the pairing
 * of starts and stops, console events, and connections that cannot be made. The far side is a
 * loopback peer or listener, and silence is checked by a short wait on it. No manual clock is used
 * here.
 */
#include "Network/WzClientNetworkManager.h"

#include "Network/WzPacketFraming.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzServerEndpoint.h"
#include "Network/WzSocket.h"
#include "engine/Network/TestClientManager.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;
using testpeer::kQuiet;

TEST(WzClientNetworkManager, NotifiesEachQueuedPacketOnceItIsInTheQueue)
{
    // The manager is not started, so port 80 is not contacted.
    TestClientManager manager(TcpClientSettings(80));
    manager.QueueSend(WzPacketHeaderless, 1, "first");
    manager.QueueSend(WzPacketHeaderless, 1, "second");
    // Sizes 1 and 2 show that the notice follows the insertion; a notice before it would record 0
    // and 1.
    EXPECT_EQ(manager.queueSizesSeenByNotice, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(manager.SendQueue()[1].payload, "second");
}

TEST(WzClientNetworkManager, FlushesTheQueueInOrderAndEmptiesIt)
{
    const testpeer::UdpPeer server;
    TestClientManager manager(UdpClientSettings(server.Port()));
    // Flushing an empty queue before the first start must do no harm.
    manager.FlushSendQueue();
    manager.Start();
    // Takes the connect request off the socket so that the next two datagrams are the queued ones.
    // The peer sends no welcome, so the data goes out without waiting for one.
    ASSERT_EQ(server.Receive(), EmptyFrame(WzPacketConnectRequest));
    manager.QueueSend(WzPacketData, 0, "one");
    manager.QueueSend(WzPacketData, 0, "two");
    manager.FlushSendQueue();
    EXPECT_TRUE(manager.SendQueue().empty());
    EXPECT_EQ(server.Receive(), std::string("NP2.1:3 one") + kFrameEnd);
    EXPECT_EQ(server.Receive(), std::string("NP2.1:3 two") + kFrameEnd);

    manager.Stop();
    manager.QueueSend(WzPacketData, 0, "lost");
    // A flush while stopped drops the packets, so they do not linger until a later start.
    manager.FlushSendQueue();
    EXPECT_TRUE(manager.SendQueue().empty());
    EXPECT_EQ(server.Receive(kQuiet), std::nullopt);
}

TEST(WzClientNetworkManager, SendsNothingAndPrintsNothingWhileStopped)
{
    testpeer::CapturedOutput output;
    const testpeer::UdpPeer server;
    TestClientManager manager(UdpClientSettings(server.Port()));
    EXPECT_FALSE(manager.Send("early", WzPacketData, 0));
    manager.Start();
    manager.Stop();
    // Only the late send is captured, as starting and stopping may print lines of their own.
    output.Begin();
    EXPECT_FALSE(manager.Send("late", WzPacketData, 0));
    EXPECT_EQ(output.Take(), "");
}

TEST(WzClientNetworkManager, StopsOncePerStart)
{
    const testpeer::UdpPeer server;
    TestClientManager manager(UdpClientSettings(server.Port()));
    manager.Start();
    manager.Stop();
    // BeginStop() turns this second call away, so the body has run once; after another start it
    // may run again.
    manager.Stop();
    EXPECT_EQ(manager.stopBodiesRun, 1);
    EXPECT_TRUE(manager.IsStopped());
    EXPECT_FALSE(manager.IsRunning());
    manager.Start();
    EXPECT_TRUE(manager.IsRunning());
    manager.Stop();
    EXPECT_EQ(manager.stopBodiesRun, 2);
}

TEST(WzClientNetworkManager, AConsoleEventStopsThePublishedManagerOnce)
{
    const testpeer::UdpPeer server;
    TestClientManager manager(UdpClientSettings(server.Port()));
    // Constructing the manager is enough to publish it, and OnConsoleControl() is given no manager
    // of its own.
    ASSERT_EQ(WzNetworkManager::Published(), &manager);
    manager.Start();
    // Event 3 is not handled and leaves the manager running. Events 2 and 0 both return true, but
    // the second finds it already stopped.
    EXPECT_FALSE(OnConsoleControl(3));
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_TRUE(OnConsoleControl(2));
    EXPECT_TRUE(OnConsoleControl(0));
    EXPECT_EQ(manager.stopBodiesRun, 1);
    EXPECT_TRUE(manager.IsStopped());
}

TEST(WzClientNetworkManager, NeverConnectsWhenTheLookupFailed)
{
    testpeer::CapturedOutput output;
    // On Linux 0.0.0.0 reaches this machine: a peer listening here must hear nothing.
    const testpeer::UdpPeer udpServer("0.0.0.0");
    const testpeer::TcpListener tcpServer;
    for (const int32_t protocol : {kProtocolUdp, kProtocolTcp}) {
        SCOPED_TRACE(protocol);
        const uint16_t port = protocol == kProtocolUdp ? udpServer.Port() : tcpServer.Port();
        WzConnectionSettings settings = protocol == kProtocolUdp ? UdpClientSettings(port) : TcpClientSettings(port);
        output.Begin();
        settings.server = WzServerEndpoint("", static_cast<uint16_t>(port));
        // Created anew for each protocol and destroyed at the end of the pass, before the peers
        // are checked.
        TestClientManager manager(settings);
        manager.Start();
        // Checked without waiting, because the start must already have failed when Start()
        // returns.
        EXPECT_TRUE(manager.IsStopped());
        EXPECT_FALSE(manager.IsRunning());
        EXPECT_EQ(output.Take().find("Connecting"), std::string::npos);
    }
    // Both peers outlive the loop, so one quiet wait on each covers every attempt.
    EXPECT_EQ(udpServer.Receive(kQuiet), std::nullopt);
    EXPECT_EQ(tcpServer.Accept(kQuiet), nullptr);
}

TEST(WzClientNetworkManager, AStartAfterAFailedConnectReleasesItAndConnectsAgain)
{
    testpeer::CapturedOutput output;
    const testpeer::TcpListener listener;
    TestClientManager manager(TcpClientSettings(testpeer::ClosedTcpPort()));
    output.Begin();
    manager.Start();
    // A refused TCP connection is noticed only after Start() has returned, hence the wait.
    ASSERT_TRUE(BecomesTrue(kArrives, [&] { return manager.IsStopped(); }));
    EXPECT_NE(manager.GetSocket(), nullptr); // kept until the manager releases it
    // Start() reads the public settings each time, so the next start goes to the listener.
    manager.settings = TcpClientSettings(listener.Port());
    manager.Start();
    EXPECT_NE(listener.Accept(), nullptr);
    EXPECT_TRUE(BecomesTrue(kArrives, [&] { return manager.HasTraffic(); }));
    output.Take();
    // The failed connection was cleaned up by the second Start() and not by Stop(). This is read
    // before the destructor stops the manager.
    EXPECT_EQ(manager.stopBodiesRun, 0);
}

TEST(WzClientNetworkManager, ALocalPortThatCannotBeBoundStopsTheManager)
{
    testpeer::CapturedOutput output;
    const testpeer::UdpPeer server;
    // Bound to all addresses, so the port is taken whichever local address the client binds.
    const testpeer::UdpPeer holder("0.0.0.0");
    WzConnectionSettings settings = UdpClientSettings(server.Port());
    settings.localPort = holder.Port();
    TestClientManager manager(settings);
    output.Begin();
    manager.Start();
    output.Take();
    EXPECT_TRUE(manager.IsStopped());
    // A failed bind must also keep the connect request from being sent.
    EXPECT_EQ(server.Receive(kQuiet), std::nullopt);
}
