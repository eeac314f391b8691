#pragma once

#include "Web/BvMultiplayerNetworkManager.h"
#include "Web/BvRaceClientLinks.h"
#include "engine/Forms/InputFrames.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testpeer {
class UdpPeer;
}

// A race client whose calls into the race and the coordinator are written
// down in order ("position 1 320 128", "reset", "race false true", "start")
// instead of made, with a race of two players and a keyboard of its own.
class RecordingRaceClient : public BvMultiplayerNetworkManager {
public:
    RecordingRaceClient(BvGameLinks& game, const BvOnlineSettings& settings);
    // Stops within the tests' hang limit.
    ~RecordingRaceClient() override;

    void Start() override;

    std::vector<std::string> calls;
    int32_t players = 2;
    // Set to true when the client is deleted.
    bool* deleted = nullptr;
    InputFrames keys;

private:
    // The race and the coordinator, written down in the client's calls.
    class Links : public BvRaceClientLinks {
    public:
        explicit Links(RecordingRaceClient& client) : m_client(client) {}

        int32_t PlayerCount() const override { return m_client.players; }
        void SetPlayerPosition(int32_t index, int32_t x, int32_t y) override;
        void StartRace(bool intro, bool countdown) override;
        void ResetGame() override;
        const KeInput* Input() const override { return &m_client.keys.input; }

    private:
        RecordingRaceClient& m_client;
    };
};

// The server on loopback as both race servers; local port 0 binds any free one.
BvOnlineSettings RaceSettingsFor(const testpeer::UdpPeer& server, uint16_t localPort = 0);

// A data packet as the server sends it (level 1).
std::string DataFrame(const std::string& payload);
