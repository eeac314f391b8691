/*
 * Runs a race client's connection from start to stop and turns its traffic into race events. Start
 * opens the connection and begins traffic; from then on Update drives the work: it hands received
 * packets to HandlePacket, which passes parsed data on to HandleMessage, then reports key
 * releases, and last carries out a requested stop. The calls that report a press raise flags which
 * a later Update lowers again. Stop keeps a fixed order: end the connection, wait for its traffic,
 * then drop the packet manager and the socket.
 */
#include "Web/BvMultiplayerNetworkManager.h"

#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvKeyboard.h"
#include "Network/WzConnectionSettings.h"
#include "Network/WzEncryptionLevel.h"
#include "Network/WzPacket.h"
#include "Network/WzPacketManager.h"
#include "Network/WzPacketType.h"
#include "Network/WzServerEndpoint.h"
#include "Web/BvLoggedText.h"
#include "Web/BvRaceMessages.h"

#include <cstdio>
#include <utility>

namespace {
constexpr int64_t kPeerTimeoutMs = 5000;
constexpr int32_t kKeepAliveMs = 1000;
// An empty payload reports a press, this one the release.
constexpr char kReleased[] = "0";
} // namespace

// Static, so with two clients the one that updates first after a key comes up lowers the flag and
// sends the release over its own connection; the other then reports nothing.
bool BvMultiplayerNetworkManager::s_leftPressed = false;
bool BvMultiplayerNetworkManager::s_rightPressed = false;
bool BvMultiplayerNetworkManager::s_jumpPressed = false;

BvMultiplayerNetworkManager::BvMultiplayerNetworkManager(BvGameLinks& game, BvOnlineSettings settings)
    : m_game(game), m_settings(std::move(settings)), m_links(std::make_unique<BvRaceClientLinks>())
{
}

void BvMultiplayerNetworkManager::Start()
{
    ResetForStart();
    std::printf("\n------------------------------------------\n");
    std::printf("Starting Multiplayer Network Manager.\n");
    std::printf("------------------------------------------\n");
    std::printf("Protocol set to %s.\n", "UDP");
    WzConnectionSettings connection;
    connection.protocol = kProtocolUdp;
    connection.localPort = m_settings.RaceLocalPort();
    connection.remotePort = m_settings.RacePort();
    // A name that does not resolve leaves the client stopped, and the coordinator offers a reconnect.
    connection.server = WzServerEndpoint(m_settings.RaceServers()[0], m_settings.RacePort());
    connection.timeout = kPeerTimeoutMs;
    connection.keepAlive = kKeepAliveMs;
    connection.defaultLevel = WzEncryptionNone;
    connection.packetLogLevel = 0;
    // A local port that stays taken leaves the client stopped.
    if (OpenConnection(connection)) {
        StartTraffic();
    }
}

void BvMultiplayerNetworkManager::StartTraffic()
{
    // Over UDP traffic starts with the first packet from the server.
    StartModeTraffic();
}

void BvMultiplayerNetworkManager::Stop()
{
    if (!BeginStop()) {
        return;
    }
    std::printf("Shutting down Multiplayer Network Manager..\n");
    // Shut down, not closed: the receive job blocked on the socket returns,
    // and the handle is closed only once every job has ended.
    const bool ended = EndConnection();
    std::printf("- Disconnected + Stopped Socket.\n");
    if (ended) {
        WaitForTrafficEnd();
    }
    std::printf("- Traffic Ended.\n");
    // Dropped only after the wait above, so that traffic still running does not lose the manager
    // under it.
    m_packetManager.reset();
    std::printf("- PacketManager.\n");
    ReleaseConnection();
    std::printf("- Socket.\n");
    MarkStopped();
    std::printf("Stop.\n");
}

void BvMultiplayerNetworkManager::Update()
{
    // An update during a stop only marks the traffic as ended; the check below then keeps it away
    // from the packets.
    if (m_stopping.load()) {
        m_trafficEnded.store(true);
    }
    if (!HasTraffic() || m_stopping.load() || m_packetManager == nullptr) {
        return;
    }
    m_trafficEnded.store(false);
    for (const WzPacket* packet : m_packetManager->TakeIncoming()) {
        HandlePacket(*packet);
    }
    // Comes after the loop because the pointers from TakeIncoming are still read there.
    m_packetManager->DiscardTakenPackets(false);
    ReportReleases();
    if (StopRequested()) {
        // Set before Stop, which waits for the traffic's end: Stop runs inside this very update,
        // so no later one could set the flag meanwhile. Stop also drops the packet manager, hence
        // its place at the end.
        m_trafficEnded.store(true);
        Stop();
    }
}

void BvMultiplayerNetworkManager::ReportReleases()
{
    const BvKeyboard keys(m_links->Input());
    if (s_leftPressed && !keys.IsLeftHeld()) {
        s_leftPressed = false;
        SendMessage(kRaceLeft, kReleased);
    }
    if (s_rightPressed && !keys.IsRightHeld()) {
        s_rightPressed = false;
        SendMessage(kRaceRight, kReleased);
    }
    // Two keys jump, so the release waits until both are up: letting go of Up while Space is held
    // sends nothing.
    if (s_jumpPressed && !keys.IsUpHeld() && !keys.IsSpaceHeld()) {
        s_jumpPressed = false;
        SendMessage(kRaceJump, kReleased);
    }
}

void BvMultiplayerNetworkManager::OnSendQueued()
{
    SendMessage(kRaceSendQueued, "");
}

void BvMultiplayerNetworkManager::SendMessage(int32_t code, const std::string& payload)
{
    if (IsStopped()) {
        return;
    }
    Send(FormatRaceMessage(code, payload), WzPacketData, WzEncryptionDefault);
}

void BvMultiplayerNetworkManager::SendLeftPressed()
{
    // Raised even when SendMessage drops the press on a stopped client, so a release can still be
    // reported once a client runs again.
    s_leftPressed = true;
    SendMessage(kRaceLeft, "");
}

void BvMultiplayerNetworkManager::SendRightPressed()
{
    s_rightPressed = true;
    SendMessage(kRaceRight, "");
}

void BvMultiplayerNetworkManager::SendJumpPressed()
{
    s_jumpPressed = true;
    SendMessage(kRaceJump, "");
}

void BvMultiplayerNetworkManager::LowerKeyFlagsForTests()
{
    s_leftPressed = false;
    s_rightPressed = false;
    s_jumpPressed = false;
}

void BvMultiplayerNetworkManager::HandlePacket(const WzPacket& packet)
{
    if (packet.Type() == WzPacketDisconnection) {
        std::printf("\nServer disconnected.\n");
    } else if (packet.Type() == WzPacketCloseNotice) {
        std::printf("\nConnection timeout.\n");
    }
    // Compared with the whole payload and before the type check, so the greeting is answered
    // whatever the packet's type.
    if (packet.Payload() == kRaceGreeting) {
        Send(std::string(kRaceGreetingReply), WzPacketData, WzEncryptionDefault);
    }
    if (packet.Type() != WzPacketData) {
        return;
    }
    if (const std::optional<BvRaceMessage> message = ParseRaceMessage(packet.Payload())) {
        HandleMessage(message->code, message->payload);
    }
}

void BvMultiplayerNetworkManager::HandleMessage(int32_t code, const std::string& payload)
{
    switch (code) {
    case kRacePosition: ApplyRemotePosition(payload); break;
    case kRaceStart: StartNetworkRace(); break;
    default:
        std::printf("\nMessage from server:\n");
        // At most 200 bytes are passed on, with the full size beside them: a 5000-byte payload
        // ends in "... (5000 bytes)".
        PrintLoggedText(std::string_view(payload).substr(0, kLoggedTextLength), payload.size());
        break;
    }
}

void BvMultiplayerNetworkManager::ApplyRemotePosition(const std::string& payload)
{
    const std::optional<BvRemotePosition> position = ParseRemotePosition(payload);
    // The index comes from the server: with two players only 0 and 1 pass, and with none every
    // position is dropped.
    if (!position || position->index < 0 || position->index >= m_links->PlayerCount()) {
        return;
    }
    m_links->SetPlayerPosition(position->index, position->x, position->y);
}

void BvMultiplayerNetworkManager::StartNetworkRace()
{
    // Set first, so that the reset and the race start below already find the session in network
    // mode.
    m_game.Session().gameMode = BvGameModeNetwork;
    m_links->ResetGame();
    // Previous state and changed flag follow the one rule of state changes.
    m_game.SetAppState(BvAppStateRace);
    m_links->StartRace(false, true);
}
