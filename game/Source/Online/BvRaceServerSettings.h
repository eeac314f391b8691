#pragma once

#include <array>
#include <cstdint>
#include <string>

// Where the race client finds its server: two IPv4 addresses (the client
// always takes the first), the server's port and the local port it binds.
// Each can be overridden from the environment, so that tests and people who
// run their own server can point the game at it.
struct BvRaceServerSettings {
    // BLINKVALE_RACE_SERVER and BLINKVALE_RACE_SERVER_2.
    std::array<std::string, 2> servers{"127.0.0.1", "127.0.0.1"};
    // BLINKVALE_RACE_PORT.
    int32_t port = 2000;
    // BLINKVALE_RACE_LOCAL_PORT; 0 binds any free port.
    int32_t localPort = 2001;

    // The defaults with the environment's values over them. A value that is no
    // dotted IPv4 address, or no port from 1 to 65535, keeps its default with
    // a printed warning.
    static BvRaceServerSettings FromEnvironment();
};
