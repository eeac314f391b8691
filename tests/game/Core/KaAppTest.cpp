/*
 * Tests the application object on its own, the settings written for it, and a full run from start
 * to shutdown. The settings and the run both reach the application through KeApp's instance, so
 * tests publish it first, and the settings test clears it again afterwards. The full run counts
 * frames through a derived class and reads the order of shutdown from the captured output.
 */
#include "Core/KaApp.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "Core/GameEntry.h"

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
    // Setting the same state again still moves the current one into the previous, so both are now
    // Menus and no change is flagged.
    app.SetAppState(BvAppStateMenus);
    EXPECT_EQ(app.PreviousAppState(), BvAppStateMenus);
    EXPECT_FALSE(app.AppStateChanged());
}

TEST(KaApp, OpensAWindowOf640By640)
{
    KaApp app;
    EXPECT_EQ(app.WindowWidth(), 640);
    EXPECT_EQ(app.WindowHeight(), 640);
}

TEST(GameEntry, ConfigureApplicationWritesTheSettingsTable)
{
    KaApp app;
    KeApp::SetInstance(&app);
    ConfigureApplication();
    // The application is a local of this test, so the instance must not go on pointing at it.
    KeApp::SetInstance(nullptr);
    KeRegistry& s = *app.Registry();
    EXPECT_EQ(s.GetString(KeSetting::AppFingerprint), "[QAX3391::QUILMA::v1.0]");
    EXPECT_EQ(s.GetString(KeSetting::WindowIcon), "Assets/Icon.png");
    EXPECT_EQ(s.GetString(KeSetting::ErrorMessageSuffix),
              "\n\nPlease download the latest version or contact Mossgrove.");
    const std::pair<const char*, int> ints[] = {
        {KeSetting::UseTimer, 1},       {KeSetting::UseScreen, 1},     {KeSetting::UseInput, 1},
        {KeSetting::UseAudio, 1},       {KeSetting::RequireOpenGL, 0}, {KeSetting::LaunchFullscreen, 0},
        {KeSetting::LaunchCentered, 1}, {KeSetting::UseConsole, 0},    {KeSetting::DebugAudio, 1},
        {KeSetting::DebugInfo, 1},
    };
    for (const auto& [key, value] : ints) {
        // Several expected values are 0, so the key's presence is checked apart from its value.
        EXPECT_TRUE(s.HasInt(key)) << key;
        EXPECT_EQ(s.GetInt(key), value) << key;
    }
}

TEST(GameEntry, TestsLinkingTheGameGetNoApplication)
{
    EXPECT_EQ(KeApp::Instance(), nullptr);
}

namespace {

// The game's own frame, counted; the window is closed during the third.
class ClosingApp : public KaApp {
public:
    explicit ClosingApp(int* frames) : m_frames(frames) {}
    void Frame() override
    {
        KaApp::Frame();
        // Counted after the base frame has run, so the quit event waits in the queue until the
        // next frame reads its input.
        if (++*m_frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            // SDL copies the event into its queue, so a local one is enough.
            SDL_PushEvent(&quit);
        }
    }

private:
    int* m_frames;
};

} // namespace

TEST(KaAppOnScreen, PresentsFramesUntilTheWindowIsClosed)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    // The counter lives in the test, so it can be read after the run without touching the
    // application.
    int frames = 0;
    auto* app = new ClosingApp(&frames);
    KeRegistry& s = *app->Registry();
    s.SetInt(KeSetting::UseTimer, 1);
    s.SetInt(KeSetting::UseScreen, 1);
    s.SetInt(KeSetting::UseInput, 1);
    s.SetInt(KeSetting::UseAudio, 1); // the coordinator's sounds
    s.SetInt(KeSetting::DebugInfo, 1);
    // RunApplication takes no argument; it runs the application published here.
    KeApp::SetInstance(app);
    testing::internal::CaptureStdout();
    RunApplication();
    const std::string out = testing::internal::GetCapturedStdout();
    // The close is seen by the input update of the fourth frame, which still completes.
    EXPECT_EQ(frames, 4);
    // The game's objects go first, then the engine's services.
    const size_t coordinator = out.find("Coordinator initialized.\n");
    const size_t audio = out.find("Shutting down Audio..\n");
    const size_t input = out.find("Shutting down Input..\n");
    const size_t screen = out.find("Shutting down Screen..\n");
    // npos is the largest size_t, so a missing last line would satisfy the comparisons below; each
    // line must be found first.
    ASSERT_NE(coordinator, std::string::npos);
    ASSERT_NE(audio, std::string::npos);
    ASSERT_NE(input, std::string::npos);
    ASSERT_NE(screen, std::string::npos);
    EXPECT_LT(coordinator, audio);
    EXPECT_LT(audio, input);
    EXPECT_LT(input, screen);
}
