/*
 * Drives the game's web client against a scripted loopback server and checks the bytes it sends,
 * which connection carries them, when a failed connection is tried again, and what is printed or
 * reported to the screens. A test scripts replies or faults on the server, makes requests or
 * raises flags on a client, and polls until the awaited request, reply or state shows. Request
 * time stamps and retry delays follow the fixture's clock, which moves by Advance, while arrivals
 * are awaited in real time. Reading the recorded calls with TakeCalls also empties the record.
 * Where something must not happen, a quiet spell of polling comes before the check, so that a late
 * surplus would still be seen.
 */
#include "Web/BvNetworkManager.h"

#include "Core/BvAppState.h"
#include "Core/BvScreenId.h"
#include "Support/LoadProbe.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Web/WebClientTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using webtest::RecordingClient;
using webtest::WebClientTest;

namespace {

// The requests of one connection, in order.
std::vector<testweb::Request> OnConnection(const std::vector<testweb::Request>& requests, int connection)
{
    std::vector<testweb::Request> on;
    for (const testweb::Request& request : requests) {
        if (request.connection == connection) {
            on.push_back(request);
        }
    }
    return on;
}

// The ids of the threads the process has now.
std::set<std::string> ThreadIds()
{
    std::set<std::string> ids;
    // Linux lists one directory per thread here, named by its id. Comparing the ids and not their
    // number also reveals a thread that ended and was replaced by a new one.
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(task.path().filename().string());
    }
    return ids;
}

// Counts occurrences that don't overlap, as each search resumes behind the last match: "aa" is
// found once in "aaa". The searched text must not be empty, or the search would advance by zero
// and never end.
size_t Count(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) {
        ++count;
    }
    return count;
}

} // namespace

TEST_F(WebClientTest, EachRequestGoesOutByteForByte)
{
    struct Case {
        const char* label;
        std::function<void(RecordingClient&)> send;
        std::string body;
    };
    // In the first case the bytes & = + % space and E9 become %26 %3D %2B %25 %20 %E9. No reply is
    // scripted, so the login and registration cases leave no session behind, and the later ones
    // still carry user_id=-1, a previous stamp of 0 and an empty s. The swaps name a neighbour as
    // 1 or -1 and the ends as L or F.
    const Case cases[] = {
        {"login with a password that needs escapes", [](RecordingClient& c) { c.SendLogin("ann", "p&=+% \xE9"); },
         "qcode=login&username=ann&password=p%26%3D%2B%25%20%E9&build=106"},
        {"registration with empty fields", [](RecordingClient& c) { c.SendRegister("", "", ""); },
         "qcode=register&username=&password=&email=&build=106"},
        {"user list", [](RecordingClient& c) { c.RequestMapUserList(); }, "qcode=mapuserlist"},
        {"map list", [](RecordingClient& c) { c.RequestMaps(-7); }, "qcode=requestmaps&uid=-7"},
        {"delete before any reply", [](RecordingClient& c) { c.DeleteMap(3); },
         "qcode=deletemap&user_id=-1&mapno=3&prevtimems=0&timems=1000000&s="},
        {"swap to the next", [](RecordingClient& c) { c.SwapMapForward(2, false); },
         "qcode=swapmaps&user_id=-1&mapno=2&map2offset=1&prevtimems=0&timems=1000000&s="},
        {"swap to the end", [](RecordingClient& c) { c.SwapMapForward(2, true); },
         "qcode=swapmaps&user_id=-1&mapno=2&map2offset=L&prevtimems=0&timems=1000000&s="},
        {"swap to the previous", [](RecordingClient& c) { c.SwapMapBackward(2, false); },
         "qcode=swapmaps&user_id=-1&mapno=2&map2offset=-1&prevtimems=0&timems=1000000&s="},
        {"swap to the front", [](RecordingClient& c) { c.SwapMapBackward(2, true); },
         "qcode=swapmaps&user_id=-1&mapno=2&map2offset=F&prevtimems=0&timems=1000000&s="},
    };
    const auto client = Connect();
    // One client sends all the cases, so the wait is for the running total. Waiting before the
    // next send also ensures that the last recorded request belongs to the current case.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.send(*client);
        ++sent;
        ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() >= sent; }));
        EXPECT_EQ(m_server.Requests().back().raw, Post(c.body));
    }
}

TEST_F(WebClientTest, DeleteAndSwapCarryTheLoginStateAndTheLastTimeStamp)
{
    // From this reply the client keeps 42 as the user id and the text behind the underscore, Ab-9,
    // as the session. The 555 behind DELETEMAP1 becomes the previous time stamp.
    m_server.AnswerForm("login", "LOGIN1x42_Ab-9");
    m_server.AnswerForm("deletemap", "DELETEMAP1555");
    const auto client = Connect();
    client->SendLogin("ann", "pw");
    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
    // The first deletion only fetches a time stamp. The second must wait until 555 has been taken
    // in, or it would still send prevtimems=0.
    client->DeleteMap(0);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->PreviousTimeStamp() == 555; }));
    // Moves the clock from 1000000 to 1000250, so the second deletion's timems can't be mistaken
    // for the first one's.
    m_clock.Advance(250);

    client->DeleteMap(0);
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 3; }));
    EXPECT_EQ(m_server.Requests()[2].body, "qcode=deletemap&user_id=42&mapno=0&prevtimems=555&timems=1000250&s=Ab-9");
}

TEST_F(WebClientTest, TheVersionRequestGoesOnlyOnAStartUpConnectionThatCarriesNothingElse)
{
    // Only the value "1" turns the version request on; "0", an empty value and an absent one all
    // leave it off. The cast gives the null pointer the same type as the literals, without which
    // the list's element type could not be deduced.
    for (const char* autoUpdates : {"1", "0", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(autoUpdates == nullptr ? "absent" : autoUpdates);
        // A server for each setting starts the request count at zero, so the totals below hold for
        // one client alone.
        testweb::TestWebServer server;
        SetAutoUpdates(autoUpdates);
        const BvOnlineSettings settings = SettingsFor(server.Port());
        const auto client = Connect(settings);
        ASSERT_TRUE(client->HasTraffic());
        // The quiet spell matters for the settings that are off: a version request sent in spite
        // of them would have time to arrive before the count.
        PollQuietly(*client);
        const bool on = autoUpdates != nullptr && std::string(autoUpdates) == "1";
        ASSERT_EQ(server.Requests().size(), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(server.Requests()[0].raw, "GET /blinkvale HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                    std::to_string(server.Port()) + "\r\nConnection: close\r\n\r\n");
        }

        // A screen's request opens a fresh connection, which carries it alone.
        client->RequestMapUserList();
        ASSERT_TRUE(PollUntil(*client, [&] { return server.Requests().size() == (on ? 2u : 1u); }));
        PollQuietly(*client);
        const std::vector<testweb::Request> requests = server.Requests();
        ASSERT_EQ(requests.size(), on ? 2u : 1u);
        EXPECT_EQ(requests.back().body, "qcode=mapuserlist");
        // A count of one shows that the user list request shared its connection neither with the
        // version request nor with anything sent later.
        EXPECT_EQ(OnConnection(requests, requests.back().connection).size(), 1u);
    }
}

TEST_F(WebClientTest, RequestsOfOneFrameGoInOrderOnOneConnection)
{
    SetAutoUpdates("1");
    const auto client = Connect();
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 1; })); // the version request

    // Nothing polls between these two calls, which makes them requests of the same frame.
    client->RequestMapUserList();
    client->RequestMaps(9);
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 3; }));
    PollQuietly(*client);
    const std::vector<testweb::Request> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].body, "qcode=mapuserlist");
    EXPECT_EQ(requests[2].body, "qcode=requestmaps&uid=9");
    EXPECT_EQ(requests[1].connection, requests[2].connection);
    // The version request came first, on the start-up connection, and that connection must not be
    // used again for the screen's requests.
    EXPECT_NE(requests[1].connection, requests[0].connection);
}

TEST_F(WebClientTest, APendingLoginIsSentOnceOnAConnectionOfItsOwn)
{
    SetAutoUpdates("1");
    m_server.AnswerForm("login", "LOGIN1A42_s3ss");
    const auto client = Connect();
    // Waits for the version request first, so that the login's place in the list is fixed at index
    // 1.
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 1; }));
    client->screen = BvScreenLogin;
    client->SetLoginDetails("first", "one");
    // Replaces the details set just before. The flag is raised only afterwards, so the one login
    // sent must carry ann and pw.
    client->SetLoginDetails("ann", "pw");
    client->loginRequested = true;

    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
    EXPECT_EQ(client->TakeCalls(), "screen OnlineMenu; login failed=0");
    EXPECT_FALSE(client->ReplyAwaited());
    // While the session stands, a raised flag sends nothing.
    client->loginRequested = true;
    PollQuietly(*client);
    const std::vector<testweb::Request> requests = m_server.Requests();
    // The version request and one login. A login sent again because of the raised flag would make
    // three.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].raw, Post("qcode=login&username=ann&password=pw&build=106"));
    EXPECT_EQ(OnConnection(requests, requests[1].connection).size(), 1u);
    EXPECT_EQ(client->GetUsername(), "ann");
    EXPECT_EQ(m_coordinator.Session().userId, 42);
    EXPECT_EQ(m_coordinator.Session().session, "s3ss");
}

TEST_F(WebClientTest, ARegistrationWaitsWhileALoginReplyIsAwaited)
{
    // The stalled server records a request but sends no reply, which keeps the login awaited for
    // the rest of the test.
    m_server.SetFault(testweb::Fault::Stall);
    const auto client = Connect();
    client->SetLoginDetails("ann", "pw");
    client->SetRegisterDetails("bob", "pw2", "bob@example.test");
    // Both flags are up before the first poll, so the client has to choose: the login goes out and
    // the registration is held back.
    client->loginRequested = true;
    client->registerRequested = true;

    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 1; }));
    PollQuietly(*client);
    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].Field("qcode"), "login");
    EXPECT_TRUE(client->ReplyAwaited());
    // The waiting registration must not have put its own name, bob, in place of the one being
    // logged in.
    EXPECT_EQ(client->GetUsername(), "ann");
}

// The delay has to be exceeded, not just reached: nothing happens at 2000 ms, and one more
// millisecond brings the restart. A changed stop time serves as the sign of it.
TEST_F(WebClientTest, AFailedConnectionIsRetriedOnlyAfterMoreThanTwoSeconds)
{
    const BvOnlineSettings settings = SettingsFor(testpeer::ClosedTcpPort());
    const auto client = Connect(settings);
    ASSERT_FALSE(client->IsRunning());
    const uint64_t stopped = client->StopTime();

    m_clock.Advance(2000);
    client->Poll();
    EXPECT_EQ(client->StopTime(), stopped) << "restarted at 2000 ms";
    m_clock.Advance(1);
    client->Poll();
    EXPECT_NE(client->StopTime(), stopped) << "not restarted at 2001 ms";
}

// An unreachable service is tried every two seconds for as long as the game
// runs: each try must not make and join threads of its own, nor log lines of
// its own once the first try's failure was logged; a line a minute counts
// them, and the try that reaches the service says so.
TEST_F(WebClientTest, EveryRetryOfAnUnreachableServiceRunsOnTheThreadsOfTheFirstTryAndLogsALineAMinute)
{
    const uint16_t port = testpeer::ClosedTcpPort();
    const auto client = Connect(SettingsFor(port));
    ASSERT_FALSE(client->IsRunning());
    // Taken after the first try has failed, so the threads which that try made belong to the
    // baseline that the retries are measured against.
    const std::set<std::string> afterTheFirstTry = ThreadIds();
    // Just over a minute of tries after the first failed.
    constexpr int kRetries = 31;
    // Drops what the first try printed, since only the output of the retries is counted.
    m_output.Take();
    m_output.Begin();
    for (int retry = 0; retry < kRetries; ++retry) {
        const uint64_t stopped = client->StopTime();
        // One millisecond past the delay, as a wait of exactly that length doesn't restart. The 31
        // rounds move the clock by 31 x 2001 = 62031 ms.
        m_clock.Advance(BvNetworkManager::kRestartDelayMs + 1);
        client->Poll();
        // The stop time must have changed as well: the client was already stopped before the poll,
        // so that alone could be the previous failure and not this one.
        ASSERT_TRUE(boundedwait::BecomesTrue(testweb::kArrives,
                                             [&] { return !client->IsRunning() && client->StopTime() != stopped; }))
            << "retry " << retry;
    }
    const std::string printed = m_output.Take();
    m_output.Begin();
    EXPECT_EQ(ThreadIds(), afterTheFirstTry);
    EXPECT_EQ(Count(printed, "Starting Network Manager\n"), 0u);
    EXPECT_EQ(Count(printed, "Failed to connect. \n"), 0u);
    // The first try's socket, released as the second starts.
    EXPECT_EQ(Count(printed, "Closing connection"), 1u);
    // The minute is over at the 30th retry, 30 x 2001 = 60030 ms after the first failure. With the
    // first try that makes 31 in all; the 31st retry comes later and isn't in this line.
    EXPECT_EQ(Count(printed, "\nThe web service is still out of reach: 30 more tries failed (31 in all).\n"), 1u);
    // Catches lines that the counts above don't look for: even seven characters printed on each of
    // the 31 retries would make 217.
    EXPECT_LT(printed.size(), 200u) << printed;

    // Opens a server on the very port that refused the tries so far, so the same client can now
    // get through.
    testweb::TestWebServer server(port);
    ASSERT_EQ(server.Port(), port);
    m_clock.Advance(BvNetworkManager::kRestartDelayMs + 1);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->HasTraffic(); }));
    client->Poll();
    // The first try and the 31 retries make 32, including the one that came after the line for the
    // minute.
    EXPECT_EQ(Count(m_output.Take(), "\nReached the web service after 32 failed tries.\n"), 1u);
    // Each Take in these tests is followed by a Begin, so output is being captured again when the
    // body ends.
    m_output.Begin();
}

TEST_F(WebClientTest, AServerThatAnswersAndClosesLeavesTheClientConnected)
{
    SetAutoUpdates("1");
    // The service names version 107, above the 106 that this client sends as its build, so an
    // update is reported.
    m_server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION107"));
    m_server.CloseAfterReply(true);
    const auto client = Connect();

    ASSERT_TRUE(PollUntil(*client, [&] { return client->TakeCalls() == "update available"; }));
    PollQuietly(*client);
    EXPECT_TRUE(client->IsRunning());
    EXPECT_TRUE(client->HasTraffic());
    // A single connection shows that the server's close was not answered with a new connection.
    EXPECT_EQ(m_server.Connections(), 1);
}

TEST_F(WebClientTest, StopReturnsPromptlyWhileAReceiveOrAConnectIsPending)
{
    // No wait for a time-out, on a machine with a processor to spare.
    constexpr std::chrono::milliseconds kPromptly{1000};
    // The limit of one second is widened by what the probe measures, so a busy machine doesn't
    // fail the test.
    const testenv::LoadProbe probe;
    {
        SCOPED_TRACE("receive");
        // With no reply coming, the client is still waiting to receive when Stop is called.
        m_server.SetFault(testweb::Fault::Stall);
        const auto client = Connect();
        client->RequestMapUserList();
        ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 1; }));
        EXPECT_LT(boundedwait::TimeToFinish("stop", [&] { client->Stop(); }), probe.Stretched(kPromptly));
        EXPECT_TRUE(client->IsStopped());
    }
    {
        SCOPED_TRACE("connect");
        // A listener whose one place is taken answers no further connection.
        const platform::SocketHandle full = platform::ListenOnLoopback(0, 0);
        const uint16_t port = platform::LocalPort(full);
        const platform::SocketHandle first = platform::OpenSocket(platform::SocketKind::Stream);
        ASSERT_TRUE(platform::ConnectSocket(first, platform::ParseIPv4(testpeer::kLoopback), port));
        const BvOnlineSettings settings = SettingsFor(port);
        // Built directly and not through Connect, because Stop has to be called while the
        // connection is still being made.
        RecordingClient client(m_coordinator, settings);
        ASSERT_TRUE(boundedwait::BecomesTrue(testweb::kArrives, [&] { return client.IsConnecting(); }));
        // Gives the client's thread a chance to get into the connect call itself, so that Stop
        // meets it there.
        boundedwait::LetOthersRun();
        EXPECT_LT(boundedwait::TimeToFinish("stop", [&] { client.Stop(); }), probe.Stretched(kPromptly));
        // The sockets stay open until Stop has returned: closing the listener earlier could end
        // the pending connect by itself and hide a slow stop.
        platform::CloseSocket(first);
        platform::CloseSocket(full);
    }
}

TEST_F(WebClientTest, ARestartByAReplyDropsTheRestOfItsConnectionsPacketsAndSaysSo)
{
    m_server.AnswerForm("mapuserlist", "MAPUSERLIST1;ann");
    m_server.AnswerForm("requestmaps", "REQUESTMAPS1;map");
    const auto client = Connect();
    // The map download that finds no levels asks for the user list again.
    bool askedAgain = false;
    client->onUserList = [&client, &askedAgain] {
        // Without this guard each user list reply would ask for another one, and the requests
        // would never end.
        if (!askedAgain) {
            askedAgain = true;
            client->RequestMapUserList();
        }
    };
    client->RequestMapUserList();
    client->RequestMaps(1);
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 2; }));
    // Both replies arrive before the next frame takes them.
    std::this_thread::sleep_for(testpeer::kQuiet);

    // Which frames the calls fall in depends on when the replies arrive: only their order counts.
    std::string calls;
    // Adds the separator only when there is text on both sides: "a" and "b" give "a; b", while an
    // empty take leaves the text unchanged. Polls without calls therefore leave no trace.
    const auto takeCalls = [&] {
        const std::string taken = client->TakeCalls();
        calls += (calls.empty() || taken.empty() ? "" : "; ") + taken;
    };
    // Collects on each poll, since the calls of the first reply may come in any frame before the
    // third request arrives.
    ASSERT_TRUE(PollUntil(*client, [&] {
        takeCalls();
        return m_server.Requests().size() == 3;
    }));
    EXPECT_EQ(m_server.Requests()[2].body, "qcode=mapuserlist");
    PollQuietly(*client);
    takeCalls();
    // The map list's reply went with its connection: that request failed.
    EXPECT_EQ(calls, "user list 1;ann; popup SomethingWentWrong title None; user list 1;ann");
}

TEST_F(WebClientTest, NoPrintedLineShowsAPasswordASessionOrAnEmailAddress)
{
    // Each secret in this test has a text of its own, so a leak can be traced to the login or to
    // the registration.
    m_server.AnswerForm("login", "LOGIN1A42_LoginSession7");
    m_server.AnswerForm("register", "REGISTER1142_RegisterSession8");
    m_server.AnswerForm("deletemap", "DELETEMAP1900");
    m_server.AnswerForm("swapmaps", "SWAPMAPSLAST1901");
    m_output.Take();
    m_output.Begin();
    const auto client = Connect();
    client->SetLoginDetails("ann", "LoginSecret1");
    client->loginRequested = true;
    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
    // Ends the login's session. Otherwise the next wait for loggedIn would be met at once by the
    // old one, before the registration had its reply.
    client->ForgetLogin();
    client->SetRegisterDetails("bob", "RegisterSecret2", "bob@mail.test");
    client->registerRequested = true;
    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
    client->DeleteMap(0);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->PreviousTimeStamp() == 900; }));
    client->SwapMapForward(0, true);
    ASSERT_TRUE(PollUntil(*client, [&] { return client->PreviousTimeStamp() == 901; }));
    const std::string printed = m_output.Take();
    m_output.Begin();

    ASSERT_EQ(m_server.Requests().size(), 4u);
    // Shows that the registration's session really was in use and went out with a request, so its
    // absence from the output means something.
    EXPECT_EQ(m_server.Requests()[3].Field("s"), "RegisterSession8");
    // The reply must still be logged, with only the session behind the underscore replaced. Output
    // that merely lacked the message would pass the search for secrets below.
    EXPECT_NE(printed.find("Message from server:\nLOGIN1A42_***\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Message from server:\nREGISTER1142_***\n"), std::string::npos) << printed;
    // The address is searched for in two spellings, because a form body writes the @ as %40 and a
    // printed request would show it that way.
    for (const char* secret :
         {"LoginSecret1", "RegisterSecret2", "bob@mail.test", "bob%40mail.test", "LoginSession7", "RegisterSession8"}) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret << " printed in:\n" << printed;
    }
}

TEST_F(WebClientTest, TheReplyLogShowsControlBytesEscaped)
{
    // The names hold an escape byte that starts a terminal colour sequence and a bell byte; a
    // terminal would act on either if it were printed raw.
    m_server.AnswerUserList({{7, "\x1b[31mred", 3, false}, {8, "bell\a", 1, false}});
    m_output.Take();
    m_output.Begin();
    const auto client = Connect();
    client->RequestMapUserList();
    ASSERT_TRUE(PollUntil(*client, [&] { return client->TakeCalls().starts_with("user list"); }));
    const std::string printed = m_output.Take();
    m_output.Begin();
    // The doubled backslash looks for the four visible characters \x1b, not for the byte they
    // stand for.
    EXPECT_NE(printed.find("\\x1b[31mred"), std::string::npos) << printed;
    EXPECT_NE(printed.find("bell\\x07"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x1b'), std::string::npos);
    EXPECT_EQ(printed.find('\a'), std::string::npos);
}

TEST_F(WebClientTest, AReplyWrittenInPiecesIsHandledOnceWhole)
{
    m_server.AnswerForm("postmap", "POSTMAP1");
    m_server.SplitReplies(true);
    const auto client = Connect();
    client->PostForm("qcode=postmap", BvWebReply::Keyword::PostMap);
    // Both calls have to appear in the same take, as each poll empties the record. A piece handled
    // too early would put other calls there and the match would fail.
    ASSERT_TRUE(
        PollUntil(*client, [&] { return client->TakeCalls() == "level uploaded; popup LevelUploaded title Notice"; }));
    PollQuietly(*client);
    EXPECT_EQ(client->TakeCalls(), "");
}

TEST_F(WebClientTest, AFaultyAnswerIsDroppedAndTheNextReplyCounts)
{
    m_server.AnswerForm("postmap", "POSTMAP1");
    struct Case {
        testweb::Fault fault;
        // A connection closed without the reply ends the request at once; on
        // one that stays open the request waits (for its time limit, or for
        // the next request of its kind, which answers for both).
        const char* calls;
    };
    // The server is shared by the three rounds, so requests are counted from the number seen
    // before each one. The client is new each time, so no waiting request is carried over.
    for (const Case& c : {Case{testweb::Fault::Close, "popup SomethingWentWrong title None"},
                          Case{testweb::Fault::Garbage, ""}, Case{testweb::Fault::NoEndMarker, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        const auto client = Connect();
        m_server.SetFault(c.fault);
        const size_t before = m_server.Requests().size();
        client->PostForm("qcode=postmap", BvWebReply::Keyword::PostMap);
        ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == before + 1; }));
        if (std::string(c.calls).empty()) {
            // Neither an unreadable reply nor one without its end marker may be reported as a
            // success or as a failure while the connection stays open.
            PollQuietly(*client);
            EXPECT_EQ(client->TakeCalls(), "");
        } else {
            EXPECT_TRUE(PollUntil(*client, [&] { return client->TakeCalls() == c.calls; }));
        }

        m_server.SetFault(testweb::Fault::None);
        client->PostForm("qcode=postmap", BvWebReply::Keyword::PostMap);
        std::string calls;
        // Keeps the calls while testing them, because the take that ends the wait has already
        // removed them from the record.
        ASSERT_TRUE(PollUntil(*client, [&] { return !(calls = client->TakeCalls()).empty(); }));
        PollQuietly(*client);
        // Joins whatever came in later to the first batch. Two requests were made, yet just one
        // upload may be reported.
        EXPECT_EQ(calls + client->TakeCalls(), "level uploaded; popup LevelUploaded title Notice");
    }
}
