// Requests that get no reply: from a server that refuses, stalls, drips,
// floods, resets or answers with bytes the client cannot use.
#include "Core/BvScreenId.h"
#include "Network/WzPacketManager.h"
#include "Web/BvNetworkManager.h"
#include "engine/Network/TestPeers.h"
#include "game/Web/WebClientTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

using webtest::RecordingClient;
using webtest::WebClientTest;

namespace {

size_t LoginsAt(const testweb::TestWebServer& server)
{
    const std::vector<testweb::Request> requests = server.Requests();
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const testweb::Request& request) {
        return request.Field("qcode") == "login";
    }));
}

class NoReplyTest : public WebClientTest {
protected:
    // The player's log-in, as the login screen hands it over.
    // From the login screen, where the player waits for the reply.
    static void AskToLogIn(RecordingClient& client)
    {
        client.screen = BvScreenLogin;
        client.SetLoginDetails("ann", "secret");
        client.loginRequested = true;
    }
    // The restart delay passes a few times over: nothing is sent again by itself.
    void ExpectNothingSentAgain(RecordingClient& client, size_t logins)
    {
        for (int restart = 0; restart < 3; ++restart) {
            m_clock.Advance(BvNetworkManager::kRestartDelayMs + 1);
            PollQuietly(client);
        }
        EXPECT_EQ(LoginsAt(m_server), logins);
        EXPECT_EQ(client.TakeCalls(), "");
        EXPECT_FALSE(client.ReplyAwaited());
    }
};

} // namespace

TEST_F(NoReplyTest, ALoginWithoutAReplyEndsWithTheMessageAndIsNotSentAgain)
{
    struct Case {
        const char* label;
        std::optional<testweb::Fault> fault; // none: nothing listens at the port
        bool closes = false;                 // the server closes after its answer
        bool atOnce = false;                 // else only after the time limit
    };
    const Case cases[] = {
        {"connection refused", std::nullopt, false, true},
        {"accepted and never answered", testweb::Fault::Stall},
        {"a reply that drips", testweb::Fault::Drip},
        // Read as fast as it comes, a flood passes the receive cap at once.
        {"a flood without a marker", testweb::Fault::Flood, false, true},
        {"garbage, then closed", testweb::Fault::Garbage, true, true},
        {"garbage on an open connection", testweb::Fault::Garbage},
        {"reset in the middle of the reply", testweb::Fault::Reset, false, true},
        {"zero bytes before the marker", testweb::Fault::NulBeforeMarker},
        {"zero bytes before the marker, then closed", testweb::Fault::NulBeforeMarker, true, true},
    };
    m_server.AnswerForm("login", "LOGIN1A42_s3ss");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server.SetFault(c.fault.value_or(testweb::Fault::None));
        m_server.CloseAfterReply(c.closes);
        const size_t before = LoginsAt(m_server);
        const auto client = Connect(c.fault ? ServerSettings() : SettingsFor(testpeer::ClosedTcpPort()));
        AskToLogIn(*client);
        const size_t sent = c.fault ? 1 : 0;
        ASSERT_TRUE(PollUntil(*client, [&] { return LoginsAt(m_server) == before + sent; }));
        if (c.atOnce) {
            ASSERT_TRUE(PollUntil(*client, [&] { return !client->loginRequested; }));
        } else {
            PollQuietly(*client);
            m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs);
            PollQuietly(*client);
            EXPECT_TRUE(client->loginRequested) << "given up before the time limit";
            m_clock.Advance(1);
            client->Poll();
        }
        EXPECT_EQ(client->TakeCalls(), "login unanswered");
        EXPECT_FALSE(m_coordinator.Session().loggedIn);
        ExpectNothingSentAgain(*client, before + sent);

        // The player asks again: the login goes out once more.
        m_server.SetFault(testweb::Fault::None);
        if (c.fault) {
            AskToLogIn(*client);
            EXPECT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
            EXPECT_EQ(client->TakeCalls(), "screen OnlineMenu; login failed=0");
            m_coordinator.Session().ClearLogin();
        }
    }
}

TEST_F(NoReplyTest, AReplyOverTheReceiveCapEndsTheRequestWithoutSendingItAgain)
{
    m_server.SetFault(testweb::Fault::Stall);
    const auto client = Connect();
    AskToLogIn(*client);
    ASSERT_TRUE(PollUntil(*client, [&] { return LoginsAt(m_server) == 1; }));

    // What the receive job does once a reply passes the cap.
    client->GetPacketManager()->DropOverflowingSender(client->CurrentSocket(), 0);
    client->Poll();
    EXPECT_EQ(client->TakeCalls(), "login unanswered");
    ExpectNothingSentAgain(*client, 1);
}

TEST_F(NoReplyTest, EachRequestSaysSoInItsOwnPlace)
{
    struct Case {
        const char* label;
        std::function<void(RecordingClient&)> ask;
        const char* calls;
    };
    const Case cases[] = {
        {"registration",
         [](RecordingClient& c) {
             c.SetRegisterDetails("bob", "pw", "bob@mail.test");
             c.registerRequested = true;
         },
         "register unanswered"},
        {"user list", [](RecordingClient& c) { c.RequestMapUserList(); }, "user list unanswered"},
        {"map list", [](RecordingClient& c) { c.RequestMaps(7); }, "popup SomethingWentWrong title None"},
        {"delete", [](RecordingClient& c) { c.DeleteMap(0); }, "popup SomethingWentWrong title None"},
        {"reorder", [](RecordingClient& c) { c.SwapMapForward(0, false); }, "popup SomethingWentWrong title None"},
    };
    m_server.SetFault(testweb::Fault::Close);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto client = Connect();
        const size_t before = m_server.Requests().size();
        c.ask(*client);
        ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == before + 1; }));
        std::string calls;
        ASSERT_TRUE(PollUntil(*client, [&] { return !(calls = client->TakeCalls()).empty(); }));
        EXPECT_EQ(calls, c.calls);
        EXPECT_TRUE(client->AwaitedReplies().Empty());
    }
}

TEST_F(NoReplyTest, ALoginAskedForAgainWhileTheFirstWaitsIsStillOneRequest)
{
    m_server.SetFault(testweb::Fault::Stall);
    const auto client = Connect();
    AskToLogIn(*client);
    ASSERT_TRUE(PollUntil(*client, [&] { return LoginsAt(m_server) == 1; }));
    m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs - 1);

    // The second one replaces the first: its connection goes, and with it the
    // first's reply, which the second's answers for.
    AskToLogIn(*client);
    ASSERT_TRUE(PollUntil(*client, [&] { return LoginsAt(m_server) == 2; }));
    m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs);
    PollQuietly(*client);
    EXPECT_EQ(client->TakeCalls(), "");
    EXPECT_TRUE(client->loginRequested);
    m_clock.Advance(1);
    client->Poll();
    EXPECT_EQ(client->TakeCalls(), "login unanswered");
}
