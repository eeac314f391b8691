/*
 * Runs a packet manager against loopback peers and checks which packets reach the client, what a
 * closed or refused connection does to its state, and how quickly it stops. The session structs
 * hold both ends of a connection, and their Connect() has to run first: it starts the manager and
 * waits until the other side has been reached. The tests then send bytes from the peer and wait
 * for the parsed packets to appear in the client's received list. The last test uses no traffic
 * and pushes packets into the queue by hand.
 */
#include "Network/WzPacketManager.h"

#include "Network/WzPacket.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"
#include "Support/LoadProbe.h"
#include "Threads/KwJobPool.h"
#include "engine/Network/TestClientManager.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;
using testpeer::kQuiet;

namespace {
// A stop does not wait for a receive to time out (on a machine with a processor to spare).
constexpr std::chrono::milliseconds kPromptStop{1500};
// This text has no NP header. Its end on the wire is the [HP&] marker that the tests append, which
// must not show up in the payload.
const std::string kReply = "HTTP/1.1 200 OK\r\n\r\n[HP]VERSION;1.0";

// A TCP client connected to a listener, with the accepted connection.
struct TcpSession {
    // The listener has to be declared before the manager, whose initializer asks it for its port.
    // Destruction runs the other way: the peer connection first, then the manager, then the
    // listener.
    testpeer::TcpListener listener;
    TestClientManager manager{TcpClientSettings(listener.Port())};
    std::unique_ptr<testpeer::TcpConnection> peer;

    // A failed ASSERT in here returns from Connect() only; the calling test carries on with a
    // session that is not connected.
    void Connect()
    {
        manager.Start();
        peer = listener.Accept();
        ASSERT_NE(peer, nullptr);
        // The listener can accept before the client has noticed that it is connected, so the
        // client's side is awaited separately.
        ASSERT_TRUE(BecomesTrue(kArrives, [this] { return manager.HasTraffic(); }));
    }
};

// A UDP client of a peer that has taken its connect request.
struct UdpSession {
    testpeer::UdpPeer server;
    TestClientManager manager{UdpClientSettings(server.Port())};
    uint16_t clientPort = 0;

    void Connect()
    {
        manager.Start();
        // Receiving the request also yields the client's port, which the tests need as the target
        // for their own datagrams.
        ASSERT_EQ(server.Receive(kArrives, &clientPort), EmptyFrame(WzPacketConnectRequest));
    }
};
} // namespace

TEST(WzPacketManager, CarriesATcpRoundTrip)
{
    TcpSession session;
    session.Connect();
    const std::string request = "GET /blinkvale HTTP/1.1\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(session.manager.Send(request, WzPacketHeaderless, 1));
    EXPECT_EQ(session.peer->Receive(request.size()), request);

    // One write carries a framed packet and a headerless text back to back. The receiver has to
    // cut the first at the frame end byte and the second at the marker, giving "4.1" and the bare
    // reply.
    session.peer->Send(std::string("NP2.1:3 4.1") + kFrameEnd + kReply + "[HP&]");
    ASSERT_TRUE(session.manager.ReceiveAtLeast(2, kArrives));
    ASSERT_EQ(session.manager.received.size(), 2u);
    EXPECT_EQ(session.manager.received[0].type, WzPacketData);
    EXPECT_EQ(session.manager.received[0].payload, "4.1");
    EXPECT_EQ(session.manager.received[1].type, WzPacketHeaderless);
    EXPECT_EQ(session.manager.received[1].payload, kReply);
}

// The web client keeps a connection its server has closed as its current one
// until the next request replaces it; only the reading stops.
TEST(WzPacketManager, APeerThatClosedEndsTheReadingOnly)
{
    TcpSession session;
    session.Connect();
    session.peer->Send(kReply + "[HP&]");
    session.peer->Close();
    ASSERT_TRUE(session.manager.ReceiveAtLeast(1, kArrives));
    WzPacketManager& packets = *session.manager.GetPacketManager();
    // The count settles at 1: the reading job has ended while the other socket job lives on.
    EXPECT_TRUE(BecomesTrue(kArrives, [&] { return packets.LiveSocketJobs() == 1; }));
    EXPECT_TRUE(session.manager.IsRunning());
    EXPECT_TRUE(session.manager.HasTraffic());
    EXPECT_FALSE(session.manager.IsStopped());
}

TEST(WzPacketManager, AFailedConnectMarksTheManagerStoppedAndStartsNoSocketJobs)
{
    testpeer::CapturedOutput output;
    TestClientManager manager(TcpClientSettings(testpeer::ClosedTcpPort()));
    output.Begin();
    manager.Start();
    // Start() may return before the connect has failed, so the stopped flag is awaited before the
    // rest of the state is read.
    ASSERT_TRUE(BecomesTrue(kArrives, [&] { return manager.IsStopped(); }));
    output.Take();
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_FALSE(manager.HasTraffic());
    EXPECT_FALSE(manager.IsConnecting());
    EXPECT_TRUE(manager.TrafficEnded());
    EXPECT_NE(manager.StopTime(), 0u);
    EXPECT_EQ(manager.GetPacketManager()->LiveSocketJobs(), 0);
}

TEST(WzPacketManager, DropsDatagramsFromAnyoneButTheServer)
{
    UdpSession session;
    session.Connect();
    const testpeer::UdpPeer stray;
    // The stray goes out first, so if it were accepted it would normally be received ahead of the
    // real one.
    stray.SendTo(session.clientPort, std::string("NP2.1:5 stray") + kFrameEnd);
    session.server.SendTo(session.clientPort, std::string("NP2.1:4 real") + kFrameEnd);
    ASSERT_TRUE(session.manager.ReceiveAtLeast(1, kArrives));
    // A stray that was wrongly let through gets time to be queued, and the extra Update() would
    // then deliver it and break the exact count below.
    boundedwait::LetOthersRun();
    session.manager.Update();
    ASSERT_EQ(session.manager.received.size(), 1u);
    EXPECT_EQ(session.manager.received[0].payload, "real");
}

TEST(WzPacketManager, QueuesKeepAlivesButNotEmptyData)
{
    UdpSession session;
    session.Connect();
    session.server.SendTo(session.clientPort, std::string("NP2.1:0 ") + kFrameEnd);
    session.server.SendTo(session.clientPort, EmptyFrame(WzPacketKeepAlive));
    // Sent last to show that the earlier datagrams have been dealt with: two packets from three
    // datagrams means that the empty data frame was left out.
    session.server.SendTo(session.clientPort, std::string("NP2.1:4 last") + kFrameEnd);
    ASSERT_TRUE(session.manager.ReceiveAtLeast(2, kArrives));
    ASSERT_EQ(session.manager.received.size(), 2u);
    EXPECT_EQ(session.manager.received[0].type, WzPacketKeepAlive);
    EXPECT_EQ(session.manager.received[1].payload, "last");
}

TEST(WzPacketManager, DatagramsThatNeverEndTheirFrameCostOnlyThemselves)
{
    testpeer::CapturedOutput output;
    UdpSession session;
    session.manager.settings.timeout = 0;
    session.Connect();
    // The header takes 16 bytes, so each datagram has the 60016 bytes named in the log line below,
    // and a hundred of them come to 6001600.
    const std::string unending = "NP2.1:999999999 " + std::string(60000, 'x');
    output.Begin();
    // More than the receive cap in all: each is dropped as it is read.
    for (int i = 0; i < 100; ++i) {
        session.server.SendTo(session.clientPort, unending);
    }
    session.server.SendTo(session.clientPort, std::string("NP2.1:4 last") + kFrameEnd);
    ASSERT_TRUE(session.manager.ReceiveAtLeast(1, kArrives));
    const std::string printed = output.Take();
    EXPECT_EQ(session.manager.received.back().payload, "last");
    EXPECT_FALSE(session.manager.IsStopped());
    EXPECT_NE(printed.find("Dropped 60016 bytes of a datagram that hold no whole frame."), std::string::npos);
}

TEST(WzPacketManager, StopReturnsPromptlyWhileAReceiveIsBlocked)
{
    const testenv::LoadProbe probe;
    UdpSession udp;
    udp.Connect();
    TcpSession tcp;
    tcp.Connect();
    // Gives the receive jobs time to enter their blocking calls, which is the state the stop has
    // to break.
    boundedwait::LetOthersRun();
    // The server keeps talking while the client stops.
    std::atomic<bool> stopped{false};
    // The UDP client is stopped while data keeps arriving about every millisecond; the TCP client
    // further down is stopped while its peer is silent. Both cases have to end in time.
    std::thread chatter([&] {
        while (!stopped.load()) {
            udp.server.SendTo(udp.clientPort, std::string("NP2.1:4 more") + kFrameEnd);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_LT(boundedwait::TimeToFinish("stopping a UDP client", [&] { udp.manager.Stop(); }),
              probe.Stretched(kPromptStop));
    stopped = true;
    // The thread uses the session and the flag by reference, and destroying a thread that has not
    // been joined would terminate the program.
    chatter.join();
    EXPECT_LT(boundedwait::TimeToFinish("stopping a TCP client", [&] { tcp.manager.Stop(); }),
              probe.Stretched(kPromptStop));
    EXPECT_TRUE(udp.manager.IsStopped());
    EXPECT_EQ(udp.manager.GetSocket(), nullptr);
    EXPECT_EQ(tcp.manager.GetPacketManager(), nullptr);
}

TEST(WzPacketManager, DiscardKeepsPacketsThatArrivedAfterTheTake)
{
    TestClientManager manager(TcpClientSettings(80));
    KwJobPool workers(WzPacketManager::kWorkerCount);
    WzPacketManager packets(manager, workers);
    WzSocket socket(kProtocolTcp, 80);
    const auto push = [&](const std::string& payload) {
        auto packet = std::make_unique<WzPacket>(&socket);
        packet->Set(payload, WzPacketData, WzEndpoint());
        packets.PushIncoming(std::move(packet));
    };
    push("first");
    push("second");
    // The result holds plain pointers: the packets still belong to the manager and must not be
    // read once they have been discarded.
    const std::vector<WzPacket*> taken = packets.TakeIncoming();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]->Payload(), "second");
    push("third");
    // With false, just the two packets already taken go. The third was pushed after the take, so
    // it has to survive.
    packets.DiscardTakenPackets(false);
    const std::vector<WzPacket*> left = packets.TakeIncoming();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Payload(), "third");
    push("fourth");
    // With true, packets that nobody has taken go as well, so the fourth is lost although it came
    // after the last take.
    packets.DiscardTakenPackets(true);
    EXPECT_TRUE(packets.TakeIncoming().empty());
}
