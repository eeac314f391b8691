#pragma once

#include "Platform/SignedFiles.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Where the game reaches its web service: environment variables over defaults
// that point at this machine, so that tests and self-hosters use servers of
// their own. An unset variable keeps its default; a bad value keeps it too,
// with a printed warning.
//   BLINKVALE_VERSION_HOST  every connection of the web-service client goes to its address, "localhost"
//   BLINKVALE_WEB_HOST      the web-service host the requests name, "localhost"
//   BLINKVALE_WEB_PORT      the port of both, 80
//   BLINKVALE_UPLOADS_HOST  the host serving the shared-level files, "localhost"
//   BLINKVALE_UPLOADS_PORT  its port, 80
//   BLINKVALE_RACE_SERVER, BLINKVALE_RACE_SERVER_2
//                           the race servers, "127.0.0.1" both; the race client takes the first
//   BLINKVALE_RACE_PORT     the race server's UDP port, 2000
//   BLINKVALE_RACE_LOCAL_PORT the race client's own UDP port, 2001
//   BLINKVALE_UPDATE_HOST   host (and ":port") of the update download, "localhost"
//   BLINKVALE_UPDATE_KEY    64 hex digits of the raw Ed25519 public key an update
//                           must be signed with; empty by default, and then no
//                           update is ever started (a malformed key counts as none)
class BvOnlineSettings {
public:
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr uint16_t kDefaultPort = 80;
    static constexpr const char* kDefaultRaceServer = "127.0.0.1";
    static constexpr uint16_t kDefaultRacePort = 2000;
    static constexpr uint16_t kDefaultRaceLocalPort = 2001;

    // Read now.
    static BvOnlineSettings FromEnvironment();

    const std::string& VersionHost() const { return m_versionHost; }
    const std::string& WebHost() const { return m_webHost; }
    uint16_t WebPort() const { return m_webPort; }
    const std::string& UploadsHost() const { return m_uploadsHost; }
    uint16_t UploadsPort() const { return m_uploadsPort; }
    const std::array<std::string, 2>& RaceServers() const { return m_raceServers; }
    uint16_t RacePort() const { return m_racePort; }
    uint16_t RaceLocalPort() const { return m_raceLocalPort; }
    const std::string& UpdateHost() const { return m_updateHost; }
    const std::optional<platform::Ed25519PublicKey>& UpdateKey() const { return m_updateKey; }

    // For a service of the caller's own (tests).
    void SetWebService(std::string versionHost, std::string webHost, uint16_t port);
    void SetUploads(std::string host, uint16_t port);
    // Both race servers; local port 0 binds any free port.
    void SetRaceServer(const std::string& server, uint16_t port, uint16_t localPort);

    // The host as a request or URL names it: with ":port" unless the port is 80.
    static std::string Authority(const std::string& host, uint16_t port);
    // The key from its hex digits (either case); none unless exactly 64 digits.
    static std::optional<platform::Ed25519PublicKey> ParseKey(const std::string& hex);

private:
    std::string m_versionHost = kDefaultHost;
    std::string m_webHost = kDefaultHost;
    uint16_t m_webPort = kDefaultPort;
    std::string m_uploadsHost = kDefaultHost;
    uint16_t m_uploadsPort = kDefaultPort;
    std::array<std::string, 2> m_raceServers{kDefaultRaceServer, kDefaultRaceServer};
    uint16_t m_racePort = kDefaultRacePort;
    uint16_t m_raceLocalPort = kDefaultRaceLocalPort;
    std::string m_updateHost = kDefaultHost;
    std::optional<platform::Ed25519PublicKey> m_updateKey;
};
