/*
 * Carries out the start, update and stop sequence of a network manager with the base class's own
 * steps, and records the results for tests to inspect. Nothing is received unless Update() runs:
 * it sends the queue, collects the arrived packets and acts on a requested stop. ReceiveAtLeast()
 * calls it repeatedly while it waits.
 */
#include "engine/Network/TestClientManager.h"

#include "Network/WzPacket.h"
#include "Network/WzPacketManager.h"
#include "Network/WzSocket.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

TestClientManager::TestClientManager(const WzConnectionSettings& startSettings, bool serverRole)
    : settings(startSettings), m_serverRole(serverRole)
{
    Init();
}

TestClientManager::~TestClientManager()
{
    // Stopping must happen here, because Stop() uses members of this class that are gone by the
    // time the base destructor runs.
    boundedwait::FinishesWithin(boundedwait::kHang, "the manager's stop", [this] { Stop(); });
}

void TestClientManager::Start()
{
    ResetForStart();
    if (OpenConnection(settings)) {
        StartTraffic();
    }
}

void TestClientManager::Stop()
{
    if (!BeginStop()) {
        return;
    }
    // Counts only the stops that get past BeginStop(), so a repeated Stop() leaves it unchanged.
    ++stopBodiesRun;
    if (EndConnection()) {
        WaitForTrafficEnd();
    }
    ReleaseConnection();
    MarkStopped();
}

void TestClientManager::Update()
{
    if (!HasTraffic() || m_stopping.load()) {
        m_trafficEnded.store(true);
        return;
    }
    m_trafficEnded.store(false);
    FlushSendQueue();
    for (WzPacket* packet : m_packetManager->TakeIncoming()) {
        // Type and payload are copied before the taken packets are discarded below.
        received.push_back(Received{packet->Type(), packet->Payload()});
    }
    m_packetManager->DiscardTakenPackets(false);
    if (StopRequested()) {
        // Set before Stop(), which can call WaitForTrafficEnd() on this same thread.
        m_trafficEnded.store(true);
        Stop();
    }
}

void TestClientManager::StartTraffic()
{
    if (!m_serverRole) {
        StartModeTraffic();
        return;
    }
    m_packetManager->StartSocketJobs(GetSocket(), nullptr);
    SetTrafficState(true, false);
}

void TestClientManager::OnSendQueued()
{
    queueSizesSeenByNotice.push_back(SendQueue().size());
}

bool TestClientManager::ReceiveAtLeast(size_t count, std::chrono::milliseconds timeout)
{
    return boundedwait::BecomesTrue(timeout, [this, count] {
        Update();
        // The list is not emptied between calls, so packets received earlier count too.
        return received.size() >= count;
    });
}

uint16_t TestClientManager::BoundPort() const
{
    return GetSocket() != nullptr ? platform::LocalPort(GetSocket()->Handle()) : 0;
}

WzConnectionSettings UdpClientSettings(uint16_t serverPort)
{
    WzConnectionSettings udp;
    udp.protocol = kProtocolUdp;
    udp.localPort = 0;
    udp.remotePort = serverPort;
    udp.server = WzEndpoint(testpeer::kLoopback, serverPort);
    udp.timeout = 5000;
    udp.keepAlive = 1000;
    return udp;
}

WzConnectionSettings TcpClientSettings(uint16_t serverPort)
{
    WzConnectionSettings tcp;
    tcp.protocol = kProtocolTcp;
    tcp.remotePort = serverPort;
    tcp.server = WzEndpoint(testpeer::kLoopback, serverPort);
    tcp.timeout = 0;
    tcp.keepAlive = 0;
    return tcp;
}
