/*
 * Runs the coordinator frame by frame and checks what each frame leaves in the application state,
 * the options, the menus, the level's cells and the screen. The duration test needs no window, and
 * the test without OpenGL starts its own game in a child process. The others share a fixture with
 * a running game, where Frame runs one frame with the given keys down. A request or key press is
 * acted on by the next frame, and an empty Frame between two presses lets the keys go, because a
 * held key counts again only by its repeat.
 */
#include "Top/BvCoordinator.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvOptions.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Platform/GamePad.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Top/KaApp.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
constexpr KeKey kH = KeKey::H, kM = KeKey::M, kR = KeKey::R, kReturn = KeKey::Return, kEscape = KeKey::Escape,
                kF10 = KeKey::F10, kCtrl = KeKey::LeftCtrl, kDown = KeKey::Down;

// The unit is chosen from the unrounded value: 59.9995 is below 60, so it stays in seconds and
// prints as 60.000. Seconds get three decimals, minutes five and hours seven; 3599 / 60 gives
// 59.98333 minutes.
TEST(BvCoordinatorFormatDuration, SecondsMinutesAndHoursWithTheirDecimals)
{
    BvTranslationTable translations("Lang", "English.lang");
    // A bare coordinator does without an application here, but it needs the translations for the
    // unit words.
    BvCoordinator coordinator(nullptr, BvCoordinator::BareForTests{});
    coordinator.SetTranslationsForTests(&translations);
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0.000 seconds"},      {12.3456f, "12.346 seconds"}, {59.9995f, "60.000 seconds"},
        {60.0f, "1.00000 minutes"},   {90.0f, "1.50000 minutes"},   {3599.0f, "59.98333 minutes"},
        {3600.0f, "1.0000000 hours"}, {5400.0f, "1.5000000 hours"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coordinator.FormatDuration(c.seconds), c.text) << c.seconds;
    }
}

class BvCoordinatorFrameOnScreen : public gametest::GameOnScreen {
protected:
    // The game's clock steps by a frame each frame: a key held over two frames
    // presses again only by its repeat, however long a loaded machine takes between them.
    BvCoordinatorFrameOnScreen() { m_fixedFrameTime = 1.0f / 60.0f; }

    BvOptions& Options() { return *m_coordinator->Options(); }
    OvEnvironmentManager& Environment() { return *m_coordinator->Environment(); }
};

// Software-path runs start the game themselves, inside the child.
class BvCoordinatorFrameOnScreenDeathTest : public gametest::DisplayTest {};

using gametest::Require;
} // namespace

TEST_F(BvCoordinatorFrameOnScreenDeathTest, WithoutOpenGLEveryStateDrawsIn2D)
{
    // The block runs in a child process, so the overridden GL version and the game started under
    // it do not reach the other tests.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            rendertest::WriteFixtureTour(rendertest::FixtureCells());
            // Before the game, for the fixed frame time below.
            const testenv::ManualClock clock;
            KaApp* app = gametest::StartGame();
            Require(!app->Screen()->IsOpenGLEnabled(), "the OpenGL path was taken");
            BvCoordinator* coordinator = app->Coordinator();
            // Even an options file that asks for the 3D view gets the 2D one.
            coordinator->Options()->SetOn(BvOptions::Flag::ThreeD, true);
            for (const BvAppState state : {BvAppStateMenus, BvAppStateLevelEditor, BvAppStateRace, BvAppStateResults}) {
                app->SetAppState(state);
                // A fixed frame time, so the Finish's colour cycle is where the check below expects it.
                for (int i = 0; i < 3; ++i) {
                    gametest::RunFrame(*app, {}, 1.0f / 60.0f);
                }
                // Where OpenGL is on, this flag follows the 3D option; here it must stay off in
                // each state although the option was switched on above.
                Require(!app->Screen()->RenderToTexture(), "the screen waits for a scene");
            }
            app->SetAppState(BvAppStateRace);
            coordinator->Frame();
            // The fixture level's Finish, red on the back buffer.
            int32_t red = 0;
            const KeScreen& screen = *app->Screen();
            for (int32_t y = 64; y < 128; ++y) {
                // Cell (8, 1) at 64 pixels a cell covers x 512 to 575 and y 64 to 127.
                for (int32_t x = 8 * 64; x < 9 * 64; ++x) {
                    const uint32_t pixel = screen.Pixels()[y * screen.Pitch() + x];
                    // Counts a pixel as red when its red byte is above 0xC0 and its green byte
                    // below 0x40. More than 1024 of the cell's 4096 pixels must pass, which leaves
                    // room for other colours in the picture.
                    red += ((pixel >> 16) & 0xFF) > 0xC0 && ((pixel >> 8) & 0xFF) < 0x40 ? 1 : 0;
                }
            }
            Require(red > 64 * 64 / 4, "no level on the back buffer");
            delete app;
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(BvCoordinatorFrameOnScreen, RunsInEveryStateInBothViews)
{
    ASSERT_NE(m_coordinator->Environment(), nullptr);
    ASSERT_TRUE(m_app->Screen()->IsOpenGLEnabled());
    // Shows that the fixture level is the one loaded before any state is tried.
    EXPECT_EQ(Environment().GetCell(8, 1), BvTile::Finish);
    for (const bool threeD : {false, true}) {
        Options().SetOn(BvOptions::Flag::ThreeD, threeD);
        for (const BvAppState state :
             {BvAppStateMenus, BvAppStateLevelEditor, BvAppStateRace, BvAppStateResults, BvAppStateLevelEditor}) {
            SCOPED_TRACE(testing::Message() << "3D " << threeD << ", state " << state);
            m_app->SetAppState(state);
            // Set again for each state, so the first of its frames meets a changed map in both
            // views.
            Environment().SetMapChanged(true);
            for (int i = 0; i < 3; ++i) {
                Frame();
            }
            EXPECT_EQ(m_app->AppState(), state);
            // OpenGL keeps an error until it is read, so one look after the three frames covers
            // the calls made in all of them.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(m_app->Screen()->RenderToTexture(), threeD);
            EXPECT_FALSE(Environment().IsShadowPass());
        }
    }
    // The level editor's frames in 3D drew its pick picture.
    ASSERT_NE(Environment().PickPicture(), nullptr);
    EXPECT_EQ(Environment().PickPicture()->Pixels()[0], 0xFFFFFFFFu);
}

TEST_F(BvCoordinatorFrameOnScreen, EscapeQuitsOnlyFromTheSplashScreen)
{
    m_app->SetAppState(BvAppStateRace);
    Frame({kEscape});
    EXPECT_FALSE(m_app->IsQuitRequested());
    m_app->SetAppState(BvAppStateMenus);
    // Lets go of Escape, so that the next frame sees a new press and not a held key.
    Frame();
    // The menus are still on the splash screen the game opens with, where Escape does quit.
    Frame({kEscape});
    EXPECT_TRUE(m_app->IsQuitRequested());
}

TEST_F(BvCoordinatorFrameOnScreen, RAndANewPadYRestartTheRaceOnTheLevelAsSaved)
{
    m_app->SetAppState(BvAppStateRace);
    struct Step {
        bool r, y, restarted;
    };
    // Y held on from one frame into the next counts once.
    const Step steps[] = {
        {true, false, true}, {false, false, false}, {false, true, true}, {false, true, false}, {false, false, false}};
    for (const Step& step : steps) {
        // Changes the level in memory only. A restart reads the saved level again and the cell
        // turns Blank, so the cell tells whether a restart took place.
        Environment().SetCell(4, 4, 3);
        m_pad.state.y = step.y;
        step.r ? Frame({kR}) : Frame();
        // In the third step Y is new and the cell comes back Blank; in the fourth Y is still held
        // and the 3 stays.
        EXPECT_EQ(Environment().GetCell(4, 4) == BvTile::Blank, step.restarted) << step.r << step.y;
        EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    }
}

TEST_F(BvCoordinatorFrameOnScreen, ARequestedResetEndsInTheMenus)
{
    m_app->SetAppState(BvAppStateRace);
    Environment().SetCell(4, 4, 3);
    // The request only waits here: the frame below clears it, puts the saved level back and
    // changes the state.
    m_coordinator->RequestReset(false);
    Frame();
    EXPECT_FALSE(m_coordinator->ResetRequested());
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    EXPECT_EQ(Environment().GetCell(4, 4), BvTile::Blank);
}

TEST_F(BvCoordinatorFrameOnScreen, HotKeysChangeTheOptionsInMemoryOnly)
{
    // Read before the first hot key and compared at the end, to show that none of the changes
    // reached the file.
    const std::string saved = testenv::ReadTextFile(testenv::UserDataFolder() / "options.dat");
    // Ctrl+H switches the HUD, so a second press taken from the held keys in the next frame would
    // turn it on again.
    Frame({kCtrl, kH});
    EXPECT_FALSE(Options().ShowHud());
    // A key held on presses again only by its repeat.
    Frame({kCtrl, kH});
    EXPECT_FALSE(Options().ShowHud());
    Frame();
    // One press of F10 changes two options: the frame rate is shown and vsync goes off.
    Frame({kF10});
    EXPECT_TRUE(Options().ShowFps());
    EXPECT_FALSE(Options().Vsync());
    KeAudioManager& audio = *m_app->AudioManager();
    // The music has to be playing at this point, or finding it silent after Ctrl+M would prove
    // nothing.
    ASSERT_TRUE(audio.IsPlaying(m_coordinator->Session().musicVoice));
    Frame({kCtrl, kM});
    EXPECT_FALSE(Options().Music());
    EXPECT_FALSE(audio.IsPlaying(m_coordinator->Session().musicVoice));
    Frame();
    Frame({kCtrl, kM});
    EXPECT_TRUE(Options().Music());
    // The voice is read from the session again, so the check follows whichever voice the music has
    // now.
    EXPECT_TRUE(audio.IsPlaying(m_coordinator->Session().musicVoice));
    EXPECT_EQ(testenv::ReadTextFile(testenv::UserDataFolder() / "options.dat"), saved);
}

TEST_F(BvCoordinatorFrameOnScreen, ApplySettingsTakesUpTheSavedOptions)
{
    // Kept only to compare addresses: applying the settings makes a new container, so pointers
    // taken from the old one must not be used afterwards.
    BvUiContainer* before = m_coordinator->UiContainer();
    Options().SetOn(BvOptions::Flag::ShowHud, false);
    Options().SetLanguage("French");
    Options().SetOn(BvOptions::Flag::Music, false);
    Options().Save();
    m_coordinator->ApplySettings();
    // The HUD is on again although it was switched off before saving, while the music and the
    // language keep their saved values.
    EXPECT_TRUE(Options().ShowHud());
    // The number keeps its form in French and only the unit word differs from the English one.
    EXPECT_EQ(m_coordinator->FormatDuration(1.0f).substr(0, 6), "1.000 ");
    EXPECT_NE(m_coordinator->FormatDuration(1.0f), "1.000 seconds");
    EXPECT_FALSE(Options().Music());
    EXPECT_NE(m_coordinator->UiContainer(), before);
    Frame();
}

TEST_F(BvCoordinatorFrameOnScreen, AGameplayManagerIsMadeAtStartUpAndAnewForEveryRestartAndReset)
{
    OvGameplayManager* first = m_coordinator->Gameplay();
    ASSERT_NE(first, nullptr);
    // On the fixture level's Start, with its one cow.
    EXPECT_EQ(first->LivePlayer()->X(), 64.0f);
    // The Start is cell (1, 8), which at 64 units a cell gives x 64 and y 512.
    EXPECT_EQ(first->LivePlayer()->Y(), 512.0f);
    EXPECT_EQ(first->Enemies().size(), 1u);
    m_app->SetAppState(BvAppStateRace);
    // The request is held by the manager that it replaces, so first must not be used after the
    // next frame.
    first->SetRestartRequested(true);
    Frame();
    OvGameplayManager* second = m_coordinator->Gameplay();
    ASSERT_NE(second, nullptr);
    // The new manager starts without the request; if it carried it over, each frame would restart
    // the race.
    EXPECT_FALSE(second->RestartRequested());
    EXPECT_EQ(second->Enemies().size(), 1u);
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    // A race started from the level editor goes back there, not to the menus.
    second->SetStartedFromEditor(true);
    m_coordinator->RequestReset(false);
    Frame();
    // The flag belonged to the old manager and is not passed on, yet it still decided the state
    // this reset ended in.
    EXPECT_FALSE(m_coordinator->Gameplay()->StartedFromEditor());
    EXPECT_NE(m_app->AppState(), BvAppStateMenus);
}

TEST_F(BvCoordinatorFrameOnScreen, OpensOnTheSplashAndRacesRandomLevelsFromTheMainMenu)
{
    // Goes through the coordinator on each call, so it asks whichever container is current.
    const auto screen = [this] { return m_coordinator->UiContainer()->MenuManager()->CurrentScreen(); };
    EXPECT_EQ(screen(), BvScreenSplash);
    Frame({kReturn});
    EXPECT_EQ(screen(), BvScreenMainMenu);
    Frame();
    // Writes the main menu as a picture; no check here reads it.
    rendertest::WritePng(*m_app->Screen(), std::string(BLINKVALE_DATA_DIR) + "/../MenuScreens/GameMainMenu.png");
    // Random levels is the button below play.
    Frame({kDown});
    Frame();
    Frame({kReturn});
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    EXPECT_EQ(m_coordinator->Session().gameMode, BvGameModeRandomLevels);
    // The fixture level has its Finish at (8, 1) and its Start at (1, 8). Finding both there would
    // mean it is still loaded, while one alone may match a random level by chance.
    EXPECT_FALSE(Environment().GetCell(8, 1) == BvTile::Finish && Environment().GetCell(1, 8) == BvTile::Start);
    const int32_t size = Environment().BlockSize();
    std::vector<BvTileCode> level;
    // Copies the 20 by 20 cells column by column; unchanged walks them in the same order, since it
    // matches them by a running index.
    for (int32_t x = 0; x < 20; ++x) {
        for (int32_t y = 0; y < 20; ++y) {
            level.push_back(Environment().GetCell(x, y));
        }
    }
    const auto unchanged = [&] {
        size_t i = 0;
        for (int32_t x = 0; x < 20; ++x) {
            for (int32_t y = 0; y < 20; ++y) {
                if (Environment().GetCell(x, y) != level[i++]) {
                    return false;
                }
            }
        }
        // The block size is compared too, as equal cells alone would not show that the level is
        // the same.
        return Environment().BlockSize() == size;
    };
    // R races the same level again, and so does a reset that asks for the next race.
    Frame();
    Frame({kR});
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    EXPECT_TRUE(unchanged());
    // With true the frame goes on to another race instead of the menus, and in this mode that race
    // uses the same random level.
    m_coordinator->RequestReset(true);
    Frame();
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    EXPECT_TRUE(unchanged());
    // A reset without one ends the run on the main menu.
    m_coordinator->RequestReset(false);
    Frame();
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    EXPECT_EQ(screen(), BvScreenMainMenu);
}

TEST_F(BvCoordinatorFrameOnScreen, TheResultsStateRunsTheHighscoresScreenOverTheMenus)
{
    BvHighscoresManager& highscores = *m_coordinator->UiContainer()->Highscores();
    m_app->SetAppState(BvAppStateResults);
    highscores.OpenNameEntry(4);
    // An ordinary frame in the results state must leave the name entry open, so that it is Escape
    // that closes it below.
    Frame();
    EXPECT_TRUE(highscores.NameEntryActive());
    Frame({kEscape});
    EXPECT_FALSE(highscores.NameEntryActive());
    // Escape closes only the name entry; the results state itself stays.
    EXPECT_EQ(m_app->AppState(), BvAppStateResults);
    m_app->SetAppState(BvAppStateMenus);
}

TEST_F(BvCoordinatorFrameOnScreen, CtrlHInTheLevelBrowserPastesOnTheLevelRowAndTogglesTheHudOnTheTourRow)
{
    const auto screen = [this] { return m_coordinator->UiContainer()->MenuManager()->CurrentScreen(); };
    // From the splash to the main menu, where play is the selected button; the empty frame makes
    // the second Return a new press.
    Frame({kReturn});
    Frame();
    Frame({kReturn}); // play
    ASSERT_EQ(screen(), BvScreenLevelBrowser);
    const bool hud = Options().ShowHud();
    // Taken before the paste, so the checks rest on the difference and not on how many levels the
    // tour has.
    const size_t levels = Environment().CurrentTourLevels().size();
    Frame();
    // On the level row the keys add one level and must leave the HUD alone.
    Frame({kCtrl, kH});
    EXPECT_EQ(Options().ShowHud(), hud);
    EXPECT_EQ(Environment().CurrentTourLevels().size(), levels + 1);
    Frame();
    // Moves to the tour row, where the same keys switch the HUD and the number of levels stays as
    // the paste left it.
    Frame({KeKey::Up});
    Frame();
    Frame({kCtrl, kH});
    EXPECT_NE(Options().ShowHud(), hud);
    EXPECT_EQ(Environment().CurrentTourLevels().size(), levels + 1);
    // Back on the level row Return races the level before the empty one pasted.
    Frame({kDown});
    Frame();
    Frame({KeKey::Left});
    Frame();
    Frame({kReturn});
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
}
