#pragma once

#include "Core/KaAppCommander.h"
#include "Network/WzClientNetworkManager.h"
#include "Web/BvOnlineSettings.h"

#include <cstdint>
#include <string>

class KeInput;
class WzPacket;

// The client of a network race: short text messages to and from a race server
// over UDP. It reports the player's left, right and jump keys, moves the
// remote player to the positions the server sends, and starts a network race
// when the server says so. Nothing in the game creates one; the coordinator
// updates an attached client every frame and offers a reconnect once it has
// stopped. Runs on the main thread; the transport's jobs receive for it.
class BvMultiplayerNetworkManager : public WzClientNetworkManager, public KaAppCommander {
public:
    // The race server as the settings name it.
    explicit BvMultiplayerNetworkManager(BvOnlineSettings settings = BvOnlineSettings::FromEnvironment());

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

protected:
    // What the client does to the race and the coordinator, each in one place,
    // so that tests can watch it.
    // The players in the race's list (0 while there is no race).
    virtual int32_t PlayerCount() const;
    virtual void SetPlayerPosition(int32_t index, int32_t x, int32_t y);
    virtual void StartRace(bool intro, bool countdown);
    virtual void ResetGame();
    // The keyboard whose held keys end the reported presses; none reads as all up.
    virtual const KeInput* Input() const;

private:
    void StartNetworkRace();
    void ReportReleases();

    BvOnlineSettings m_settings;

    static bool s_leftPressed;
    static bool s_rightPressed;
    static bool s_jumpPressed;
};
