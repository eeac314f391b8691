#pragma once

#include "Network/WzClientNetworkManager.h"
#include "Web/BvOnlineSettings.h"
#include "Web/BvRaceClientLinks.h"

#include <cstdint>
#include <memory>
#include <string>

class BvGameLinks;
class WzPacket;

// The client of a network race: short text messages to and from a race server
// over UDP. It reports the player's left, right and jump keys, moves the
// remote player to the positions the server sends, and starts a network race
// when the server says so. Nothing in the game creates one; the coordinator
// updates an attached client every frame and offers a reconnect once it has
// stopped. Runs on the main thread; the transport's jobs receive for it. Its
// calls into the race and the coordinator go through its BvRaceClientLinks;
// a network race's session and application state are set on the game it is
// made on.
class BvMultiplayerNetworkManager : public WzClientNetworkManager {
public:
    // The race server as the settings name it.
    explicit BvMultiplayerNetworkManager(BvGameLinks& game,
                                         BvOnlineSettings settings = BvOnlineSettings::FromEnvironment());

    // Opens the UDP connection to the first server and sends the connect request.
    void Start() override;
    // Once per start: ends the traffic and releases the network objects.
    void Stop() override;
    // Once per frame: the received messages, then the release reports.
    void Update() override;
    void StartTraffic() override;
    void OnSendQueued() override;

    // Sends "code.payload" at once; nothing while stopped.
    void SendMessage(int32_t code, const std::string& payload);
    // Each raises its key's flag and reports the press; the next update that
    // finds the key up reports its release.
    void SendLeftPressed();
    void SendRightPressed();
    void SendJumpPressed();

    void HandlePacket(const WzPacket& packet);
    void HandleMessage(int32_t code, const std::string& payload);
    // Ignored unless it names a player of the race's list.
    void ApplyRemotePosition(const std::string& payload);

    // The key flags are shared by every client.
    static void LowerKeyFlagsForTests();
    // The running game's race and coordinator (BvGameRaceClientLinks, which
    // the top hands the client it holds), or a test's.
    void SetLinks(std::unique_ptr<BvRaceClientLinks> links) { m_links = std::move(links); }

private:
    void StartNetworkRace();
    void ReportReleases();

    BvGameLinks& m_game;
    BvOnlineSettings m_settings;
    std::unique_ptr<BvRaceClientLinks> m_links;

    static bool s_leftPressed;
    static bool s_rightPressed;
    static bool s_jumpPressed;
};
