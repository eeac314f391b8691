#include "Top/KaApp.h"

#include "Screen/KeScreen.h"
#include "Top/GameEntry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(KaApp, SetAppStateKeepsThePreviousStateAndFlagsRealChanges)
{
    KaApp app;
    EXPECT_EQ(app.AppState(), BvAppStateNone);
    app.SetAppState(BvAppStateMenus);
    EXPECT_EQ(app.PreviousAppState(), BvAppStateNone);
    EXPECT_TRUE(app.AppStateChanged());
    app.SetAppState(BvAppStateMenus);
    EXPECT_EQ(app.PreviousAppState(), BvAppStateMenus);
    EXPECT_FALSE(app.AppStateChanged());
}

TEST(GameEntry, TestsLinkingTheGameGetNoApplication)
{
    EXPECT_EQ(KeApp::Instance(), nullptr);
}

namespace {

constexpr int kWindowSide = 640;

// What the game's own frames showed; the game deletes itself at its end.
struct Seen {
    int frames = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};

// The game's own frame, counted, with the size of the window it shows; the
// window is closed during the third.
class ClosingApp : public KaApp {
public:
    explicit ClosingApp(Seen* seen) : m_seen(seen) {}
    void Frame() override
    {
        KaApp::Frame();
        SDL_GetWindowSize(Screen()->Window(), &m_seen->windowWidth, &m_seen->windowHeight);
        if (++m_seen->frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    Seen* m_seen;
};

} // namespace

// The game as it is configured: a window of 640 by 640, frames until it is closed.
TEST(KaAppOnScreen, TheConfiguredGamePresentsFramesUntilTheWindowIsClosed)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    Seen seen;
    auto* app = new ClosingApp(&seen);
    KeApp::SetInstance(app);
    ConfigureApplication();
    testing::internal::CaptureStdout();
    RunApplication();
    const std::string out = testing::internal::GetCapturedStdout();
    // The close is seen by the input update of the fourth frame, which still completes.
    EXPECT_EQ(seen.frames, 4);
    EXPECT_EQ(seen.windowWidth, kWindowSide);
    EXPECT_EQ(seen.windowHeight, kWindowSide);
    // The game's objects go first, then the engine's services.
    const size_t coordinator = out.find("Coordinator initialized.\n");
    const size_t audio = out.find("Shutting down Audio..\n");
    const size_t input = out.find("Shutting down Input..\n");
    const size_t screen = out.find("Shutting down Screen..\n");
    ASSERT_NE(coordinator, std::string::npos);
    ASSERT_NE(audio, std::string::npos);
    ASSERT_NE(input, std::string::npos);
    ASSERT_NE(screen, std::string::npos);
    EXPECT_LT(coordinator, audio);
    EXPECT_LT(audio, input);
    EXPECT_LT(input, screen);
}
