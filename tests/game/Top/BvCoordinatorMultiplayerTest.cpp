#include "Top/BvCoordinator.h"

#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvScreenId.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Network/WzPacketType.h"
#include "Network/WzSocket.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Top/KaApp.h"
#include "Web/BvMultiplayerNetworkManager.h"
#include "Web/BvRaceMessages.h"
#include "engine/Network/TestPeers.h"
#include "engine/Screen/WindowCapture.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Core/GameOnScreen.h"
#include "game/Web/RecordingRaceClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using boundedwait::BecomesTrue;
using testpeer::EmptyFrame;
using testpeer::kArrives;

namespace {
constexpr float kFrameSeconds = 0.016f;
constexpr uint64_t kFrameMs = 16;
// Far more frames than the countdown takes.
constexpr int32_t kCountdownFrames = 1000;
// How long one look for a datagram waits between frames.
constexpr std::chrono::milliseconds kPoll{10};

// The whole game with a race client attached.
class BvCoordinatorMultiplayerOnScreen : public gametest::GameOnScreen {
protected:
    void SetUp() override
    {
        GameOnScreen::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The notices blink at the pulse alpha; frames take no time from here on.
        m_coordinator->Pulse().Update(0.8f);
        m_fixedFrameTime = 0.0f;
        // A menu screen that takes no keys: Space is the reconnect's alone.
        m_coordinator->UiContainer()->MenuManager()->SetCurrentScreen(BvScreenNone);
        RememberPlainScreen();
    }

    // A client of the server, started and attached as only a test does.
    RecordingRaceClient* Attach(const BvOnlineSettings& settings)
    {
        auto* client = new RecordingRaceClient(*m_coordinator, settings);
        client->deleted = &m_clientDeleted;
        client->Start();
        m_coordinator->AttachMultiplayerForTests(std::unique_ptr<BvMultiplayerNetworkManager>(client));
        return client;
    }

    // The rows around y in the middle third of the screen, where only
    // lower-case letters of the notices lie.
    std::vector<uint32_t> RowsAround(int32_t y) const
    {
        const KeScreen& screen = *m_app->Screen();
        return RowsOf(screen.Pixels(), screen.Pitch(), y);
    }

    // The same rows of what the window shows.
    std::vector<uint32_t> WindowRowsAround(int32_t y) const
    {
        const KeScreen& screen = *m_app->Screen();
        const std::vector<uint32_t> shown = testenv::CaptureWindow(screen.Window(), screen.Width(), screen.Height());
        return shown.empty() ? shown : RowsOf(shown.data(), screen.Width(), y);
    }

    std::vector<uint32_t> RowsOf(const uint32_t* picture, int32_t pitch, int32_t y) const
    {
        const int32_t width = m_app->Screen()->Width();
        std::vector<uint32_t> pixels;
        for (int32_t row = y - 2; row <= y + 2; ++row) {
            for (int32_t x = width / 3; x < 2 * width / 3; ++x) {
                pixels.push_back(picture[row * pitch + x] & 0xFFFFFF);
            }
        }
        return pixels;
    }

    // Pixels around y that differ from the screen as it was without the notices
    // (the menus stand still: frames take no time).
    int32_t ChangedPixelsAround(int32_t y) const
    {
        const std::vector<uint32_t> now = RowsAround(y);
        const std::vector<uint32_t>& before = y == Middle() ? m_plainMiddle : m_plainBelow;
        int32_t changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            changed += now[i] != before[i] ? 1 : 0;
        }
        return changed;
    }

    int32_t Middle() const { return m_app->Screen()->Height() / 2; }

    // The screen as the game draws it without a client, to compare with.
    void RememberPlainScreen()
    {
        Frame();
        m_plainMiddle = RowsAround(Middle());
        m_plainBelow = RowsAround(Middle() + 30);
    }

    // Both notices: connection lost in the middle, the reconnect prompt 30 rows below.
    bool ShowsNotices() const { return ChangedPixelsAround(Middle()) > 20 && ChangedPixelsAround(Middle() + 30) > 20; }

    bool ShowsNothingThere() const
    {
        return ChangedPixelsAround(Middle()) == 0 && ChangedPixelsAround(Middle() + 30) == 0;
    }

    // The race screen's own frames end the countdown on the game's clock;
    // frames take no time after it.
    void RunTheCountdown()
    {
        const OvGameplayManager& race = *m_coordinator->Gameplay();
        m_fixedFrameTime = kFrameSeconds;
        for (int32_t frame = 0; frame < kCountdownFrames && !race.RaceRunning(); ++frame) {
            m_clock.Advance(kFrameMs);
            Frame();
        }
        m_fixedFrameTime = 0.0f;
    }

    static int Starts(const RecordingRaceClient& client)
    {
        return static_cast<int>(std::count(client.calls.begin(), client.calls.end(), "start"));
    }

    testenv::ManualClock m_clock;
    testpeer::UdpPeer m_server;
    bool m_clientDeleted = false;
    std::vector<uint32_t> m_plainMiddle;
    std::vector<uint32_t> m_plainBelow;
};
} // namespace

// The real client in the whole game, from the server's greeting through a
// race it starts to the reconnect after the server fell silent.
TEST_F(BvCoordinatorMultiplayerOnScreen, ANetworkRaceRunsFromTheGreetingToTheReconnect)
{
    BvMultiplayerNetworkManager::LowerKeyFlagsForTests();
    auto* client = new BvMultiplayerNetworkManager(*m_coordinator, RaceSettingsFor(m_server));
    client->Start();
    m_coordinator->AttachMultiplayerForTests(std::unique_ptr<BvMultiplayerNetworkManager>(client));
    uint16_t clientPort = 0;
    ASSERT_EQ(m_server.Receive(kArrives, &clientPort), EmptyFrame(WzPacketConnectRequest));

    m_server.SendTo(clientPort, DataFrame(std::string(kRaceGreeting)));
    const std::string reply = DataFrame(std::string(kRaceGreetingReply));
    ASSERT_TRUE(BecomesTrue(kArrives, [this, &reply] {
        Frame();
        return m_server.Receive(kPoll) == reply;
    }));

    const BvAppState before = m_app->AppState();
    ASSERT_NE(before, BvAppStateRace);
    m_server.SendTo(clientPort, DataFrame("5."));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] {
        Frame();
        return m_app->AppState() == BvAppStateRace;
    }));
    EXPECT_EQ(m_coordinator->Session().gameMode, BvGameModeNetwork);
    EXPECT_EQ(m_app->PreviousAppState(), BvAppStateMenus) << "the game was reset on the way";
    const OvGameplayManager& race = *m_coordinator->Gameplay();
    EXPECT_TRUE(race.CountdownRunning());
    RunTheCountdown();
    ASSERT_TRUE(race.RaceRunning());
    // The race stands still from here on: only the server moves a player.
    const OvPlayer& second = *race.Players().at(1);
    m_server.SendTo(clientPort, DataFrame("4.1.320,128"));
    ASSERT_TRUE(BecomesTrue(kArrives, [this, &second] {
        Frame();
        return second.X() == 320.0f && second.Y() == 128.0f;
    }));
    RememberPlainScreen();
    EXPECT_TRUE(ShowsNothingThere());
    const std::vector<uint32_t> windowBefore = WindowRowsAround(Middle());

    m_clock.Advance(5001);
    ASSERT_TRUE(BecomesTrue(kArrives, [client] { return client->IsStopped(); }));
    Frame();
    EXPECT_TRUE(ShowsNotices());
    EXPECT_TRUE(WindowRowsAround(Middle()) != windowBefore) << "the notice is drawn but not shown over the race";
    WriteWindow(std::string(BLINKVALE_DATA_DIR) + "/../CoordinatorFrames/ConnectionLost.png");

    Frame({KeKey::Space});
    EXPECT_EQ(m_server.ReceiveSkippingKeepAlives(), EmptyFrame(WzPacketCloseNotice));
    EXPECT_EQ(m_server.ReceiveSkippingKeepAlives(), EmptyFrame(WzPacketConnectRequest));
    Frame();
    EXPECT_TRUE(client->IsRunning());
    EXPECT_TRUE(ShowsNothingThere());
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
}

TEST_F(BvCoordinatorMultiplayerOnScreen, SpaceStartsAStoppedClientOnceUntilItRunsAgain)
{
    const testpeer::UdpPeer taken;
    testpeer::CapturedOutput output;
    output.Begin();
    RecordingRaceClient* client = Attach(RaceSettingsFor(m_server, taken.Port()));
    ASSERT_TRUE(client->IsStopped()) << "the local port is taken";
    Frame();
    EXPECT_TRUE(ShowsNotices());
    Frame({KeKey::Space});
    Frame();
    Frame({KeKey::Space});
    output.Take();
    EXPECT_EQ(Starts(*client), 2);
    EXPECT_TRUE(ShowsNotices());
    EXPECT_EQ(m_server.Receive(testpeer::kQuiet), std::nullopt);
}

TEST_F(BvCoordinatorMultiplayerOnScreen, TheTeardownStopsAndDeletesTheAttachedClient)
{
    Attach(RaceSettingsFor(m_server));
    ASSERT_EQ(m_server.Receive(), EmptyFrame(WzPacketConnectRequest));
    testpeer::CapturedOutput output;
    output.Begin();
    TearDown();
    EXPECT_NE(output.Take().find("Shutting down Multiplayer Network Manager..\n"), std::string::npos);
    EXPECT_TRUE(m_clientDeleted);
}

// Stray and broken datagrams from the server's address each cost only
// themselves: the frames that follow are read, and the connection lives on
// as long as the server keeps talking.
TEST_F(BvCoordinatorMultiplayerOnScreen, AStrayOrBrokenDatagramCostsOnlyItself)
{
    auto* client = new BvMultiplayerNetworkManager(*m_coordinator, RaceSettingsFor(m_server));
    client->Start();
    m_coordinator->AttachMultiplayerForTests(std::unique_ptr<BvMultiplayerNetworkManager>(client));
    uint16_t clientPort = 0;
    ASSERT_EQ(m_server.Receive(kArrives, &clientPort), EmptyFrame(WzPacketConnectRequest));
    const std::string end(1, static_cast<char>(0x87));
    const auto sendStrays = [&] {
        m_server.SendTo(clientPort, "hello, no frame here");
        m_server.SendTo(clientPort, end + end + end);
        m_server.SendTo(clientPort, std::string("NP2.1:2 5.") + '\0' + "rest" + end);
        m_server.SendTo(clientPort, "NP2.1:2 5.");
    };
    sendStrays();
    m_server.SendTo(clientPort, DataFrame("5."));
    ASSERT_TRUE(BecomesTrue(kArrives, [this] {
        Frame();
        return m_app->AppState() == BvAppStateRace;
    })) << "the race's start after the strays was not read";

    const OvGameplayManager& race = *m_coordinator->Gameplay();
    RunTheCountdown();
    ASSERT_TRUE(race.RaceRunning());
    const OvPlayer& second = *race.Players().at(1);
    sendStrays();
    constexpr int32_t kMoves = 5;
    for (int32_t move = 1; move <= kMoves; ++move) {
        m_server.SendTo(clientPort, DataFrame("4.1." + std::to_string(100 + move) + ",128"));
    }
    ASSERT_TRUE(BecomesTrue(kArrives, [this, &second] {
        Frame();
        return second.X() == 100.0f + kMoves;
    })) << "the moves after the strays were not read";

    // The server goes on talking past the client's time-out: the client stays.
    for (int step = 0; step < 3; ++step) {
        m_clock.Advance(3000);
        sendStrays();
        m_server.SendTo(clientPort, EmptyFrame(WzPacketKeepAlive));
        ASSERT_TRUE(BecomesTrue(kArrives, [this, client] {
            Frame();
            return client->GetSocket() != nullptr && client->GetSocket()->LastReceived() == GetMilliseconds();
        }));
    }
    EXPECT_FALSE(client->IsStopped());
}
