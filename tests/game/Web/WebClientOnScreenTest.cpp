/*
 * Runs the whole application against a local test server to check one version request from
 * start-up to shutdown. The environment is pointed at the server and a temporary data folder
 * first, then the application is created and driven frame by frame until the request arrives and
 * the menus report an update. The printed output is compared only after shutdown, because the
 * order of its lines shows when the client started, got its reply and stopped.
 */
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/GameEntry.h"
#include "Top/KaApp.h"
#include "Web/BvNetworkManager.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The game's own client, created, polled and stopped by the application's hooks.
TEST(WebClientOnScreen, TheGameChecksTheVersionAtStartUpAndStopsTheClientAtShutDown)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    testweb::TestWebServer server;
    server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION107"));
    const std::string oldPort = std::getenv("BLINKVALE_WEB_PORT");
    setenv("BLINKVALE_WEB_PORT", std::to_string(server.Port()).c_str(), 1);
    testenv::ScopedFolder folder("webgame");
    const std::string oldBase = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);

    auto* app = new KaApp;
    // The instance is set only for the length of ConfigureApplication, which takes no argument,
    // and is cleared again before Init.
    KeApp::SetInstance(app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    testpeer::CapturedOutput output;
    output.Begin();
    app->Init();
    app->Create();
    ASSERT_NE(app->WebClient(), nullptr);
    const bool versionSent = boundedwait::BecomesTrue(testweb::kArrives, [&] {
        app->Frame();
        return server.Requests().size() == 1;
    });
    const BvMenuManager* menus = app->Coordinator()->UiContainer()->MenuManager();
    ASSERT_NE(menus, nullptr);
    // A request reaching the server does not mean its reply has been handled, so frames go on
    // until the menus show the result.
    const bool updateOffered = boundedwait::BecomesTrue(testweb::kArrives, [&] {
        app->Frame();
        return menus->UpdateAvailable();
    });
    // Shutdown comes before the output is taken so that the client's stopping lines are in it. The
    // two wait results are asserted only after the clean-up, so a wait that times out still
    // reaches it.
    app->Shutdown();
    const std::string printed = output.Take();
    delete app;
    setenv("BLINKVALE_WEB_PORT", oldPort.c_str(), 1);
    setenv("XDG_DATA_HOME", oldBase.c_str(), 1);

    ASSERT_TRUE(versionSent);
    EXPECT_TRUE(updateOffered);
    EXPECT_EQ(server.Requests()[0].method + " " + server.Requests()[0].path, "GET /blinkvale");
    const size_t ready = printed.find("Coordinator initialized.\n");
    const size_t started = printed.find("Starting Network Manager\n");
    const size_t reply = printed.find("Message from server:\nVERSION107\n");
    const size_t stopping = printed.find("Shutting down Network Manager..\n");
    // The search starts at the shutdown line, so an earlier "Stop." cannot count. A missing text
    // gives npos, the largest size_t: a missing reply passes as greater than started but then
    // fails as less than stopping, and a missing shutdown line leaves stopped at npos too.
    const size_t stopped = printed.find("Stop.\n", stopping);
    ASSERT_NE(ready, std::string::npos) << printed;
    EXPECT_LT(ready, started);
    EXPECT_LT(started, reply) << printed;
    EXPECT_LT(reply, stopping) << printed;
    EXPECT_NE(stopped, std::string::npos) << printed;
}
