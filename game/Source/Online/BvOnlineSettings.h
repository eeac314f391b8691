#pragma once

#include <cstdint>
#include <string>

// Where the game's web service lives: the version host (every connection of
// the web-service client goes to its address), the web-service host (named in
// the requests) and the uploads host that serves the shared levels, with their
// ports. Each can be set through its environment variable, so that tests and
// self-hosters point the game at their own server.
struct BvOnlineSettings {
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr uint16_t kDefaultPort = 80;

    // BLINKVALE_VERSION_HOST, BLINKVALE_WEB_HOST, BLINKVALE_WEB_PORT,
    // BLINKVALE_UPLOADS_HOST, BLINKVALE_UPLOADS_PORT. An unset variable keeps
    // the default; a bad value keeps it too, with a printed warning.
    static BvOnlineSettings FromEnvironment();

    // The host as a request or URL names it: with ":port" unless the port is 80.
    static std::string Authority(const std::string& host, uint16_t port);

    std::string versionHost = kDefaultHost;
    std::string webHost = kDefaultHost;
    uint16_t webPort = kDefaultPort;
    std::string uploadsHost = kDefaultHost;
    uint16_t uploadsPort = kDefaultPort;
};
