#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvOptionsScreen.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "engine/Forms/InputFrames.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr KeKey kDown = KeKey::Down, kLeft = KeKey::Left, kRight = KeKey::Right, kSpace = KeKey::Space,
                kReturn = KeKey::Return;

// The frame before lets the key go, so that it is pressed anew.
void PressAnew(KaApp& app, KeKey key)
{
    testinput::PressInFrames([&app](std::initializer_list<KeKey> down) { gametest::RunFrame(app, down); }, key,
                             {.upBefore = true, .upAfter = false});
}

BvMenuManager& Menus(const KaApp& app)
{
    return *app.Coordinator()->UiContainer()->MenuManager();
}

// From the splash screen over the main menu's options button (play, random
// levels, online, character, options: the party button is skipped). A
// notice on the main menu (the 3D view is off) is closed first.
void OpenOptions(KaApp& app)
{
    PressAnew(app, kReturn);
    gametest::RunFrame(app, {});
    if (app.Coordinator()->UiContainer()->Popup()->IsActive()) {
        PressAnew(app, kReturn);
    }
    // Options is the sixth button.
    for (int i = 0; i < 5; ++i) {
        PressAnew(app, kDown);
    }
    PressAnew(app, kReturn);
}

class BvOptionsScreenOnScreen : public gametest::GameOnScreen {
protected:
    BvOptions& Options() { return *m_coordinator->Options(); }

    // From the main menu: the options screen, nothing changed, saved.
    void SaveOptions()
    {
        for (int i = 0; i < 5; ++i) {
            PressAnew(*m_app, kDown);
        }
        PressAnew(*m_app, kReturn);
        ASSERT_EQ(Menus(*m_app).CurrentScreen(), BvScreenOptions);
        for (int i = 0; i < 6; ++i) {
            PressAnew(*m_app, kDown);
        }
        PressAnew(*m_app, kRight);
        PressAnew(*m_app, kReturn);
        Frame();
        ASSERT_EQ(Menus(*m_app).CurrentScreen(), BvScreenMainMenu);
    }
};

// On the shipped tours, of which the second is locked.
class BvOptionsScreenShippedOnScreen : public BvOptionsScreenOnScreen {
protected:
    BvOptionsScreenShippedOnScreen() { m_shippedMaps = true; }
};

// Software-path runs start the game themselves, inside the child.
class BvOptionsScreenOnScreenDeathTest : public gametest::DisplayTest {};

using gametest::Require;

} // namespace

TEST_F(BvOptionsScreenOnScreen, SaveStoresTheChoicesAndTheNextFrameShowsTheMenuAnewInDutch)
{
    Options().SetOn(BvOptions::Flag::Fullscreen, false);
    Options().SetOn(BvOptions::Flag::Music, true);
    Options().SetOn(BvOptions::Flag::ShowHud, false);
    Options().SetOn(BvOptions::Flag::ShowFps, true);
    OpenOptions(*m_app);
    ASSERT_EQ(Menus(*m_app).CurrentScreen(), BvScreenOptions);
    const BvUiContainer* before = m_coordinator->UiContainer();
    // Dutch, music off, then the save button.
    PressAnew(*m_app, kLeft);
    PressAnew(*m_app, kDown);
    PressAnew(*m_app, kDown);
    PressAnew(*m_app, kSpace);
    for (int i = 0; i < 4; ++i) {
        PressAnew(*m_app, kDown);
    }
    PressAnew(*m_app, kRight);
    PressAnew(*m_app, kReturn);

    ASSERT_NE(m_coordinator->UiContainer(), before);
    BvOptions stored;
    stored.Load();
    EXPECT_EQ(stored.Language(), "Dutch");
    EXPECT_FALSE(stored.Music());
    EXPECT_FALSE(stored.Fullscreen());
    KeAudioManager& audio = *m_app->AudioManager();
    // Stopped voices go with the next mix.
    int16_t mixed[2 * 64];
    audio.MixNextBuffer(mixed, 64);
    EXPECT_FALSE(audio.IsPlaying(m_coordinator->Session().musicVoice));
    EXPECT_EQ(audio.StopByName("Music"), 0) << "no voice of the menu music";

    // The old front end went with the start of this frame; the new one is in Dutch.
    Frame();
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    EXPECT_EQ(Menus(*m_app).CurrentScreen(), BvScreenMainMenu);
    const BvTranslationTable dutch("Lang", "Dutch.lang");
    EXPECT_EQ(Menus(*m_app).Menu().List()->GetButtons()[0]->LabelText(),
              KeText::UpperCase(dutch.GetTranslation(BvLine::Play)));
    EXPECT_TRUE(Options().ShowHud());
    EXPECT_FALSE(Options().ShowFps());
    EXPECT_FALSE(Options().Music());
}

TEST_F(BvOptionsScreenOnScreenDeathTest, WithoutOpenGLThe3DBoxIsUncheckedAndNothingChecksIt)
{
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            rendertest::WriteFixtureTour(rendertest::FixtureCells());
            platform::InjectedGamePad pad;
            pad.state.connected = true;
            platform::InjectGamePad(&pad);
            KaApp* app = gametest::StartGame();
            Require(!app->Screen()->IsOpenGLEnabled(), "the OpenGL path was taken");
            // Even options that ask for the 3D view.
            app->Coordinator()->Options()->SetOn(BvOptions::Flag::ThreeD, true);
            OpenOptions(*app);
            Require(Menus(*app).CurrentScreen() == BvScreenOptions, "no options screen");
            const KeCheckbox& box = Menus(*app).OptionsScreen()->Box(3);
            Require(!box.IsEnabled() && !box.IsChecked(), "the 3D box is usable");
            for (int i = 0; i < 3; ++i) {
                PressAnew(*app, kDown);
            }
            Require(Menus(*app).OptionsScreen()->Row() == 3, "not on the 3D row");
            pad.state.a = true;
            gametest::RunFrame(*app, {});
            pad.state.a = false;
            PressAnew(*app, kSpace);
            Require(!box.IsChecked(), "pad A or Space checked the 3D box");
            rendertest::WritePng(*app->Screen(),
                                 std::string(BLINKVALE_DATA_DIR) + "/../MenuScreens/OptionsSoftware.png");
            delete app;
            platform::InjectGamePad(nullptr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A save makes the front end anew for its language: what the player was
// doing goes over to the new one, the browser's tour (its banner's number
// and arrows follow it), its level and its clipboard, and the name last typed
// for a best time.
TEST_F(BvOptionsScreenShippedOnScreen, ASaveKeepsTheBrowsersTourAndLevelItsClipboardAndTheNameLastTyped)
{
    PressAnew(*m_app, kReturn);
    Frame();
    Menus(*m_app).StartTourPlay();
    BvLevelBrowser* browser = Menus(*m_app).LevelBrowser();
    const std::string copied = m_coordinator->Environment()->GetLevelName();
    browser->CopyLevel();
    browser->NextTour();
    browser->NextLevel();
    ASSERT_EQ(browser->TourIndex(), 1);
    ASSERT_EQ(browser->LevelIndex(), 1);
    m_coordinator->UiContainer()->Highscores()->NameInput().SetText("Ann");
    Menus(*m_app).SetCurrentScreen(BvScreenMainMenu);
    Frame();
    SaveOptions();

    PressAnew(*m_app, kReturn);
    ASSERT_EQ(Menus(*m_app).CurrentScreen(), BvScreenLevelBrowser);
    browser = Menus(*m_app).LevelBrowser();
    EXPECT_EQ(browser->TourIndex(), 1);
    EXPECT_EQ(browser->LevelIndex(), 1);
    EXPECT_EQ(m_coordinator->Environment()->CurrentTour(), 1);
    EXPECT_EQ(m_coordinator->Environment()->CurrentLevel(), 1);
    EXPECT_EQ(m_coordinator->UiContainer()->Highscores()->NameInput().Text(), "Ann");
    // DOWNLOADS takes the copied level.
    browser->NextTour();
    browser->PasteLevel(false);
    EXPECT_EQ(m_coordinator->Environment()->GetLevelName(), copied);
}

// The notice of the game's own, over the main menu that keeps running: no
// window of the system's stops the frames behind it.
TEST_F(BvOptionsScreenOnScreen, ASaveThatFailsIsToldInTheGamesNoticeWhichReturnCloses)
{
    // Nothing can be renamed over a folder that holds a file.
    const std::filesystem::path file = testenv::UserDataFolder() / "options.dat";
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file);
    testenv::WriteTextFile(file / "kept", "kept");
    PressAnew(*m_app, kReturn);
    Frame();
    if (m_coordinator->UiContainer()->Popup()->IsActive()) {
        PressAnew(*m_app, kReturn);
    }
    SaveOptions();
    const BvPopup& popup = *m_coordinator->UiContainer()->Popup();
    ASSERT_TRUE(popup.IsActive());
    EXPECT_EQ(popup.MessageText()->Text(), KeText::UpperCase(BvOptions::NotSavedLine()));
    EXPECT_EQ(testenv::ReadTextFile(file / "kept"), "kept");
    Frame();
    PressAnew(*m_app, kReturn);
    EXPECT_FALSE(popup.IsActive());
    EXPECT_EQ(Menus(*m_app).CurrentScreen(), BvScreenMainMenu) << "the Return that closed it also chose PLAY";
    std::filesystem::remove_all(file);
}
