// The tests' web service on its own, seeded with a few users and shared
// levels, so that the online screens can be tried by hand:
//   build/bin/blinkvale_test_server [port]     (8080 unless given; 0 takes any free one)
// then start the game with the printed settings. Stops on Ctrl+C or SIGTERM.
#include "Platform/QuitSignals.h"
#include "game/Online/SeededWebService.h"
#include "game/Online/TestWebServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    constexpr uint16_t kDefaultPort = 8080;
    char* end = nullptr;
    const long asked = argc > 1 ? std::strtol(argv[1], &end, 10) : kDefaultPort;
    if ((argc > 1 && (end == argv[1] || *end != '\0')) || asked < 0 || asked > 65535) {
        std::fprintf(stderr, "Usage: %s [port]\n", argv[0]);
        return 2;
    }
    platform::InstallQuitSignalHandlers();
    testweb::TestWebServer server(static_cast<uint16_t>(asked));
    if (server.Port() == 0) {
        std::fprintf(stderr, "Port %ld is not free.\n", asked);
        return 1;
    }
    const testweb::SeededWebService service(server);
    std::printf("Test web service on 127.0.0.1:%u. Users: racer7, blue and quiet (each with that password).\n"
                "Start the game with:\n"
                "  BLINKVALE_VERSION_HOST=127.0.0.1 BLINKVALE_WEB_PORT=%u BLINKVALE_UPLOADS_HOST=127.0.0.1 "
                "BLINKVALE_UPLOADS_PORT=%u build/bin/blinkvale\n"
                "Ctrl+C stops it; everything it was sent is forgotten.\n",
                server.Port(), server.Port(), server.Port());
    std::fflush(stdout);
    while (!platform::QuitSignalReceived()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
