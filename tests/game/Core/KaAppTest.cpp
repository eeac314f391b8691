#include "Core/KaApp.h"

#include "App/KeRegistry.h"
#include "App/KeSetting.h"
#include "Core/GameEntry.h"

#include <gtest/gtest.h>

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
    KeApp::SetInstance(nullptr);
    KeRegistry& s = *app.Registry();
    EXPECT_EQ(s.GetString(KeSetting::AppFingerprint), "[QAX3391::QUILMA::v1.0]");
    EXPECT_EQ(s.GetString(KeSetting::WindowIcon), "Assets/Icon.png");
    EXPECT_EQ(s.GetString(KeSetting::ErrorMessageSuffix),
              "\n\nPlease download the latest version or contact Mossgrove.");
    const std::pair<const char*, int> ints[] = {
        {KeSetting::UseTimer, 1},        {KeSetting::UseScreen, 1},     {KeSetting::UseInput, 1},
        {KeSetting::UseAudio, 1},        {KeSetting::RequireOpenGL, 0}, {KeSetting::LaunchFullscreen, 0},
        {KeSetting::LaunchCentered, 1},  {KeSetting::UseConsole, 0},    {KeSetting::DebugAudio, 1},
        {KeSetting::DebugInfo, 1},
    };
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(s.HasInt(key)) << key;
        EXPECT_EQ(s.GetInt(key), value) << key;
    }
}

TEST(GameEntry, TestsLinkingTheGameGetNoApplication)
{
    EXPECT_EQ(KeApp::Instance(), nullptr);
}
