/*
 * Feeds replies of the web service to the client and checks what it asks of the screens and what
 * it leaves in the session. The first test runs the table kReplyCases: it works out which request
 * a case's packets answer, sends that request to a server that stalls, and then hands the packets
 * straight to HandleReplyBytes. The request has to come first, because a reply of a kind nobody
 * asked for is refused. The other tests cover the end of the wait, the log-out and replies of the
 * wrong kind.
 */
#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Web/BvNetworkManager.h"

#include "Core/BvAppState.h"
#include "Network/WzPacketType.h"
#include "Web/BvWebReply.h"
#include "game/Web/WebClientTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using webtest::RecordingClient;
using webtest::WebClientTest;

namespace {

// One row of the table. Fields left out at the end of a row take the defaults below, so a short
// row expects nobody logged in and no time stamp.
struct ReplyCase {
    const char* label;
    // Handed over one by one, so a row can split a reply or put other text before it.
    std::vector<std::string> packets; // headerless payloads, in order
    // Joined with semicolons in the order the calls were made; empty when the reply must not reach
    // a screen.
    const char* calls;                // what the client asked of the screens
    int32_t userId = -1;              // -1 and "": not logged in
    // A session may have up to 256 characters; 257 are refused like a malformed one.
    std::string session = "";
    // What PreviousTimeStamp gives afterwards. The number follows the 1 that means success:
    // DELETEMAP1777 leaves 777 and SWAPMAPSNEXT14 leaves 4. An unknown direction gives no call but
    // its time stamp is still taken, so SWAPMAPSUP__19 leaves 9.
    int64_t timeStamp = 0;
    // Runs on the connected client before its request goes out; null leaves the client and the app
    // as they are.
    std::function<void(RecordingClient&, KaApp&)> setUp = nullptr;
    // The rows with another type carry VERSION999 and do ask for the version, so the type alone
    // can be the reason that nothing happens.
    int32_t type = WzPacketHeaderless;
};

// The player still on the screen that asked.
void OnLoginScreen(RecordingClient& client, KaApp& /*app*/)
{
    // Only from here does an accepted login lead on to the online menu. On the other screens in
    // the table the player is logged in but stays in place.
    client.screen = BvScreenLogin;
}
void OnRegisterScreen(RecordingClient& client, KaApp& /*app*/)
{
    // From here an accepted registration also logs the player in. Back on the login screen the
    // same reply, REGISTER1142_xyz, is reported but leaves the session empty. An outdated build,
    // too, leads to the login screen only from here.
    client.screen = BvScreenRegister;
}
void OnOptionsScreen(RecordingClient& client, KaApp& /*app*/)
{
    // A screen that waits for no reply: a late one may log the player in or announce an update,
    // but must not move them.
    client.screen = BvScreenOptions;
}

// The client finds the text by the marker behind this head. The length stays 20 whatever follows,
// although [HP]VERSION106, for one, has 14 characters.
constexpr const char* kHead = "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n";

std::string Reply(const std::string& text)
{
    // The marker is made a std::string first because two character pointers cannot be added.
    return kHead + std::string("[HP]") + text;
}

// The keyword of the reply the packets carry, as the client will read it.
BvWebReply::Keyword KeywordOf(const std::vector<std::string>& packets)
{
    // The packets are joined because the marker may come late: in the row with VERSION200 the
    // first packet holds the status line alone.
    std::string joined;
    for (const std::string& packet : packets) {
        joined += packet;
    }
    const size_t marker = joined.find("[HP]");
    // The 4 skips the marker itself, so Parse sees text that begins with the keyword. Without a
    // marker there is no reply to ask for.
    return marker == std::string::npos ? BvWebReply::Keyword::None
                                       : BvWebReply::Parse(joined.substr(marker + 4)).keyword;
}

// Asks for what a reply of that keyword answers (the version request goes
// out by itself on a fresh connection when automatic updates are on).
void AskFor(RecordingClient& client, BvWebReply::Keyword keyword)
{
    switch (keyword) {
    case BvWebReply::Keyword::Login: client.SendLogin("ann", "pw"); break;
    case BvWebReply::Keyword::Register: client.SendRegister("ann", "pw", "ann@mail.test"); break;
    case BvWebReply::Keyword::MapUserList: client.RequestMapUserList(); break;
    // The user asked for comes back in the expected call, "map list of 42".
    case BvWebReply::Keyword::RequestMaps: client.RequestMaps(42); break;
    // The form is posted directly, and the keyword passed along says which kind of reply it waits
    // for.
    case BvWebReply::Keyword::PostMap: client.PostForm("qcode=postmap", keyword); break;
    case BvWebReply::Keyword::DeleteMap: client.DeleteMap(0); break;
    case BvWebReply::Keyword::SwapMaps: client.SwapMapForward(0, false); break;
    case BvWebReply::Keyword::Version:
    case BvWebReply::Keyword::None: break;
    }
}

// The client's build is 106, so VERSION107 is an update and VERSION106 is not. LOGIN1A is followed
// by the user id, an underscore and the session: LOGIN1A42_abc gives 42 and abc. In
// REGISTER1142_xyz the first two digits are the result and 42 is the user id. Ids and time stamps
// are digits only, so a sign or a letter makes the reply malformed, and so does an id of
// 4294967296, which is 2 to the power of 32.
const ReplyCase kReplyCases[] = {
    {"newest build is ours", {Reply("VERSION106")}, ""},
    {"newer build", {Reply("VERSION107")}, "update available"},
    // The service's numbers are digits only.
    {"version with white space and sign", {Reply("VERSION \t+200x")}, ""},
    {"version with letters after it", {Reply("VERSION107abc")}, ""},
    {"version without a number", {Reply("VERSION")}, ""},
    {"version too large", {Reply("VERSION99999999999")}, ""},
    {"login outdated", {Reply("LOGIN1U")}, "update required; login failed=0"},
    {"login accepted",
     {Reply("LOGIN1A42_Sess-ion.1")},
     "screen OnlineMenu; login failed=0",
     42,
     "Sess-ion.1",
     0,
     OnLoginScreen},
    {"late login after the player went on to the options",
     {Reply("LOGIN1A42_abc")},
     "login failed=0",
     42,
     "abc",
     0,
     OnOptionsScreen},
    {"late login on the registration screen",
     {Reply("LOGIN1A42_abc")},
     "login failed=0",
     42,
     "abc",
     0,
     OnRegisterScreen},
    {"login refused", {Reply("LOGIN0")}, "login failed=1"},
    {"login without payload", {Reply("LOGIN")}, "login failed=1"},
    {"login without session", {Reply("LOGIN1A42")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login without user id", {Reply("LOGIN1A_abc")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login with a user id too large",
     {Reply("LOGIN1A4294967296_abc")},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login with a space in the session",
     {Reply("LOGIN1A42_ab cd")},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login with a quote in the session",
     {Reply("LOGIN1A42_ab\"cd")},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login with an empty session", {Reply("LOGIN1A42_")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login with a session too long",
     {Reply("LOGIN1A42_" + std::string(257, 'k'))},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login acceptance without anything", {Reply("LOGIN1A")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login acceptance without a number", {Reply("LOGIN1Ax_y")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login with a negative user id", {Reply("LOGIN1A-5_sess")}, "popup SomethingWentWrong title None; login failed=0"},
    {"login with a user id of letters and digits",
     {Reply("LOGIN1A0x10_sess")},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login with the user id in the second place",
     {Reply("LOGIN1_42_s")},
     "popup SomethingWentWrong title None; login failed=0"},
    {"login with the longest session",
     {Reply("LOGIN1A42_" + std::string(256, 'k'))},
     "screen OnlineMenu; login failed=0",
     42,
     std::string(256, 'k'),
     0,
     OnLoginScreen},
    {"login accepted without an online menu",
     {Reply("LOGIN1A42_abc")},
     "login failed=0",
     -1,
     "",
     0,
     [](RecordingClient& c, KaApp&) { c.onlineMenu = false; }},
    {"late login in the editor's copy mode",
     {Reply("LOGIN1A42_abc")},
     "login failed=0",
     42,
     "abc",
     0,
     [](RecordingClient& c, KaApp&) { c.screen = BvScreenLevelBrowser; }},
    {"late login during a race",
     {Reply("LOGIN1A42_abc")},
     "login failed=0",
     42,
     "abc",
     0,
     [](RecordingClient&, KaApp& app) { app.SetAppState(BvAppStateRace); }},
    {"registration accepted",
     {Reply("REGISTER1142_xyz")},
     "screen OnlineMenu; register 1142_xyz",
     42,
     "xyz",
     0,
     OnRegisterScreen},
    {"late registration after the player went back to the login screen",
     {Reply("REGISTER1142_xyz")},
     "register 1142_xyz",
     -1,
     "",
     0,
     OnLoginScreen},
    {"registration with a negative user id",
     {Reply("REGISTER11-42_xyz")},
     "popup SomethingWentWrong title None; register 11-42_xyz"},
    {"registration accepted without session",
     {Reply("REGISTER11")},
     "popup SomethingWentWrong title None; register 11"},
    {"registration outdated",
     {Reply("REGISTER12")},
     "screen Login; update required; register 12",
     -1,
     "",
     0,
     OnRegisterScreen},
    {"registration outdated, bare",
     {Reply("REGISTER1")},
     "screen Login; update required; register 1",
     -1,
     "",
     0,
     OnRegisterScreen},
    {"late outdated registration on the options",
     {Reply("REGISTER12")},
     "update required; register 12",
     -1,
     "",
     0,
     OnOptionsScreen},
    {"registration outdated in the editor",
     {Reply("REGISTER12")},
     "update required; register 12",
     -1,
     "",
     0,
     [](RecordingClient&, KaApp& app) { app.SetAppState(BvAppStateLevelEditor); }},
    {"registration result code", {Reply("REGISTERNAME_EXISTS")}, "register NAME_EXISTS"},
    {"user list", {Reply("MAPUSERLIST1;ann;3")}, "user list 1;ann;3"},
    {"map list", {Reply("REQUESTMAPS1;a.map")}, "map list of 42 ;a.map", -1, "", 1000000},
    {"map list refused", {Reply("REQUESTMAPS0")}, ""},
    {"upload done", {Reply("POSTMAP1")}, "level uploaded; popup LevelUploaded title Notice"},
    {"upload refused", {Reply("POSTMAP0")}, "popup SomethingWentWrong title None"},
    {"delete in the own list",
     {Reply("DELETEMAP1777")},
     "map deleted; level deleted",
     -1,
     "",
     777,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"delete in another user's list", {Reply("DELETEMAP1777")}, "level deleted", -1, "", 777},
    {"delete outside the shared view",
     {Reply("DELETEMAP15")},
     "level deleted",
     -1,
     "",
     5,
     [](RecordingClient& c, KaApp&) {
         // The value -1 stands for the player's own list, where a deleted level also gives "map
         // deleted". With the user list in view that call is left out, so the selected user alone
         // does not decide it.
         c.selectedUser = -1;
         c.onlineView = BvOnlineViewUserList;
     }},
    {"delete without a time stamp", {Reply("DELETEMAP1")}, "popup SomethingWentWrong title None"},
    {"delete with a time stamp of letters", {Reply("DELETEMAP177x")}, "popup SomethingWentWrong title None"},
    {"delete on a changed list", {Reply("DELETEMAPR")}, "popup REFRESH_SHARED_MAPS ListChanged title None"},
    {"delete refused", {Reply("DELETEMAP0")}, "popup SomethingWentWrong title None"},
    {"swap with the last",
     {Reply("SWAPMAPSLAST1123")},
     "forward toEnd=1",
     -1,
     "",
     123,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"swap with a negative time stamp", {Reply("SWAPMAPSNEXT1-4")}, "popup SomethingWentWrong title None"},
    {"swap with the next",
     {Reply("SWAPMAPSNEXT14")},
     "forward toEnd=0",
     -1,
     "",
     4,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"swap with the first",
     {Reply("SWAPMAPSFRST19")},
     "backward toFront=1",
     -1,
     "",
     9,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"swap with the previous",
     {Reply("SWAPMAPSPREV19")},
     "backward toFront=0",
     -1,
     "",
     9,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"swap in an unknown direction",
     {Reply("SWAPMAPSUP__19")},
     "",
     -1,
     "",
     9,
     [](RecordingClient& c, KaApp&) { c.selectedUser = -1; }},
    {"swap too short", {Reply("SWAPMAPSLAS")}, "popup SomethingWentWrong title None"},
    {"swap on a changed list", {Reply("SWAPMAPSNEXTR")}, "popup REFRESH_SHARED_MAPS ListChanged title None"},
    {"swap refused", {Reply("SWAPMAPSNEXT0")}, "popup SomethingWentWrong title None"},
    {"no keyword", {Reply("HELLO"), Reply("version107")}, ""},
    {"marker in a later packet", {"HTTP/1.1 200 OK\r\n", "Server: x\r\n\r\n[HP]VERSION200"}, "update available"},
    {"stale text before the next marker",
     {"junk without a marker", Reply("POSTMAP1")},
     "level uploaded; popup LevelUploaded title Notice"},
    {"data packet", {"[HP]VERSION999"}, "", -1, "", 0, nullptr, WzPacketData},
    {"disconnection", {"[HP]VERSION999"}, "", -1, "", 0, nullptr, WzPacketDisconnection},
    {"close notice", {"[HP]VERSION999"}, "", -1, "", 0, nullptr, WzPacketCloseNotice},
};

} // namespace

TEST_F(WebClientTest, RepliesReachTheScreensTheyConcern)
{
    // The server reads each request and leaves the answer to the test.
    m_server.SetFault(testweb::Fault::Stall);
    for (const ReplyCase& c : kReplyCases) {
        SCOPED_TRACE(c.label);
        // The session and the app state belong to the fixture and are shared by the rows. A login
        // or a race left by one row would change what the next one expects.
        m_coordinator.Session().ClearLogin();
        m_app.SetAppState(BvAppStateMenus);
        const BvWebReply::Keyword keyword = KeywordOf(c.packets);
        // Has to be set before Connect, since a fresh connection sends the version request by
        // itself. Switched off for the other rows, so that the request counted below is the one
        // the row asks for.
        SetAutoUpdates(keyword == BvWebReply::Keyword::Version ? "1" : "0");
        // Counted before the connection is made, so that a version request sent right away is
        // included.
        const size_t before = m_server.Requests().size();
        const auto client = Connect();
        if (c.setUp) {
            c.setUp(*client, m_app);
        }
        AskFor(*client, keyword);
        // Without a keyword nothing is asked, and waiting for a request would run out of time.
        if (keyword != BvWebReply::Keyword::None) {
            ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() > before; }));
        }
        for (const std::string& packet : c.packets) {
            client->HandleReplyBytes(c.type, packet);
        }
        // A packet that added nothing leaves nothing behind for the next one.
        client->HandleReplyBytes(WzPacketHeaderless, "[HP]");

        EXPECT_EQ(client->TakeCalls(), c.calls);
        // The user id decides, not the reported result: the row without an online menu ends with
        // "login failed=0" and yet expects nobody logged in.
        EXPECT_EQ(m_coordinator.Session().loggedIn, c.userId != -1);
        EXPECT_EQ(client->SessionEstablished(), c.userId != -1);
        EXPECT_EQ(m_coordinator.Session().userId, c.userId);
        EXPECT_EQ(m_coordinator.Session().session, c.session);
        EXPECT_EQ(client->PreviousTimeStamp(), c.timeStamp);
    }
}

TEST_F(WebClientTest, ALoginOrRegistrationReplyEndsTheWaitForIt)
{
    // The server stays silent, so only the reply handed in below can end the wait.
    m_server.SetFault(testweb::Fault::Stall);
    const auto client = Connect();
    // None of these replies is an acceptance, yet each one ends the wait. The rounds share one
    // client, so a wait left open would carry over into the next.
    for (const char* reply : {"[HP]LOGIN0", "[HP]REGISTERNAME_EXISTS", "[HP]LOGIN1U"}) {
        SCOPED_TRACE(reply);
        const size_t before = m_server.Requests().size();
        AskFor(*client, KeywordOf({reply}));
        // The wait begins with the asking, before the server has seen the request.
        ASSERT_TRUE(client->ReplyAwaited());
        ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() > before; }));
        client->HandleReplyBytes(WzPacketHeaderless, reply);
        EXPECT_FALSE(client->ReplyAwaited());
    }
}

TEST_F(WebClientTest, TheLogOutForgetsTheSessionAndThePasswords)
{
    m_server.AnswerForm("login", "LOGIN1A42_abc");
    const auto client = Connect();
    client->SetLoginDetails("ann", "pw");
    // The flag makes a later poll send the login, so the details have to be in place first.
    client->loginRequested = true;
    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));

    client->ForgetLogin();
    EXPECT_FALSE(m_coordinator.Session().loggedIn);
    EXPECT_EQ(m_coordinator.Session().userId, -1);
    EXPECT_EQ(m_coordinator.Session().session, "");
    EXPECT_FALSE(client->SessionEstablished());
    // A new login may go out at once, and the forgotten password is gone with it.
    client->loginRequested = true;
    // The first request was the login above, so the second is the new one.
    ASSERT_TRUE(PollUntil(*client, [&] { return m_server.Requests().size() == 2; }));
    // The user name is kept and only the password is empty.
    EXPECT_EQ(m_server.Requests()[1].body, "qcode=login&username=ann&password=&build=106");
}

TEST_F(WebClientTest, AReplyOfAnotherKindThanTheRequestIsRefusedAndChangesNothing)
{
    m_server.AnswerForm("login", "LOGIN1A42_abc");
    // The connection ends after each answer, so a refused reply leaves its request unanswered
    // without a wait for the time limit.
    m_server.CloseAfterReply(true);
    const auto client = Connect();
    // The login comes first so that there is a session which the wrong replies could damage.
    client->SendLogin("ann", "pw");
    ASSERT_TRUE(PollUntil(*client, [&] { return m_coordinator.Session().loggedIn; }));
    // Drops the calls of the login, which would otherwise mix with those of the first case.
    client->TakeCalls();
    // Set only now, because the login needed its proper answer.
    m_server.SetFault(testweb::Fault::OtherKind);
    struct Case {
        const char* label;
        std::function<void(RecordingClient&)> ask;
        const char* calls; // once the connection has ended without the answer
    };
    const Case cases[] = {
        {"user list", [](RecordingClient& c) { c.RequestMapUserList(); }, "user list unanswered"},
        {"delete", [](RecordingClient& c) { c.DeleteMap(0); }, "popup SomethingWentWrong title None"},
        {"levels of a user", [](RecordingClient& c) { c.RequestMaps(7); }, "popup SomethingWentWrong title None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Throws away what was printed so far and starts afresh, so that the refusal found below
        // belongs to this request.
        m_output.Take();
        m_output.Begin();
        c.ask(*client);
        // TakeCalls empties the record on each poll, so the expected text has to be all that was
        // recorded since the poll before.
        ASSERT_TRUE(PollUntil(*client, [&] { return client->TakeCalls() == c.calls; }));
        EXPECT_EQ(m_coordinator.Session().userId, 42);
        EXPECT_EQ(m_coordinator.Session().session, "abc");
        EXPECT_NE(m_output.Take().find("Reply refused"), std::string::npos);
        // Take has ended the capture, and the next round begins with another Take.
        m_output.Begin();
    }
    // Nor does a version reply count where no version request went.
    m_server.SetFault(testweb::Fault::None);
    // 999 would be a newer build than 106 if the reply counted; here it leaves the user list
    // unanswered.
    m_server.AnswerForm("mapuserlist", "VERSION999");
    client->RequestMapUserList();
    ASSERT_TRUE(PollUntil(*client, [&] { return client->TakeCalls() == "user list unanswered"; }));
}
