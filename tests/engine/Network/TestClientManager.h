#pragma once

#include "Network/WzClientNetworkManager.h"
#include "Network/WzConnectionSettings.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A manager that follows the derived-manager contract of WzClientNetworkManager
// step by step, as the game's managers do, and records what it received.
class TestClientManager : public WzClientNetworkManager {
public:
    struct Received {
        int32_t type;
        std::string payload;
    };

    explicit TestClientManager(const WzConnectionSettings& settings, bool serverRole = false);
    // Stops within the tests' hang limit.
    ~TestClientManager() override;

    void Start() override;
    void Stop() override;
    void Update() override;
    bool IsServer() const override { return m_serverRole; }
    void StartTraffic() override;
    void OnSendQueued() override;

    // Updates until count packets have been received, at most timeout.
    bool ReceiveAtLeast(size_t count, std::chrono::milliseconds timeout);
    // The port the manager's socket is bound to.
    uint16_t BoundPort() const;

    WzConnectionSettings settings;
    std::vector<Received> received;
    int stopBodiesRun = 0;
    std::vector<size_t> queueSizesSeenByNotice;

private:
    const bool m_serverRole;
};

// Settings of a UDP client of a peer on loopback, with an ephemeral local port.
WzConnectionSettings UdpClientSettings(uint16_t serverPort);
// Settings of a TCP client of a listener on loopback, time-out and keep-alive off.
WzConnectionSettings TcpClientSettings(uint16_t serverPort);
