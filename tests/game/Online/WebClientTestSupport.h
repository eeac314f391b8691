#pragma once

#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "Core/KaApp.h"
#include "Core/Top/BvCoordinator.h"
#include "Online/BvNetworkManager.h"
#include "Support/TestEnvironment.h"
#include "engine/Network/TestPeers.h"
#include "game/Online/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace webtest {

// The web-service client with every reach outside it answered by the test:
// the screens' state is set in the fields, and each call the client makes is
// recorded as a line ("screen OnlineMenu", "login failed=1", "popup SomethingWentWrong title None", ...).
// As the real screens do, the reply hooks lower the request flags.
class RecordingClient : public BvNetworkManager {
public:
    using BvNetworkManager::BvNetworkManager;
    ~RecordingClient() override;
    RecordingClient(const RecordingClient&) = delete;
    RecordingClient& operator=(const RecordingClient&) = delete;

    // The calls recorded so far, joined by "; ", and forgotten.
    std::string TakeCalls();

    BvScreenId screen = BvScreenMainMenu;
    bool onlineMenu = true;
    bool loginScreen = true;
    bool registerScreen = true;
    bool levelBrowser = true;
    bool loginRequested = false;
    bool registerRequested = false;
    BvOnlineView onlineView = BvOnlineViewSharedMaps;
    int32_t selectedUser = 42;
    // Run by OnUserList, as the map download that finds no levels asks again.
    std::function<void()> onUserList;

protected:
    BvScreenId ScreenId() const override { return screen; }
    void SetScreenId(BvScreenId screenId) override;
    void RaiseUpdateAvailable() override { Record("update available"); }
    void RaiseUpdateRequired() override { Record("update required"); }
    bool HasOnlineMenu() const override { return onlineMenu; }
    bool HasLoginScreen() const override { return loginScreen; }
    bool HasRegisterScreen() const override { return registerScreen; }
    bool HasLevelBrowser() const override { return levelBrowser; }
    bool LoginRequested() const override { return loginRequested; }
    bool RegisterRequested() const override { return registerRequested; }
    void OnLoginResponse(bool failed) override;
    void OnRegisterResponse(const std::string& resultCode) override;
    void OnLoginUnanswered() override;
    void OnRegisterUnanswered() override;
    void OnUserList(const std::string& payload) override;
    void OnUserListUnanswered() override { Record("user list unanswered"); }
    void OnMapList(const std::string& payload) override { Record("map list " + payload); }
    int32_t SelectedUserId() const override { return selectedUser; }
    BvOnlineView OnlineView() const override { return onlineView; }
    void OnLevelUploaded() override { Record("level uploaded"); }
    void OnLevelDeleted() override { Record("level deleted"); }
    void OnMapDeleted() override { Record("map deleted"); }
    void MoveSharedMapForward(bool toEnd) override;
    void MoveSharedMapBackward(bool toFront) override;
    void ShowPopup(const std::string& dialogId, BvLine message, BvLine title) override;

private:
    void Record(const std::string& call) { m_calls.push_back(call); }
    std::vector<std::string> m_calls;
};

// A bare coordinator on an application in the menus, options with
// "AutoUpdates" as given (nullptr: absent), a clock of the test's, and a
// test web server with a client's settings pointing at it.
class WebClientTest : public testing::Test {
protected:
    WebClientTest();
    ~WebClientTest() override;

    void SetAutoUpdates(const char* value);
    // The client's settings for the test server, or for a server at port.
    BvOnlineSettings ServerSettings() const { return SettingsFor(m_server.Port()); }
    static BvOnlineSettings SettingsFor(uint16_t port);
    // A client of the test server, connected (or, for a closed port, stopped).
    std::unique_ptr<RecordingClient> Connect(const BvOnlineSettings& settings);
    std::unique_ptr<RecordingClient> Connect() { return Connect(ServerSettings()); }
    // Polls the client as the frame hook does until condition holds; false after kArrives.
    static bool PollUntil(RecordingClient& client, const std::function<bool()>& condition);
    // Polls for a while in which nothing is expected to happen.
    static void PollQuietly(RecordingClient& client);
    // The POST text of a form body, as the test server receives it.
    std::string Post(const std::string& body) const;
    std::string VersionRequest() const;

    testenv::ManualClock m_clock;
    KaApp m_app;
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
    BvOptions m_options;
    testweb::TestWebServer m_server;
    testpeer::CapturedOutput m_output;
};

} // namespace webtest
