/*
 * Lets tests drive the web client with no real screens behind it. The client's questions are
 * answered from public fields of RecordingClient, and its notifications become text lines that a
 * test takes and compares. RecordingLinks holds no state of its own and works on the client it
 * refers to, so a field changed between two polls is seen at the next question. The fixture
 * supplies the server, settings and options, and the client moves on when a test polls it.
 */
#include "game/Web/WebClientTestSupport.h"

#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Core/KaAppCommander.h"
#include "engine/Threads/BoundedWait.h"

#include <chrono>
#include <memory>
#include <utility>

namespace webtest {

namespace {
// The lines the web client's notices show, by name.
std::string LineName(BvLine line)
{
    switch (line) {
    case BvLine::None: return "None";
    case BvLine::Notice: return "Notice";
    case BvLine::SomethingWentWrong: return "SomethingWentWrong";
    case BvLine::LevelUploaded: return "LevelUploaded";
    case BvLine::ListChanged: return "ListChanged";
    // A line without a name here appears as its number, so an unexpected notice still shows up in
    // the recorded text.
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

RecordingClient::RecordingClient(BvGameLinks& game, BvOnlineSettings settings)
    : BvNetworkManager(game, std::move(settings))
{
    // The links need a reference to this object, so they are installed in the body, when the
    // answer fields and the call list are already initialised.
    SetLinks(std::make_unique<RecordingLinks>(*this));
}

RecordingClient::~RecordingClient()
{
    // Stopping here, and not in the base destructor, keeps the fields and the call list alive
    // while the links may still use them. The wait is bounded by kHang.
    boundedwait::FinishesWithin(boundedwait::kHang, "the web client's stop", [this] { Stop(); });
}

// Two records, "screen OnlineMenu" and "login failed=0", come back as "screen OnlineMenu; login
// failed=0", and a second call straight after returns an empty string. Each check therefore covers
// just the calls made since the previous one.
std::string RecordingClient::TakeCalls()
{
    std::string joined;
    for (const std::string& call : m_calls) {
        joined += (joined.empty() ? "" : "; ") + call;
    }
    m_calls.clear();
    return joined;
}

BvScreenId RecordingLinks::ScreenId() const
{
    return m_client.screen;
}

void RecordingLinks::RaiseUpdateAvailable()
{
    m_client.Record("update available");
}

void RecordingLinks::RaiseUpdateRequired()
{
    m_client.Record("update required");
}

bool RecordingLinks::HasOnlineMenu() const
{
    return m_client.onlineMenu;
}

bool RecordingLinks::HasLoginScreen() const
{
    return m_client.loginScreen;
}

bool RecordingLinks::HasRegisterScreen() const
{
    return m_client.registerScreen;
}

bool RecordingLinks::HasLevelBrowser() const
{
    return m_client.levelBrowser;
}

bool RecordingLinks::LoginRequested() const
{
    return m_client.loginRequested;
}

bool RecordingLinks::RegisterRequested() const
{
    return m_client.registerRequested;
}

void RecordingLinks::OnUserListUnanswered()
{
    m_client.Record("user list unanswered");
}

void RecordingLinks::OnMapList(int32_t userId, const std::string& payload)
{
    m_client.Record("map list of " + std::to_string(userId) + " " + payload);
}

int32_t RecordingLinks::SelectedUserId() const
{
    return m_client.selectedUser;
}

BvOnlineView RecordingLinks::OnlineView() const
{
    return m_client.onlineView;
}

void RecordingLinks::OnLevelUploaded(int32_t /*userId*/, const std::string& /*userName*/)
{
    // The user's id and name are left out of the record, so a test comparing calls sees that the
    // upload was reported but not for whom.
    m_client.Record("level uploaded");
}

void RecordingLinks::OnLevelDeleted(int32_t /*userId*/)
{
    m_client.Record("level deleted");
}

void RecordingLinks::OnMapDeleted()
{
    m_client.Record("map deleted");
}

void RecordingLinks::SetScreenId(BvScreenId screenId)
{
    // The field changes as well as the record, so the client's next ScreenId call answers with the
    // screen it has just opened.
    m_client.screen = screenId;
    m_client.Record("screen " + ScreenName(screenId));
}

void RecordingLinks::OnLoginResponse(bool failed)
{
    // Lowering the flag makes LoginRequested answer false from here on, whether the login failed
    // or not.
    m_client.loginRequested = false;
    m_client.Record(std::string("login failed=") + (failed ? "1" : "0"));
}

void RecordingLinks::OnRegisterResponse(const std::string& resultCode)
{
    m_client.registerRequested = false;
    m_client.Record("register " + resultCode);
}

void RecordingLinks::OnLoginUnanswered()
{
    m_client.loginRequested = false;
    m_client.Record("login unanswered");
}

void RecordingLinks::OnRegisterUnanswered()
{
    m_client.registerRequested = false;
    m_client.Record("register unanswered");
}

void RecordingLinks::OnUserList(const std::string& payload)
{
    // The list is recorded before the hook runs, so whatever the hook causes to be recorded
    // follows it. The hook is empty by default, and calling an empty std::function would throw.
    m_client.Record("user list " + payload);
    if (m_client.onUserList) {
        m_client.onUserList();
    }
}

void RecordingLinks::MoveSharedMapForward(bool toEnd)
{
    m_client.Record(std::string("forward toEnd=") + (toEnd ? "1" : "0"));
}

void RecordingLinks::MoveSharedMapBackward(bool toFront)
{
    m_client.Record(std::string("backward toFront=") + (toFront ? "1" : "0"));
}

void RecordingLinks::ShowPopup(const std::string& dialogId, BvLine message, BvLine title)
{
    // An empty dialog id drops its blank too, giving "popup Notice title None", while an id of
    // "ask" gives "popup ask Notice title None".
    m_client.Record("popup " + (dialogId.empty() ? "" : dialogId + " ") + LineName(message) + " title " +
                    LineName(title));
}

WebClientTest::WebClientTest()
{
    m_app.SetAppState(BvAppStateMenus);
    // The coordinator is given the address of m_options, so later changes must be made in that
    // same object. The members are all constructed by now, although m_options is declared after
    // the coordinator.
    m_coordinator.SetOptionsForTests(&m_options);
    SetAutoUpdates("0");
    m_output.Begin();
}

WebClientTest::~WebClientTest()
{
    m_output.Take();
    // A destructor's body runs before its members are destroyed, so the coordinator still exists
    // while it is withdrawn.
    KaAppCommander::Withdraw(&m_coordinator);
}

void WebClientTest::SetAutoUpdates(const char* value)
{
    // Assigning fresh options clears the earlier value, which is how nullptr leaves the key
    // absent. It also drops any other option a test has set, so those must be set after this call.
    // The object's address stays the same.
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
    auto client = std::make_unique<RecordingClient>(m_coordinator, settings);
    // The wait ends on either outcome, traffic or a stopped client, so a closed port need not use
    // up the whole time. A timeout marks the test as failed but still returns the client. Poll is
    // not called here, so the test decides when polling begins.
    EXPECT_TRUE(boundedwait::BecomesTrue(testweb::kArrives,
                                         [&client] { return client->HasTraffic() || !client->IsRunning(); }));
    return client;
}

bool WebClientTest::PollUntil(RecordingClient& client, const std::function<bool()>& condition)
{
    return boundedwait::BecomesTrue(testweb::kArrives, [&client, &condition] {
        // Polling comes before the condition, so each check sees the effects of the poll just
        // made.
        client.Poll();
        return condition();
    });
}

void WebClientTest::PollQuietly(RecordingClient& client)
{
    const auto end = std::chrono::steady_clock::now() + testpeer::kQuiet;
    while (std::chrono::steady_clock::now() < end) {
        client.Poll();
        // Giving way between polls lets the other threads work instead of this loop spinning for
        // the whole quiet time.
        boundedwait::LetOthersRun();
    }
}

std::string WebClientTest::Post(const std::string& body) const
{
    // The host is the name SettingsFor gives the web service, whereas VersionRequest carries the
    // loopback address. Content-Length counts the bytes of the body, so "a=1" gives 3. Header
    // order and line ends matter when the whole text is compared.
    return "POST / HTTP/1.1\r\nHost: web.test:" + std::to_string(m_server.Port()) +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string WebClientTest::VersionRequest() const
{
    return "GET /blinkvale HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_server.Port()) +
           "\r\nConnection: close\r\n\r\n";
}

} // namespace webtest
