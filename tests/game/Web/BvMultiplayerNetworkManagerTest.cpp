/*
 * Runs the race client against a UDP peer that plays the server, and checks the datagrams it
 * sends, the calls it makes into the game and the text it prints. Connect comes before anything is
 * sent to the fixture's client, because it learns the client's port from the connect request.
 * CallsFor sends a marker behind each datagram, which tells a datagram without effect from one not
 * handled yet. The clock is moved by hand, so the keep-alive and the time-out are checked to the
 * millisecond.
 */
#include "Web/BvMultiplayerNetworkManager.h"

#include "Input/KeKey.h"
#include "Network/WzDropLog.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketType.h"
#include "Support/LoadProbe.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvRaceMessages.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Web/RecordingRaceClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;
using testpeer::kQuiet;

namespace {
using Calls = std::vector<std::string>;
// A stop, or a start that gives up, takes no retry or time-out's wait (on a
// machine with a processor to spare).
constexpr std::chrono::milliseconds kPromptly{2000};
// Calls are compared in order, so the reset has to come before the race call.
const Calls kRaceStartCalls = {"reset", "race false true"};

// A bare coordinator for the client to reach, the race server on a free
// loopback port and the client on another.
class RaceClient : public testing::Test {
protected:
    // The flags belong to the class and outlive a client: a press left over from one test would
    // give a release report in the next.
    void SetUp() override { BvMultiplayerNetworkManager::LowerKeyFlagsForTests(); }

    // The server takes no notice of the connect request: over UDP the client
    // needs no answer, only the server's first packet.
    void Connect()
    {
        // The receive also stores the port the client sends from, which the later sends need.
        m_client.Start();
        ASSERT_EQ(m_server.Receive(kArrives, &m_clientPort), EmptyFrame(WzPacketConnectRequest));
    }

    // The calls the client makes for one datagram: a position of player 0,
    // numbered and sent by the server after it, shows when it has been handled.
    Calls CallsFor(const std::string& datagram, const testpeer::UdpPeer& from)
    {
        // Calls left by earlier updates would otherwise count as this datagram's.
        m_client.calls.clear();
        // The number rises with each use, so an older marker cannot end this wait. If m_markers
        // was 4, the server sends 4.0.0,5 and the client shows "position 0 0 5".
        const std::string marker = std::to_string(++m_markers);
        from.SendTo(m_clientPort, datagram);
        // The marker comes from the server even when the datagram is a stranger's, since the
        // client would not act on it otherwise.
        m_server.SendTo(m_clientPort, DataFrame("4.0.0," + marker));
        EXPECT_TRUE(BecomesTrue(kArrives, [this, &marker] {
            m_client.Update();
            return !m_client.calls.empty() && m_client.calls.back() == "position 0 0 " + marker;
        })) << datagram;
        Calls calls = m_client.calls;
        // The marker is the test's own and no part of the result.
        calls.pop_back();
        return calls;
    }
    Calls CallsFor(const std::string& datagram) { return CallsFor(datagram, m_server); }

    // Members are built in this order and destroyed in reverse. The coordinator needs the app, and
    // the client needs the coordinator and the server's port, so the client goes before the things
    // it refers to.
    testenv::ManualClock m_clock;
    testpeer::UdpPeer m_server;
    KaApp m_app;
    BvCoordinator m_coordinator{&m_app, BvCoordinator::BareForTests{}};
    RecordingRaceClient m_client{m_coordinator, RaceSettingsFor(m_server)};
    uint16_t m_clientPort = 0;
    int m_markers = 0;
};
} // namespace

TEST_F(RaceClient, ConnectsAnswersTheGreetingAndKeepsTheConnectionAlive)
{
    testpeer::CapturedOutput output;
    output.Begin();
    Connect();
    EXPECT_NE(m_clientPort, 0);
    m_server.SendTo(m_clientPort, DataFrame(std::string(kRaceGreeting)));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] {
        m_client.Update();
        return m_client.HasTraffic();
    }));
    // The header gives the length of the payload: RACE-READY has 10 characters.
    EXPECT_EQ(m_server.Receive(), std::string("NP2.1:10 RACE-READY") + kFrameEnd);

    // A keep-alive is due once more than 1000 ms have passed: none comes at 1000, one at 1001.
    m_clock.Advance(1000);
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt);
    m_clock.Advance(1);
    EXPECT_EQ(m_server.Receive(), EmptyFrame(WzPacketKeepAlive));
    const std::string printed = output.Take();
    EXPECT_NE(printed.find("\n------------------------------------------\nStarting Multiplayer Network Manager.\n"
                           "------------------------------------------\nProtocol set to UDP.\n"),
              std::string::npos)
        << printed;
}

TEST_F(RaceClient, ReportsPressesAndTheirReleasesOnceTheKeysAreUp)
{
    Connect();
    m_server.SendTo(m_clientPort, DataFrame("7.hi"));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] {
        m_client.Update();
        return m_client.HasTraffic();
    }));
    m_client.Update();
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt) << "a release report without a press";

    // Right is not held although its press is reported, so the next Update releases it at once
    // with 2.0. Left (1) and jump (3) wait until their keys are up.
    m_client.keys.Hold({KeKey::Left, KeKey::Space});
    m_client.keys.Next();
    m_client.SendLeftPressed();
    m_client.SendRightPressed();
    m_client.SendJumpPressed();
    EXPECT_EQ(m_server.Receive(), DataFrame("1."));
    EXPECT_EQ(m_server.Receive(), DataFrame("2."));
    EXPECT_EQ(m_server.Receive(), DataFrame("3."));
    m_client.Update();
    EXPECT_EQ(m_server.Receive(), DataFrame("2.0"));
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt) << "left and jump are still held";

    // Space goes up in the same frame in which Up goes down, so the jump never counts as released
    // and only left is reported.
    m_client.keys.Hold({KeKey::Left, KeKey::Space}, false);
    m_client.keys.Hold({KeKey::Up});
    m_client.keys.Next();
    m_client.Update();
    EXPECT_EQ(m_server.Receive(), DataFrame("1.0"));
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt) << "Up holds the jump as Space does";
    m_client.keys.Hold({KeKey::Up}, false);
    m_client.keys.Next();
    m_client.Update();
    // A second Update in the same frame would show a release that is sent twice.
    m_client.Update();
    EXPECT_EQ(m_server.Receive(), DataFrame("3.0"));
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt) << "each release is reported once";

    // The text handed in does not go out; the server gets the message 6 alone.
    m_client.QueueSend(WzPacketData, 0, "queued");
    EXPECT_EQ(m_server.Receive(), DataFrame("6."));
}

TEST_F(RaceClient, HandlesEachMessageOfTheServer)
{
    Connect();
    CallsFor(DataFrame("hello")); // the transport's line of the first packet
    struct Case {
        std::string datagram;
        Calls calls;
        std::string printed;
    };
    // A long message shows its start and its length, as a long web reply does.
    const std::string longText(60000, 'x');
    // A position needs player 0 or 1 and two numbers that fit in 32 bits: 4.2.1,1 gives no call,
    // nor does -2147483649, one below the smallest. A plus sign is accepted, so +7 arrives as 7.
    // An unknown word before the dot, as in go.on, is printed like message 7, but hello without a
    // dot is not.
    const Case cases[] = {
        {DataFrame("4.1.320,128"), {"position 1 320 128"}, ""},
        {DataFrame("4.0.-5,+7"), {"position 0 -5 7"}, ""},
        {DataFrame("4.1.320"), {}, ""},
        {DataFrame("4.7.1,1"), {}, ""},
        {DataFrame("4.2.1,1"), {}, ""},
        {DataFrame("4.-1.1,1"), {}, ""},
        {DataFrame("4.1.99999999999,1"), {}, ""},
        {DataFrame("4.1.1,-2147483649"), {}, ""},
        {DataFrame("5."), kRaceStartCalls, ""},
        {DataFrame("7.hello"), {}, "\nMessage from server:\nhello\n"},
        {DataFrame("go.on"), {}, "\nMessage from server:\non\n"},
        {DataFrame("7." + longText), {}, "\nMessage from server:\n" + longText.substr(0, 200) + "... (60000 bytes)\n"},
        {DataFrame("hello"), {}, ""},
        {EmptyFrame(WzPacketDisconnection), {}, "\nServer disconnected.\n"},
        {EmptyFrame(WzPacketCloseNotice), {}, "\nConnection timeout.\n"},
    };
    for (const Case& c : cases) {
        testpeer::CapturedOutput output;
        output.Begin();
        EXPECT_EQ(CallsFor(c.datagram), c.calls) << c.datagram;
        EXPECT_EQ(output.Take(), c.printed) << c.datagram;
        // Holds for the disconnection and the close notice too: they are printed, but the client
        // keeps running.
        EXPECT_TRUE(m_client.IsRunning()) << c.datagram;
    }
}

TEST_F(RaceClient, NoOtherSenderAndNoMalformedDatagramChangesAnything)
{
    Connect();
    // The position it sends is well formed, so the sender alone can be the reason for ignoring it.
    const testpeer::UdpPeer stranger;
    EXPECT_EQ(CallsFor(DataFrame("4.1.5,5"), stranger), Calls{});

    std::string large = "NP2.1:65000 ";
    // 65507 bytes is the most a UDP datagram carries over IPv4. The prefix takes 12 and the end
    // character 1, which leaves 65494 digits, more than the 65000 the header announces.
    large += std::string(65507 - large.size() - 1, '4');
    large += kFrameEnd;
    const std::string cases[] = {
        std::string("NP\x01\x02 garbage") + kFrameEnd,
        std::string("\xff\xfe 4.1.5,5 [HP&]"),
        large,
        std::string("NP2.1:99999999999999999999999 hello") + kFrameEnd,
        std::string("NP99999999999.99999999999:3 4.1") + kFrameEnd,
    };
    for (const std::string& datagram : cases) {
        EXPECT_EQ(CallsFor(datagram), Calls{}) << datagram.substr(0, 40);
    }
    EXPECT_EQ(CallsFor(DataFrame("4.1.5,5")), Calls{"position 1 5 5"}) << "still listening";
}

TEST_F(RaceClient, EveryDroppedDatagramIsLoggedAndAFloodOfThemOrOfLongMessagesFillsNoLog)
{
    Connect();
    CallsFor(DataFrame("hello")); // the transport's line of the first packet
    // kFrameEnd is a single character, and adding it to a literal would move the pointer instead
    // of joining text.
    const std::string end(1, kFrameEnd);
    struct Case {
        std::string datagram;
        const char* printed;
    };
    // The count covers the whole datagram with its end character: "NP2.1:-5 x" has 10 characters,
    // so 11 bytes are dropped.
    const Case cases[] = {
        {std::string(100, '\0'), "\nDropped 100 bytes of a datagram that hold no whole frame.\n"},
        {"NP2.1:-5 x" + end, "\nDropped 11 bytes of a datagram that hold no whole frame.\n"},
        {"NP2.1:99999999999999999999 9.x" + end, "\nDropped 31 bytes of a datagram that hold no whole frame.\n"},
    };
    for (const Case& c : cases) {
        // Without the pause this drop would only be counted with the earlier ones and get no line
        // of its own.
        m_clock.Advance(WzDropLog::kSummaryIntervalMs);
        testpeer::CapturedOutput output;
        output.Begin();
        EXPECT_EQ(CallsFor(c.datagram), Calls{});
        EXPECT_EQ(output.Take(), c.printed);
    }

    // 300 long messages and 300 datagrams of zeros in the same moment: each
    // message logs its start, the drops one line and then their count.
    m_clock.Advance(WzDropLog::kSummaryIntervalMs);
    testpeer::CapturedOutput output;
    output.Begin();
    constexpr int kFlood = 300;
    const std::string message = DataFrame("7." + std::string(60000, 'x'));
    for (int i = 0; i < kFlood; ++i) {
        m_server.SendTo(m_clientPort, message);
        m_server.SendTo(m_clientPort, std::string(1000, '\0'));
        // A pace the client's reads keep up with, so that the socket loses none.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    // A position with one number gives no call, so this just waits for the marker, behind the
    // whole flood.
    CallsFor(DataFrame("4.1.320"));
    // The count of the drops held back is due after the interval, so the clock moves on and one
    // more round runs before the output is taken.
    m_clock.Advance(WzDropLog::kSummaryIntervalMs);
    CallsFor(DataFrame("4.1.320"));
    const std::string printed = output.Take();
    // A long message logs a heading, 200 characters and its length, 240 bytes in all. 300 of them
    // make 72000, under the limit of 90000, while the messages themselves come to 18 million
    // bytes.
    EXPECT_LT(printed.size(), static_cast<size_t>(kFlood) * 300) << "the log grew by the messages' size";
    size_t drops = 0;
    for (size_t at = printed.find("Dropped"); at != std::string::npos; at = printed.find("Dropped", at + 1)) {
        ++drops;
    }
    EXPECT_EQ(drops, 2u) << printed.substr(0, 2000);
    EXPECT_NE(printed.find("more datagrams"), std::string::npos);
    EXPECT_TRUE(m_client.IsRunning());
}

TEST_F(RaceClient, ASilentServerStopsTheClientAfterFiveSeconds)
{
    Connect();
    m_clock.Advance(5000);
    // Gives the client's threads the chance to act on the new time, so that a stop at exactly 5000
    // ms would be noticed.
    boundedwait::LetOthersRun();
    EXPECT_TRUE(m_client.IsRunning());
    m_clock.Advance(1);
    // The silence is long enough for keep-alives as well, so they are skipped here.
    EXPECT_EQ(m_server.ReceiveSkippingKeepAlives(), EmptyFrame(WzPacketCloseNotice));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] { return m_client.IsStopped(); }));
    EXPECT_FALSE(m_client.IsRunning());
}

TEST_F(RaceClient, StopsOncePerStartAndSendsNothingAfterwards)
{
    const testenv::LoadProbe probe;
    Connect();
    testpeer::CapturedOutput output;
    output.Begin();
    EXPECT_LT(boundedwait::TimeToFinish("the stop", [this] { m_client.Stop(); }), probe.Stretched(kPromptly));
    const std::string printed = output.Take();
    size_t at = 0;
    // Each search starts where the last line was found, so the lines have to appear in this order.
    for (const char* line : {"Shutting down Multiplayer Network Manager..\n", "- Disconnected + Stopped Socket.\n",
                             "- Traffic Ended.\n", "- PacketManager.\n", "- Socket.\n", "Stop.\n"}) {
        at = printed.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order in " << printed;
    }
    EXPECT_TRUE(m_client.IsStopped());
    EXPECT_EQ(m_client.GetSocket(), nullptr);

    // A second stop prints nothing, and messages to a stopped client are dropped without a word.
    output.Begin();
    m_client.Stop();
    m_client.SendMessage(7, "late");
    m_client.SendLeftPressed();
    m_client.Update();
    EXPECT_EQ(output.Take(), "");
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt);

    // The client can be started again. The first message after the connect request is "again", so
    // "late" was not kept for the new connection.
    Connect();
    m_client.SendMessage(7, "again");
    EXPECT_EQ(m_server.Receive(), DataFrame("7.again"));
}

TEST_F(RaceClient, ALocalPortInUseLeavesTheClientStoppedAtOnce)
{
    const testenv::LoadProbe probe;
    // Stays bound for the whole test, so that the client's local port is in use when it starts.
    const testpeer::UdpPeer taken;
    RecordingRaceClient client(m_coordinator, RaceSettingsFor(m_server, taken.Port()));
    testpeer::CapturedOutput output;
    output.Begin();
    EXPECT_LT(boundedwait::TimeToFinish("a start on a taken port", [&client] { client.Start(); }),
              probe.Stretched(kPromptly));
    EXPECT_NE(output.Take().find("Giving up."), std::string::npos);
    EXPECT_TRUE(client.IsStopped());
    EXPECT_FALSE(client.IsRunning());
    client.SendMessage(7, "lost");
    EXPECT_EQ(m_server.Receive(kQuiet), std::nullopt);
}
