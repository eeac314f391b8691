// The tests' web service on its own, seeded with a few users and shared
// levels, so that the online screens can be tried by hand:
//   build/bin/blinkvale_test_server [port] [--fault name]
// (port 8080 unless given, 0 for any free one) then start the game with the
// printed settings. A fault (stall, drip, flood, reset, garbage, close,
// zeros, other-kind, past-length, short-body, long-names, slow-files) makes it misbehave
// on every request it concerns, and each request it reads is printed. Stops on Ctrl+C.
#include "Platform/QuitSignals.h"
#include "game/Web/SeededWebService.h"
#include "game/Web/TestWebServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {
std::optional<testweb::Fault> FaultNamed(const std::string& name)
{
    static const std::map<std::string, testweb::Fault> kFaults = {
        {"stall", testweb::Fault::Stall},
        {"drip", testweb::Fault::Drip},
        {"flood", testweb::Fault::Flood},
        {"reset", testweb::Fault::Reset},
        {"garbage", testweb::Fault::Garbage},
        {"close", testweb::Fault::Close},
        {"zeros", testweb::Fault::NulBeforeMarker},
        {"other-kind", testweb::Fault::OtherKind},
        {"past-length", testweb::Fault::PastLength},
        {"short-body", testweb::Fault::ShortBody},
        {"long-names", testweb::Fault::LongNames},
        {"slow-files", testweb::Fault::SlowFiles},
    };
    const auto found = kFaults.find(name);
    return found != kFaults.end() ? std::optional<testweb::Fault>(found->second) : std::nullopt;
}

int Usage(const char* program)
{
    std::fprintf(
        stderr,
        "Usage: %s [port] [--fault "
        "stall|drip|flood|reset|garbage|close|zeros|other-kind|past-length|short-body|long-names|slow-files]\n",
        program);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    constexpr long kDefaultPort = 8080;
    long asked = kDefaultPort;
    std::optional<testweb::Fault> fault;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fault") == 0 && i + 1 < argc) {
            fault = FaultNamed(argv[++i]);
            if (!fault) {
                return Usage(argv[0]);
            }
        } else {
            char* end = nullptr;
            asked = std::strtol(argv[i], &end, 10);
            if (*end != '\0' || asked < 0 || asked > 65535) {
                return Usage(argv[0]);
            }
        }
    }
    platform::InstallQuitSignalHandlers();
    testweb::TestWebServer server(static_cast<uint16_t>(asked));
    if (server.Port() == 0) {
        std::fprintf(stderr, "Port %ld is not free.\n", asked);
        return 1;
    }
    const testweb::SeededWebService service(server);
    if (fault) {
        server.SetFault(*fault);
    }
    std::printf("Test web service on 127.0.0.1:%u. Users: racer7, blue and quiet (each with that password).\n"
                "Start the game with:\n"
                "  BLINKVALE_VERSION_HOST=127.0.0.1 BLINKVALE_WEB_PORT=%u BLINKVALE_UPLOADS_HOST=127.0.0.1 "
                "BLINKVALE_UPLOADS_PORT=%u build/bin/blinkvale\n"
                "Ctrl+C stops it; everything it was sent is forgotten.\n",
                server.Port(), server.Port(), server.Port());
    std::fflush(stdout);
    size_t printed = 0;
    while (!platform::QuitSignalReceived()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::vector<testweb::Request> requests = server.Requests();
        for (; fault && printed < requests.size(); ++printed) {
            std::printf("request: %s %s\n", requests[printed].method.c_str(), requests[printed].path.c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
