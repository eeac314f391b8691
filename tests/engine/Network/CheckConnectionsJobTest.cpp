/*
 * Checks when a UDP client sends keep-alives and when it gives up on a silent server. Connect()
 * starts the manager and takes its connect request, which also tells the peer which port to
 * answer. The tests then move the manual clock by exact steps, while the waits for datagrams and
 * state changes run in real time.
 */
#include "Network/CheckConnectionsJob.h"

#include "Network/WzPacketFraming.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"
#include "Support/TestEnvironment.h"
#include "engine/Network/TestClientManager.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;
using testpeer::kQuiet;

namespace {
// The check job runs every 10 ms of real time against the manual clock, so a
// step of the clock is seen within a few passes.
class ConnectionChecks : public testing::Test {
protected:
    void Connect(int64_t timeout)
    {
        WzConnectionSettings settings = UdpClientSettings(m_server.Port());
        settings.timeout = timeout;
        m_manager = std::make_unique<TestClientManager>(settings);
        m_manager->Start();
        ASSERT_EQ(m_server.Receive(kArrives, &m_clientPort), EmptyFrame(WzPacketConnectRequest));
    }

    // Members are destroyed in reverse order, so the manager stops while the peer and the clock
    // still exist.
    testenv::ManualClock m_clock;
    testpeer::UdpPeer m_server;
    std::unique_ptr<TestClientManager> m_manager;
    uint16_t m_clientPort = 0;
};
} // namespace

TEST_F(ConnectionChecks, AUdpPeerVerifiesKeepsAliveAndTimesOut)
{
    testpeer::CapturedOutput output;
    Connect(5000);
    output.Begin();
    m_server.SendTo(m_clientPort, EmptyFrame(WzPacketWelcome));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] { return m_manager->HasTraffic(); }));
    EXPECT_TRUE(m_manager->GetSocket()->IsVerified());

    // At exactly 1000 ms, the keep-alive interval from UdpClientSettings(), nothing is sent yet;
    // the next millisecond brings the keep-alive.
    m_clock.Advance(1000);
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt);
    m_clock.Advance(1);
    EXPECT_EQ(m_server.Receive(), EmptyFrame(WzPacketKeepAlive));

    m_clock.Advance(4000); // 5001 ms since the welcome
    // A step this long may make another keep-alive due as well, so those are skipped while looking
    // for the close notice.
    EXPECT_EQ(m_server.ReceiveSkippingKeepAlives(), EmptyFrame(WzPacketCloseNotice));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] { return m_manager->IsStopped(); }));
    const std::string printed = output.Take();
    EXPECT_NE(printed.find("Connection verified.\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nConnection timeout for handle "), std::string::npos) << printed;
    EXPECT_FALSE(m_manager->IsRunning());
    EXPECT_TRUE(m_manager->GetSocket()->IsClosed());
    EXPECT_EQ(m_manager->GetPacketManager()->LiveSocketJobs(), 0);
    m_clock.Advance(10000);
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt);
}

TEST_F(ConnectionChecks, EveryReceivedPacketPutsTheTimeOutOff)
{
    Connect(5000);
    m_clock.Advance(4000);
    m_server.SendTo(m_clientPort, EmptyFrame(WzPacketKeepAlive));
    // Waits for the packet before the clock moves on, so that it counts as received at 4000.
    ASSERT_TRUE(m_manager->ReceiveAtLeast(1, kArrives));
    m_clock.Advance(4000);
    boundedwait::LetOthersRun();
    // The clock is at 8000, past the 5000 limit since the start but only 4000 since the packet.
    // The last step makes it 9001, which is 5001 since the packet.
    EXPECT_FALSE(m_manager->IsStopped());
    m_clock.Advance(1001);
    EXPECT_TRUE(BecomesTrue(kArrives, [this] { return m_manager->IsStopped(); }));
}

TEST_F(ConnectionChecks, WithoutATimeOutASilentConnectionStays)
{
    Connect(0);
    m_clock.Advance(1000000);
    // Only the time-out is off; the keep-alive interval is still 1000, so keep-alives may arrive
    // and are skipped.
    EXPECT_EQ(m_server.ReceiveSkippingKeepAlives(kQuiet), std::nullopt);
    EXPECT_TRUE(m_manager->IsRunning());
    EXPECT_FALSE(m_manager->GetSocket()->IsClosed());
}
