// The real game in its window against web services that refuse, stall, drip
// or flood: it keeps drawing frames, says on screen what went wrong, and a
// quit signal or a closed window ends it within a second even while a
// download holds a frame.
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Menus/BvUpdateDownload.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"
#include "Platform/HttpDownload.h"
#include "Platform/QuitSignals.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/LoadProbe.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvNetworkManager.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Network/TestPeers.h"
#include "engine/Screen/WindowCapture.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Core/GameOnScreen.h"
#include "game/Core/GameWindow.h"
#include "game/Environment/RendererTestSupport.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A frame of a game that is not held by a download of its own, on a machine
// with a processor to spare (stretched by a loaded one's slowdown).
constexpr std::chrono::milliseconds kLongestFrame{100};
// The frames the test waits to see reach the window while a hold lasts.
constexpr uint64_t kFramesWatched = 5;
// From the quit signal or the window's close to the end of the shut-down: the
// player's promise, kept unless the machine is overloaded.
constexpr std::chrono::milliseconds kQuitWithin{1000};
constexpr int32_t kWindowSize = 640;

// A picture of the window in build/OnlineFrames/, to look at.
void WriteWindowFrame(const std::vector<uint32_t>& pixels, const std::string& name)
{
    if (pixels.size() != static_cast<size_t>(kWindowSize * kWindowSize)) {
        return;
    }
    KeSurface frame(kWindowSize, kWindowSize);
    for (int32_t i = 0; i < kWindowSize * kWindowSize; ++i) {
        frame.SetPixel(i, pixels[static_cast<size_t>(i)]);
    }
    rendertest::WritePng(frame, std::string(BLINKVALE_DATA_DIR) + "/../OnlineFrames/" + name + ".png");
}

class HostileWebServiceOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        platform::InstallQuitSignalHandlers();
        const std::string uploads = std::to_string(m_uploads.Port());
        Set("BLINKVALE_WEB_PORT", std::to_string(m_web.Port()));
        Set("BLINKVALE_UPLOADS_PORT", uploads);
        Set("BLINKVALE_UPDATE_HOST", "127.0.0.1:" + uploads);
        Set("XDG_DATA_HOME", m_folder.Path().string());
        m_output.Begin();
    }

    void TearDown() override
    {
        m_game.reset();
        m_output.Take();
        platform::ClearQuitSignal();
        gametest::GameEvents().Clear();
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    void StartGame() { m_game = std::make_unique<testgame::GameWindow>(); }
    KaApp& App() { return m_game->App(); }
    BvMenuManager& Menus() { return *App().Coordinator()->UiContainer()->MenuManager(); }
    BvLoginScreen& Login() { return *LoginScreenOf(Menus()); }
    BvOnlineMenu& Online() { return *OnlineMenuOf(Menus()); }

    // One frame, timed; the longest is kept.
    void Frame(std::initializer_list<KeKey> down = {})
    {
        const auto start = Clock::now();
        m_game->Frame(down);
        m_longestFrame = std::max(m_longestFrame, Clock::now() - start);
    }
    void Press(KeKey key)
    {
        testinput::PressInFrames([this](std::initializer_list<KeKey> down) { Frame(down); }, key, {.upBefore = true});
    }
    void FramesFor(std::chrono::milliseconds span)
    {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            Frame();
        }
    }
    bool FramesUntil(const std::function<bool()>& condition)
    {
        const auto end = Clock::now() + testweb::kArrives;
        while (Clock::now() < end) {
            Frame();
            if (condition()) {
                return true;
            }
        }
        return false;
    }

    // The main menu's online button, then the log-in from the fields.
    void AskToLogIn()
    {
        Menus().Menu().List()->SelectByLabel(LineText(BvLine::Online));
        Press(KeKey::Return);
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
        // The frames from here on are timed: the screens' making is no network wait.
        m_longestFrame = {};
        Login().UserNameField().SetText("racer7");
        Login().PasswordField().SetText("racer7");
        Press(KeKey::Return);
        Press(KeKey::Return);
    }

    // Logged in, the user list shown and its one user selected: the next
    // Return asks for that user's levels.
    void ToTheFirstUserSelected()
    {
        AskToLogIn();
        ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
        Press(KeKey::Return);
        ASSERT_TRUE(FramesUntil([this] { return Online().UserList()->Entries().size() == 1; }));
        Online().UserList()->Select(0, 0);
        Frame();
    }

    // Frames, the first with these keys down, until the game is asked to
    // quit, as the run loop does: one of them holds a download, and stop runs
    // on another thread once that download has reached the uploads server.
    // Then the shut-down; how long all that took after stop.
    Clock::duration QuitWhileDownloading(const std::function<void()>& stop, std::initializer_list<KeKey> first)
    {
        const int before = m_uploads.Connections();
        Clock::time_point stopped;
        std::thread stopper([this, before, &stopped, &stop] {
            EXPECT_TRUE(m_uploads.WaitForConnections(before + 1));
            // Well into the transfer, which the dripping server would hold for minutes.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stopped = Clock::now();
            stop();
        });
        m_game->Frame(first);
        const auto end = Clock::now() + testweb::kArrives * 2;
        while (!App().IsQuitRequested() && Clock::now() < end) {
            m_game->Frame();
        }
        const bool quitting = App().IsQuitRequested();
        m_game.reset();
        const auto ended = Clock::now();
        stopper.join();
        EXPECT_TRUE(quitting);
        return ended - stopped;
    }

    testweb::TestWebServer m_web;
    testweb::TestWebServer m_uploads;
    testenv::ScopedFolder m_folder{"hostilegame"};
    testenv::ManualClock m_clock;
    testpeer::CapturedOutput m_output;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    std::unique_ptr<testgame::GameWindow> m_game;
    Clock::duration m_longestFrame{};
};

} // namespace

TEST_F(HostileWebServiceOnScreen, TheLoginScreenKeepsDrawingAndSaysWhenNoReplyCame)
{
    struct Case {
        const char* label;
        std::optional<testweb::Fault> fault; // none: the service's port refuses
        bool atOnce = false;                 // else only after the time limit
    };
    const Case cases[] = {
        {"refused", std::nullopt, true},
        {"stalled", testweb::Fault::Stall},
        {"dripping", testweb::Fault::Drip},
        // Read as fast as it comes, a flood passes the receive cap at once.
        {"flooding", testweb::Fault::Flood, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_web.SetFault(c.fault.value_or(testweb::Fault::None));
        if (!c.fault) {
            setenv("BLINKVALE_WEB_PORT", std::to_string(testpeer::ClosedTcpPort()).c_str(), 1);
        }
        const testenv::LoadProbe probe;
        StartGame();
        AskToLogIn();
        if (!c.atOnce) {
            FramesFor(std::chrono::milliseconds(500));
            EXPECT_TRUE(Login().LoginRequested());
            m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs + 1);
        }
        EXPECT_TRUE(FramesUntil([this] { return !Login().LoginRequested(); }));
        EXPECT_TRUE(Login().Unanswered());
        FramesFor(std::chrono::milliseconds(200));
        EXPECT_LT(m_longestFrame, probe.Stretched(kLongestFrame));
        std::fprintf(stderr,
                     "[%s] longest frame %.1f ms, the machine %.1f times slower than with a processor to spare\n",
                     c.label, std::chrono::duration<double, std::milli>(m_longestFrame).count(), probe.Slowdown());
        m_game->WriteFrame(std::string("Hostile_") + c.label);
        m_game.reset();
        setenv("BLINKVALE_WEB_PORT", std::to_string(m_web.Port()).c_str(), 1);
    }
}

TEST_F(HostileWebServiceOnScreen, AQuitSignalOrTheWindowsCloseEndsTheGameDuringASharedLevelDownload)
{
    m_web.AnswerForm("login", "LOGIN1A7_s3ss");
    m_web.AnswerUserList({{7, "racer7", 3, false}});
    m_web.ShareMapList(7, "Castle.map:1,Caves.map:1,Tower.map:1");
    m_uploads.SetFault(testweb::Fault::Drip);
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"quit signal", [] { std::raise(SIGTERM); }},
        {"terminal closed", [] { std::raise(SIGHUP); }},
        {"window closed", [] { gametest::GameEvents().Quit(); }},
    };
    for (const auto& [label, stop] : stops) {
        SCOPED_TRACE(label);
        const testenv::LoadProbe probe;
        StartGame();
        ToTheFirstUserSelected();
        ASSERT_FALSE(HasFatalFailure());
        const auto took = QuitWhileDownloading(stop, {KeKey::Return});
        std::fprintf(stderr, "[%s] quit %.1f ms after it was asked for, the machine %.1f times slower\n", label,
                     std::chrono::duration<double, std::milli>(took).count(), probe.Slowdown());
        EXPECT_LT(took, probe.Promised(kQuitWithin));
        platform::ClearQuitSignal();
        gametest::GameEvents().Clear();
        EXPECT_FALSE(fs::exists(m_folder.Path() / "Blinkvale" / "Cache" / "7" / "Castle.map.part"));
    }
}

TEST_F(HostileWebServiceOnScreen, AQuitSignalEndsTheGameDuringTheUpdateDownload)
{
    m_uploads.SetFault(testweb::Fault::Drip);
    m_uploads.AnswerPath(BvUpdateDownload::kPath, {200, std::string(1000, 'u'), "", true});
    const testenv::LoadProbe probe;
    StartGame();
    Menus().SetUpdateAvailable(true);
    Frame();
    // The popup's confirm button has the focus: Return starts the download.
    const auto took = QuitWhileDownloading([] { std::raise(SIGTERM); }, {KeKey::Return});
    std::fprintf(stderr, "[update] quit %.1f ms after it was asked for, the machine %.1f times slower\n",
                 std::chrono::duration<double, std::milli>(took).count(), probe.Slowdown());
    EXPECT_LT(took, probe.Promised(kQuitWithin));
    EXPECT_FALSE(fs::exists(m_folder.Path() / "Blinkvale" / "LatestUpdate.exe"));
    EXPECT_FALSE(
        fs::exists(m_folder.Path() / "Blinkvale" / (std::string("LatestUpdate.exe") + platform::kHttpPartSuffix)));
    EXPECT_EQ(m_uploads.Connections(), 1);
}

TEST_F(HostileWebServiceOnScreen, AHoldKeepsTheWindowDrawnAndDropsWhatIsPressedMeanwhile)
{
    m_web.AnswerForm("login", "LOGIN1A7_s3ss");
    m_web.AnswerUserList({{7, "racer7", 1, false}});
    m_web.ShareMapList(7, "Castle.map:0");
    m_uploads.AnswerPath(BvUpdateDownload::kPath, {200, std::string(1000, 'u'), "", true});
    m_uploads.SetFault(testweb::Fault::Drip);
    struct Case {
        const char* label;
        std::function<void()> open; // up to the frame whose Return starts the hold
    };
    const Case cases[] = {
        {"shared level", [this] { ToTheFirstUserSelected(); }},
        {"update",
         [this] {
             Menus().SetUpdateAvailable(true);
             Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const testenv::LoadProbe probe;
        StartGame();
        c.open();
        uint64_t presentsDuringHold = 0;
        uint64_t swapsDuringHold = 0;
        bool keysLeftQueued = true;
        Clock::duration watched{};
        std::vector<uint32_t> windowDuringHold;
        const KeScreen& screen = *App().Screen();
        QuitWhileDownloading(
            [&] {
                const uint64_t presents = screen.PresentCount();
                const uint64_t swaps = screen.SwapCount();
                const auto start = Clock::now();
                // The hold reads no keyboard state, so the script may be
                // played from this thread while it lasts.
                gametest::GameEvents().Tap(SDL_SCANCODE_ESCAPE);
                boundedwait::BecomesTrue(boundedwait::kHang, [&] {
                    return screen.SwapCount() - swaps >= kFramesWatched && !gametest::GameEvents().HasInputQueued();
                });
                watched = Clock::now() - start;
                presentsDuringHold = screen.PresentCount() - presents;
                swapsDuringHold = screen.SwapCount() - swaps;
                keysLeftQueued = gametest::GameEvents().HasInputQueued();
                // What the X server shows, so nothing the main thread draws meanwhile is read.
                windowDuringHold = testenv::CaptureWindow(screen.Window(), kWindowSize, kWindowSize);
                std::raise(SIGTERM);
            },
            {KeKey::Return});
        std::fprintf(stderr,
                     "[%s] %llu frames presented, %llu reaching the window, in %.1f ms of the hold, the machine %.1f "
                     "times slower\n",
                     c.label, static_cast<unsigned long long>(presentsDuringHold),
                     static_cast<unsigned long long>(swapsDuringHold),
                     std::chrono::duration<double, std::milli>(watched).count(), probe.Slowdown());
        // What reaches the window counts, not what is drawn: a frame at least every 100 ms.
        EXPECT_GE(swapsDuringHold, kFramesWatched);
        EXPECT_LT(watched, probe.Stretched(kFramesWatched * kLongestFrame));
        EXPECT_FALSE(keysLeftQueued);
        WriteWindowFrame(windowDuringHold, std::string("hold-") + c.label);
        platform::ClearQuitSignal();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(HostileWebServiceOnScreen, TheNextStartRemovesWhatAKilledUpdateDownloadLeft)
{
    const fs::path user = m_folder.Path() / "Blinkvale";
    fs::create_directories(user);
    const std::string part = platform::kHttpPartSuffix;
    testenv::WriteTextFile(user / ("LatestUpdate.exe" + part), "");
    testenv::WriteTextFile(user / ("LatestUpdate.exe.sig" + part), "half");
    StartGame();
    EXPECT_FALSE(fs::exists(user / ("LatestUpdate.exe" + part)));
    EXPECT_FALSE(fs::exists(user / ("LatestUpdate.exe.sig" + part)));
}
