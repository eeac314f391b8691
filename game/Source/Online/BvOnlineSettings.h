#pragma once

#include <cstdint>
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
class BvOnlineSettings {
public:
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr uint16_t kDefaultPort = 80;

    // Read now.
    static BvOnlineSettings FromEnvironment();

    const std::string& VersionHost() const { return m_versionHost; }
    const std::string& WebHost() const { return m_webHost; }
    uint16_t WebPort() const { return m_webPort; }
    const std::string& UploadsHost() const { return m_uploadsHost; }
    uint16_t UploadsPort() const { return m_uploadsPort; }

    // For a service of the caller's own (tests).
    void SetWebService(std::string versionHost, std::string webHost, uint16_t port);

    // The host as a request or URL names it: with ":port" unless the port is 80.
    static std::string Authority(const std::string& host, uint16_t port);

private:
    std::string m_versionHost = kDefaultHost;
    std::string m_webHost = kDefaultHost;
    uint16_t m_webPort = kDefaultPort;
    std::string m_uploadsHost = kDefaultHost;
    uint16_t m_uploadsPort = kDefaultPort;
};
