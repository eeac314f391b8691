/*
 * Lets the real network manager run while the calls it makes through its links become lines of
 * text in calls, in the order they happen. The constructor puts the recording links in place.
 */
#include "game/Web/RecordingRaceClient.h"

#include "Network/WzEncryptionLevel.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketType.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"

RecordingRaceClient::RecordingRaceClient(BvGameLinks& game, const BvOnlineSettings& settings)
    : BvMultiplayerNetworkManager(game, settings)
{
    SetLinks(std::make_unique<Links>(*this));
}

RecordingRaceClient::~RecordingRaceClient()
{
    // Stop has to be over before the members go: calls, players and keys are destroyed ahead of
    // the base class, and the links reach into them.
    boundedwait::FinishesWithin(boundedwait::kHang, "the race client's stop", [this] { Stop(); });
    if (deleted != nullptr) {
        *deleted = true;
    }
}

void RecordingRaceClient::Start()
{
    // Noted before the base starts, so "start" stands ahead of whatever that start records.
    calls.emplace_back("start");
    BvMultiplayerNetworkManager::Start();
}

void RecordingRaceClient::Links::SetPlayerPosition(int32_t index, int32_t x, int32_t y)
{
    m_client.calls.push_back("position " + std::to_string(index) + " " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingRaceClient::Links::StartRace(bool intro, bool countdown)
{
    m_client.calls.push_back(std::string("race ") + (intro ? "true" : "false") + (countdown ? " true" : " false"));
}

void RecordingRaceClient::Links::ResetGame()
{
    m_client.calls.emplace_back("reset");
}

BvOnlineSettings RaceSettingsFor(const testpeer::UdpPeer& server, uint16_t localPort)
{
    BvOnlineSettings settings;
    settings.SetRaceServer(testpeer::kLoopback, server.Port(), localPort);
    return settings;
}

std::string DataFrame(const std::string& payload)
{
    return BuildFrame(WzPacketData, WzEncryptionNone, payload);
}
