#pragma once

#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvNetworkManager.h"
#include "Web/BvWebLinks.h"
#include "engine/Network/TestPeers.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace webtest {

class RecordingClient;

// The web client's reach outside it, answered from a RecordingClient's fields
// and recorded in its calls.
class RecordingLinks : public BvWebLinks {
public:
    explicit RecordingLinks(RecordingClient& client) : m_client(client) {}

    BvScreenId ScreenId() const override;
    void SetScreenId(BvScreenId screenId) override;
    void RaiseUpdateAvailable() override;
    void RaiseUpdateRequired() override;
    bool HasOnlineMenu() const override;
    bool HasLoginScreen() const override;
    bool HasRegisterScreen() const override;
    bool HasLevelBrowser() const override;
    bool LoginRequested() const override;
    bool RegisterRequested() const override;
    void OnLoginResponse(bool failed) override;
    void OnRegisterResponse(const std::string& resultCode) override;
    void OnLoginUnanswered() override;
    void OnRegisterUnanswered() override;
    void OnUserList(const std::string& payload) override;
    void OnUserListUnanswered() override;
    void OnMapList(int32_t userId, const std::string& payload) override;
    int32_t SelectedUserId() const override;
    BvOnlineView OnlineView() const override;
    void OnLevelUploaded(int32_t userId, const std::string& userName) override;
    void OnLevelDeleted(int32_t userId) override;
    void OnMapDeleted() override;
    void MoveSharedMapForward(bool toEnd) override;
    void MoveSharedMapBackward(bool toFront) override;
    void ShowPopup(const std::string& dialogId, BvLine message, BvLine title) override;

private:
    RecordingClient& m_client;
};

// The web-service client with every reach outside it answered by the test:
// the screens' state is set in the fields, and each call the client makes is
// recorded as a line ("screen OnlineMenu", "login failed=1", "popup SomethingWentWrong title None", ...).
// As the real screens do, the reply hooks lower the request flags.
class RecordingClient : public BvNetworkManager {
public:
    RecordingClient(BvGameLinks& game, BvOnlineSettings settings);
    ~RecordingClient() override;
    RecordingClient(const RecordingClient&) = delete;
    RecordingClient& operator=(const RecordingClient&) = delete;

    // The calls recorded so far, joined by "; ", and forgotten.
    std::string TakeCalls();
    void Record(const std::string& call) { m_calls.push_back(call); }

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

private:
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
