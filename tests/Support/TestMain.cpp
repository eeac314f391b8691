// Shared main of the test program: every run gets its own temporary user data
// base, runs headless with SDL's dummy audio driver, and works inside the
// build's data folder as the game does.
#include "Platform/Sockets.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// Every web-service address points at a loopback port that refuses
// connections, so no test reaches another machine or a real server; tests
// that want a server start their own. No proxy stands in between.
void PointTheWebServiceAtNothing()
{
    const platform::SocketHandle listener = platform::ListenOnLoopback(0);
    const std::string port = std::to_string(platform::LocalPort(listener));
    platform::CloseSocket(listener);
    for (const char* host : {"BLINKVALE_VERSION_HOST", "BLINKVALE_WEB_HOST", "BLINKVALE_UPLOADS_HOST"}) {
        setenv(host, "127.0.0.1", 1);
    }
    setenv("BLINKVALE_WEB_PORT", port.c_str(), 1);
    setenv("BLINKVALE_UPLOADS_PORT", port.c_str(), 1);
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        unsetenv(proxy);
    }
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    const std::filesystem::path base = testenv::MakeTemporaryFolder("xdg");
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    setenv("BLINKVALE_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PointTheWebServiceAtNothing();
    // With a display, windows must open on it: SDL would otherwise fall back
    // silently to a windowless driver when the server is busy for a moment.
    if (std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    std::filesystem::current_path(BLINKVALE_DATA_DIR);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return result;
}
