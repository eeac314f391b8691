/*
 * Turns the web client's calls into the screens into lines of text, and sets up the application,
 * options and server settings its tests run on. A test connects a client, polls it until a
 * condition holds or a quiet spell has passed, then compares TakeCalls with the lines it expects.
 * Post and VersionRequest build whole request texts for the port the test server listens on.
 */
#include "game/Online/WebClientTestSupport.h"

#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Core/KaAppCommander.h"
#include "engine/Threads/BoundedWait.h"

#include <chrono>

namespace webtest {

namespace {
// The lines the web client's notices show, by name.
std::string LineName(BvLine line)
{
    // A line without a name here is recorded as its number, so an unexpected notice still shows in
    // the comparison.
    switch (line) {
    case BvLine::None: return "None";
    case BvLine::Notice: return "Notice";
    case BvLine::SomethingWentWrong: return "SomethingWentWrong";
    case BvLine::LevelUploaded: return "LevelUploaded";
    case BvLine::ListChanged: return "ListChanged";
    default: return std::to_string(static_cast<int32_t>(line));
    }
}

// The screens the web client opens, by name.
std::string ScreenName(BvScreenId screen)
{
    switch (screen) {
    case BvScreenLogin: return "Login";
    case BvScreenOnlineMenu: return "OnlineMenu";
    default: return std::to_string(static_cast<int32_t>(screen));
    }
}
} // namespace

// Stops the client while the overrides and m_calls still exist; in the base destructor virtual
// calls would no longer reach them. The stop runs under a time bound.
RecordingClient::~RecordingClient()
{
    boundedwait::FinishesWithin(boundedwait::kHang, "the web client's stop", [this] { Stop(); });
}

// Clearing the list makes each call report only what came since the last one, such as "login
// failed=0; screen OnlineMenu", or an empty string if nothing did.
std::string RecordingClient::TakeCalls()
{
    std::string joined;
    for (const std::string& call : m_calls) {
        joined += (joined.empty() ? "" : "; ") + call;
    }
    m_calls.clear();
    return joined;
}

void RecordingClient::SetScreenId(BvScreenId screenId)
{
    // Kept as well as recorded, so ScreenId answers with the new screen from here on.
    screen = screenId;
    Record("screen " + ScreenName(screenId));
}

void RecordingClient::OnLoginResponse(bool failed)
{
    loginRequested = false;
    Record(std::string("login failed=") + (failed ? "1" : "0"));
}

void RecordingClient::OnRegisterResponse(const std::string& resultCode)
{
    registerRequested = false;
    Record("register " + resultCode);
}

void RecordingClient::OnLoginUnanswered()
{
    loginRequested = false;
    Record("login unanswered");
}

void RecordingClient::OnRegisterUnanswered()
{
    registerRequested = false;
    Record("register unanswered");
}

void RecordingClient::OnUserList(const std::string& payload)
{
    // Recorded before the hook runs, so whatever the hook causes comes later in the list.
    Record("user list " + payload);
    // Calling an empty std::function throws, and tests that need no hook leave it unset.
    if (onUserList) {
        onUserList();
    }
}

void RecordingClient::MoveSharedMapForward(bool toEnd)
{
    Record(std::string("forward toEnd=") + (toEnd ? "1" : "0"));
}

void RecordingClient::MoveSharedMapBackward(bool toFront)
{
    Record(std::string("backward toFront=") + (toFront ? "1" : "0"));
}

void RecordingClient::ShowPopup(const std::string& dialogId, BvLine message, BvLine title)
{
    // The id and its space appear only when there is an id; without one the line reads "popup
    // SomethingWentWrong title None".
    Record("popup " + (dialogId.empty() ? "" : dialogId + " ") + LineName(message) + " title " + LineName(title));
}

WebClientTest::WebClientTest()
{
    m_app.SetAppState(BvAppStateMenus);
    // The coordinator is given the address of m_options, which SetAutoUpdates later assigns in
    // place, so the pointer stays good.
    m_coordinator.SetOptionsForTests(&m_options);
    SetAutoUpdates("0");
    m_output.Begin();
}

WebClientTest::~WebClientTest()
{
    m_output.Take();
    // Done while the coordinator is still whole, since the members are destroyed only after this
    // body.
    KaAppCommander::Withdraw(&m_coordinator);
}

void WebClientTest::SetAutoUpdates(const char* value)
{
    // Starts from fresh options, so nullptr leaves the key absent even if an earlier call had set
    // it.
    m_options = BvOptions();
    if (value != nullptr) {
        m_options.Set("AutoUpdates", value);
    }
}

BvOnlineSettings WebClientTest::SettingsFor(uint16_t port)
{
    BvOnlineSettings settings;
    settings.SetWebService(testpeer::kLoopback, "web.test", port);
    return settings;
}

std::unique_ptr<RecordingClient> WebClientTest::Connect(const BvOnlineSettings& settings)
{
    auto client = std::make_unique<RecordingClient>(settings);
    // A client that finds the port closed stops without traffic, so the second condition ends the
    // wait early for it.
    EXPECT_TRUE(boundedwait::BecomesTrue(testweb::kArrives,
                                         [&client] { return client->HasTraffic() || !client->IsRunning(); }));
    return client;
}

bool WebClientTest::PollUntil(RecordingClient& client, const std::function<bool()>& condition)
{
    return boundedwait::BecomesTrue(testweb::kArrives, [&client, &condition] {
        // Polls before each look at the condition, since replies are taken in by Poll.
        client.Poll();
        return condition();
    });
}

void WebClientTest::PollQuietly(RecordingClient& client)
{
    const auto end = std::chrono::steady_clock::now() + testpeer::kQuiet;
    while (std::chrono::steady_clock::now() < end) {
        client.Poll();
        // Gives other threads a turn between polls, so that a late call has its chance to show up.
        boundedwait::LetOthersRun();
    }
}

std::string WebClientTest::Post(const std::string& body) const
{
    // Content-Length is the body's size in bytes, so the body "a=1" gives 3.
    return "POST / HTTP/1.1\r\nHost: web.test:" + std::to_string(m_server.Port()) +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string WebClientTest::VersionRequest() const
{
    // The host here is the loopback address, not the web.test name that Post uses.
    return "GET /blinkvale HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_server.Port()) +
           "\r\nConnection: close\r\n\r\n";
}

} // namespace webtest
