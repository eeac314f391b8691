/*
 * Drives the results screen through whole frames, either after a finished race or as opened from
 * the level browser, and checks name entry, the score file, the buttons and the drawn pixels. A
 * test usually finishes a race, presses keys and then reads the screen, the race and the log. The
 * links given to the screen record where it leads, so navigation can be checked from that log.
 * Tests that retry or leave must adopt the race the reset made before they look at it. A second
 * fixture uses the shipped maps, because the fixture's own tour has one level.
 */
#include "Gameplay/BvHighscoresManager.h"
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvOnlineView.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Editor/BvLevelEditor.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineScreens.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "engine/Forms/InputFrames.h"
#include "game/Gameplay/RaceScreenFixture.h"
#include "game/Gameplay/ResultsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using racetest::RaceScreenTest;
using racetest::RecordingLinks;

// Relative to the user data folder; the tests join the two before they look for the file.
const std::filesystem::path kScoreFile = "Maps/Fixture/Fixture.dat";

// Adds recorded links and two ways of reaching the results screen to the race fixture.
class HighscoresTest : public RaceScreenTest {
protected:
    HighscoresTest() { Screen().SetLinks(std::make_unique<RecordingLinks>(log, *ui->MenuManager())); }

    BvHighscoresManager& Screen() { return *ui->Highscores(); }

    // The screen as the level browser's scores open it: the menus show screen 10.
    void OpenFromTheBrowser()
    {
        world.App().SetAppState(BvAppStateMenus);
        ui->MenuManager()->SetCurrentScreen(BvScreenHighscores);
    }

    // A finished race of the game mode on the fixture's one-level tour.
    // Right is held in its first frame, so that the run has a recording.
    void Finish(BvGameMode mode = BvGameModeNormal)
    {
        // The mode is set before the race is made, so that the new race and the results screen
        // after it both see it.
        world.Coordinator().Session().gameMode = mode;
        world.App().SetAppState(BvAppStateRace);
        NewRace();
        world.StartRacing();
        world.Player().SetPosition(8.0f * 64.0f, 8.0f * 64.0f);
        // The race clock starts at 5001, as the party tests' turns show, so the frame at 6100
        // finishes with 1099 ms. The finish is registered in this second frame, after Right has
        // been recorded in the first.
        FrameAt(6000, {KeKey::Right});
        FrameAt(6100);
    }

    RecordingLinks::Log log;
};

TEST_F(HighscoresTest, AFirstRecordOpensTheGoldBoxWithTheOldTableAndTheNewTime)
{
    Finish();
    ASSERT_EQ(world.App().AppState(), BvAppStateResults);
    EXPECT_TRUE(Screen().NameEntryActive());
    EXPECT_EQ(Screen().Place(), 1);
    EXPECT_EQ(Screen().NameCell(0).Text(), "");
    // The race time is in milliseconds, so for 1099 the line is searched for the whole second,
    // "1".
    EXPECT_NE(Screen().TimeLine().Text().find(std::to_string(Race().FinalTime() / 1000)), std::string::npos);
    // The one level of its tour has no next level.
    EXPECT_FALSE(Screen().NextLevelButton()->IsEnabled());
    // Button 2 is the next level button. It is disabled here, so the selection must not rest on
    // it.
    EXPECT_NE(Screen().ResultRow().List()->Selected(), 2);
    // The surface is blacked out first, so the pixel read below can come from nothing but this
    // frame.
    world.Screen().Fill(0);
    MenusFrame();
    const int32_t x = world.Screen().Width() / 4 + 2;
    const int32_t y = world.Screen().Height() / 2 - 33;
    const KeSurface& screen = world.Screen();
    // Rows are a pitch apart, which need not equal the width, and the mask drops the top byte so
    // that just the colour is compared.
    const uint32_t pixel = screen.Pixels()[screen.Pitch() * y + x] & 0xFFFFFF;
    // The box's gold goes through PulseColour, so the expected value is asked of the coordinator
    // instead of being the plain 0xFFD700.
    EXPECT_EQ(pixel, world.Coordinator().PulseColour(0xFFD700));
}

TEST_F(HighscoresTest, ReturnSavesTheTypedNameAndShowsItGreenAndTheNameStays)
{
    Finish();
    Screen().NameInput().SetText("Ann");
    Press(KeKey::Return);
    EXPECT_FALSE(Screen().NameEntryActive());
    EXPECT_EQ(Screen().NameCell(0).Text(), "Ann");
    EXPECT_EQ(Screen().RowColour(0), kGreen);
    EXPECT_EQ(Screen().NameInput().Text(), "Ann");
    // The file read again by the next attempt: the entry, and the run as the best run of first place.
    const int64_t finalTime = Race().FinalTime();
    NewRace(false);
    ASSERT_EQ(Race().GetScoreTable().size(), 1U);
    EXPECT_EQ(Race().GetScoreTable()[0].GetName(), "Ann");
    // The table keeps times as text, so the entry is converted back to milliseconds before the
    // comparison.
    EXPECT_EQ(std::atoll(Race().GetScoreTable()[0].GetTime().c_str()), finalTime);
    EXPECT_FALSE(Race().GetRecordingLine().empty());
}

// A slow frame carries the last letters and Return together.
TEST_F(HighscoresTest, LettersTypedInTheFrameOfReturnAreSavedWithTheName)
{
    Finish();
    // The newline stands for Return and is queued with the letters, so one frame has to take the
    // letters first and then close the entry.
    frames.Type("Ann\n");
    MenusFrame();
    EXPECT_FALSE(Screen().NameEntryActive());
    EXPECT_EQ(Screen().NameCell(0).Text(), "Ann");
    NewRace(false);
    ASSERT_EQ(Race().GetScoreTable().size(), 1U);
    EXPECT_EQ(Race().GetScoreTable()[0].GetName(), "Ann");
}

// What the box shows is what the score file keeps: it stops taking letters there.
TEST_F(HighscoresTest, TheBoxTakesNoMoreOfANameThanTheScoreFileKeeps)
{
    Finish();
    frames.Type("Maximilian van der Berg");
    MenusFrame();
    // Fifteen characters fit: ten for the first word, a space, three for "van" and another space.
    // That last space must survive the file as well, since the name read back below is compared
    // with the box.
    EXPECT_EQ(Screen().NameInput().Text(), "Maximilian van ");
    Press(KeKey::Return);
    NewRace(false);
    ASSERT_EQ(Race().GetScoreTable().size(), 1U);
    EXPECT_EQ(Race().GetScoreTable()[0].GetName(), Screen().NameInput().Text());
}

TEST_F(HighscoresTest, EscapeClosesTheEntryAndSavesNothing)
{
    // The run is a first place, so without Escape it would have been saved. Neither the file, the
    // race's table nor the screen's first row may show a trace of it.
    Finish();
    Screen().NameInput().SetText("Bob");
    Press(KeKey::Escape);
    EXPECT_FALSE(Screen().NameEntryActive());
    EXPECT_FALSE(std::filesystem::exists(testenv::UserDataFolder() / kScoreFile));
    EXPECT_TRUE(Race().GetScoreTable().empty());
    EXPECT_EQ(Screen().NameCell(0).Text(), "");
    // The arrows move over the buttons once the entry is closed.
    Screen().ResultRow().List()->Select(0);
    Press(KeKey::Right);
    EXPECT_EQ(Screen().ResultRow().List()->Selected(), 1);
}

TEST_F(HighscoresTest, ATimeThatCouldNotBeKeptIsToldAndNotShownAmongTheBest)
{
    Finish();
    // The folder is locked after the race, so that the save is what fails, and it stays locked for
    // as long as this object lives.
    const testenv::UnwritableFolder folder(testenv::UserDataFolder() / kScoreFile.parent_path());
    if (!folder.Made()) {
        // An account that may write anywhere, such as root, cannot be locked out, and then there
        // is no failure to test.
        GTEST_SKIP() << "no folder here can be kept from being written";
    }
    Screen().NameInput().SetText("Ann");
    Press(KeKey::Return);
    EXPECT_FALSE(Screen().NameEntryActive());
    BvPopup& popup = *ui->Popup();
    ASSERT_TRUE(popup.IsActive());
    // The popup shows its message in capitals, so the translation is raised to capitals before
    // comparing.
    EXPECT_EQ(popup.MessageText()->Text(),
              KeText::UpperCase(world.Coordinator().Translations()->GetTranslation(BvLine::TimeNotSaved)));
    EXPECT_EQ(Screen().NameCell(0).Text(), "");
    // The failed entry must be gone from the race's table in memory too, or the screen would list
    // a time the file does not hold.
    EXPECT_TRUE(Race().GetScoreTable().empty());
    EXPECT_FALSE(std::filesystem::exists(testenv::UserDataFolder() / kScoreFile));
}

// The coordinator's reset made a new race and a new editor: the world takes the race, the test the editor.
class HighscoresResetTest : public HighscoresTest {
protected:
    // Call this after a frame that caused a reset and before using Race() again.
    void Adopt()
    {
        world.AdoptResetRace();
        world.Coordinator().SetEditorForTests(nullptr);
    }
};

TEST_F(HighscoresResetTest, OnceTheEntryIsClosedRRetriesAndBackLeadsToTheBrowser)
{
    Finish();
    // While the name is being typed, R must not retry; the same key does so once Escape has closed
    // the entry.
    Press(KeKey::R);
    EXPECT_TRUE(Screen().NameEntryActive());
    Press(KeKey::Escape);
    MenusFrame({KeKey::R});
    EXPECT_EQ(world.App().AppState(), BvAppStateRace);
    Adopt();
    // A fresh race, counting down.
    EXPECT_EQ(Race().FinalTime(), 0);
    EXPECT_TRUE(Race().CountdownRunning());
    EXPECT_TRUE(log.screens.empty());

    Finish();
    Press(KeKey::Escape);
    MenusFrame({KeKey::Escape});
    Adopt();
    EXPECT_EQ(world.App().AppState(), BvAppStateMenus);
    EXPECT_EQ(log.screens, std::vector<BvScreenId>{BvScreenLevelBrowser});
    EXPECT_EQ(log.mouseResets, 1);
}

TEST_F(HighscoresResetTest, TheNextLevelButtonStepsTheBrowserAndRaces)
{
    Finish();
    Press(KeKey::Escape);
    // The fixture's tour has no next level, so the button is enabled by hand. What is tested is
    // what pressing it does, not when it is available.
    Screen().NextLevelButton()->SetEnabled(true);
    Screen().ResultRow().List()->Select(2);
    MenusFrame({KeKey::Return});
    Adopt();
    EXPECT_EQ(log.nextLevels, 1);
    EXPECT_EQ(world.App().AppState(), BvAppStateRace);
}

TEST_F(HighscoresTest, InPartyPlayOnlyTheWideStandingsButtonIsActive)
{
    // A party run asks for no name. Its row holds one button, 300 wide, in place of the usual row.
    Finish(BvGameModeParty);
    EXPECT_FALSE(Screen().NameEntryActive());
    MenusFrame();
    EXPECT_TRUE(Screen().PartyRow().List()->IsActive());
    EXPECT_FALSE(Screen().ResultRow().List()->IsActive());
    EXPECT_EQ(Screen().PartyRow().List()->GetButtons()[0]->Width(), 300);
    // The session is put back to normal play before the fixture is taken down.
    world.Coordinator().Session().gameMode = BvGameModeNormal;
}

TEST_F(HighscoresTest, FromTheBrowserBackLeadsToTheBrowserOrTheSharedView)
{
    OpenFromTheBrowser();
    // There is no finished race to retry here, so R must lead nowhere.
    Press(KeKey::R);
    EXPECT_TRUE(log.screens.empty());
    Press(KeKey::Space);
    EXPECT_EQ(log.screens, std::vector<BvScreenId>{BvScreenLevelBrowser});
    EXPECT_EQ(log.mouseResets, 1);
    EXPECT_TRUE(Screen().BackRow().List()->IsActive());
    // The flag changes the way back from the level browser to the online menu; without a second
    // argument the view is the shared maps.
    Screen().SetOpenedFromSharedView(true);
    Press(KeKey::Return);
    EXPECT_EQ(log.screens.back(), BvScreenOnlineMenu);
    EXPECT_EQ(log.onlineViews, std::vector<BvOnlineView>{BvOnlineViewSharedMaps});
    // Opened over the choice of a level to upload, back returns to that choice.
    Screen().SetOpenedFromSharedView(true, BvOnlineViewUploadChoice);
    Press(KeKey::Return);
    EXPECT_EQ(log.screens.back(), BvScreenOnlineMenu);
    EXPECT_EQ(log.onlineViews, (std::vector<BvOnlineView>{BvOnlineViewSharedMaps, BvOnlineViewUploadChoice}));
    // One reset of the mouse for each of the three ways back.
    EXPECT_EQ(log.mouseResets, 3);
}

// Written to build/ResultsFrames/ to look at.
TEST_F(HighscoresTest, WritesItsFramesAfterARaceAndFromTheBrowser)
{
    // The macro is a path fixed when the tests are built, so the folder lies beside the data
    // whatever the working directory is.
    const std::string folder = std::string(BLINKVALE_DATA_DIR) + "/../ResultsFrames/";
    Finish();
    Screen().NameInput().SetText("Ann");
    // A flat colour no part of the screen depends on makes places the screen leaves undrawn easy
    // to see in the picture.
    world.Screen().Fill(0x203040);
    MenusFrame();
    rendertest::WritePng(world.Screen(), folder + "NameEntry.png");
    Press(KeKey::Return);
    OpenFromTheBrowser();
    // OpenFromTheBrowser just sets the state and the screen, so the table is filled here from the
    // race that was finished above.
    Screen().FillTable(Race().GetScoreTable(), -1, 0);
    world.Screen().Fill(0x203040);
    MenusFrame();
    rendertest::WritePng(world.Screen(), folder + "FromBrowser.png");
    EXPECT_TRUE(std::filesystem::exists(folder + "FromBrowser.png"));
}

// The menus' blocks pile up behind the results screen: over a full pile the
// title and the time line still stand on the plain ground, their letters
// white and black on it, while the pile shows around them.
TEST_F(HighscoresTest, OverAFullPileTheTitleAndTheTimeLineStandOnThePlainGround)
{
    Finish();
    world.Options().SetOn(BvOptions::Flag::AnimatedBackground, true);
    BvMenuBackground& background = ui->MenuManager()->Background();
    for (int32_t c = 0; c < BvMenuBackground::kCells; ++c) {
        for (int32_t r = 0; r < BvMenuBackground::kCells; ++r) {
            // Filling each cell of the square grid leaves no gap through which the ground could
            // show by chance. The sum of column and row gives neighbouring cells different kinds.
            background.PlaceSettled(c, r, (c + r) % 5);
        }
    }
    MenusFrame();
    KeSurface& screen = world.Screen();
    // A second surface gets the background pattern alone, as the reference for what plain ground
    // looks like at each pixel.
    KeSurface ground(screen.Width(), screen.Height());
    background.DrawPattern(ground);
    const auto pixel = [](const KeSurface& surface, int32_t x, int32_t y) {
        return surface.Pixels()[y * surface.Pitch() + x] & 0xFFFFFFu;
    };
    // Pixels of the area that are neither the ground nor a letter's white or black.
    const auto foreign = [&](int32_t left, int32_t top, const KeText& text) {
        int32_t count = 0;
        for (int32_t y = top; y < top + text.Height(); ++y) {
            for (int32_t x = left; x < left + text.Width(); ++x) {
                const uint32_t seen = pixel(screen, x, y);
                // A pixel counts when it differs from the ground at the same place and is neither
                // pure white nor pure black. One block pixel under the text is therefore enough to
                // make the count nonzero.
                count += seen != pixel(ground, x, y) && seen != 0xFFFFFFu && seen != 0u ? 1 : 0;
            }
        }
        return count;
    };
    const KeText& title = Screen().Title();
    EXPECT_EQ(foreign(screen.Width() / 2 - title.Width() / 2, 30, title), 0);
    const KeText& timeLine = Screen().TimeLine();
    // An empty text would have no area to scan, and the count below would be zero without proving
    // anything.
    ASSERT_GT(timeLine.Width(), 0);
    EXPECT_EQ(foreign(10, 111 + Screen().PlaceCell(0).Height() + 380 + 20, timeLine), 0);
    // This corner lies outside both texts. If it equalled the ground, no pile would have been
    // there to cover and the zero counts would mean nothing.
    EXPECT_NE(pixel(screen, 2, 2), pixel(ground, 2, 2)) << "no pile was drawn";
}

TEST_F(HighscoresTest, TheRowsSitAtTheBottomEdge)
{
    const auto position = [](BvActionMenu& row, size_t i) {
        const KeButton* button = row.List()->GetButtons()[i];
        return std::pair{button->Left(), button->Top()};
    };
    // The positions below hold for a screen 640 wide. The party button, for example, is 300 wide
    // and starts at 170, which leaves 170 on its right as well.
    ASSERT_EQ(world.Screen().Width(), 640);
    EXPECT_EQ(position(Screen().BackRow(), 0), std::pair(220, 569));
    EXPECT_EQ(position(Screen().ResultRow(), 0), std::pair(10, 569));
    EXPECT_EQ(position(Screen().ResultRow(), 2), std::pair(430, 569));
    EXPECT_EQ(position(Screen().PartyRow(), 0), std::pair(170, 569));
}

} // namespace

namespace {

// The shipped first tour, as a player finds it.
class HighscoresOnShippedMapsTest : public testing::Test {
protected:
    HighscoresOnShippedMapsTest()
    {
        BvMenuDevices devices;
        devices.target = &world.Screen();
        ui = new BvUiContainer(world.Coordinator(), devices, OnlineScreenMakers());
        world.Coordinator().SetUiContainerForTests(ui);
    }

    ~HighscoresOnShippedMapsTest() override
    {
        // The coordinator is told to forget the menus before they are deleted, or it would keep a
        // dangling pointer. The world is a member, so it is still alive while this body runs.
        world.Coordinator().SetUiContainerForTests(nullptr);
        delete ui;
    }

    BvHighscoresManager& Screen() { return *ui->Highscores(); }

    // The screen as the level browser's scores open it: the menus show screen 10.
    void OpenFromTheBrowser()
    {
        world.App().SetAppState(BvAppStateMenus);
        ui->MenuManager()->SetCurrentScreen(BvScreenHighscores);
    }

    racetest::RaceWorld world{racetest::RaceWorld::ShippedMaps{}, 1.0f / 60.0f};
    BvUiContainer* ui = nullptr;
};

TEST_F(HighscoresOnShippedMapsTest, TheNextLevelButtonFollowsTheUnlockAndTheTourEnd)
{
    ASSERT_TRUE(world.LoadLevelNamed("Tutorial.map"));
    const std::vector<std::string> levels = world.Map().CurrentTourLevels();
    const auto next = static_cast<size_t>(world.Map().CurrentLevel()) + 1;
    // The next level must exist and be locked at the start, or the disabled button below would
    // have another cause than the lock.
    ASSERT_LT(next, levels.size());
    ASSERT_EQ(world.Map().GetMapProperty('l', levels[next]), "1");
    KeButtonList& row = *Screen().ResultRow().List();
    row.Select(2);
    Screen().UpdateNextLevelButton();
    EXPECT_FALSE(Screen().NextLevelButton()->IsEnabled());
    // Disabling the button while it is selected moves the selection to its neighbour, from 2 to 1.
    EXPECT_EQ(row.Selected(), 1);
    world.Map().UnlockNextLevel();
    Screen().UpdateNextLevelButton();
    EXPECT_TRUE(Screen().NextLevelButton()->IsEnabled());

    // On the last level the button is disabled because the tour ends, whatever has been unlocked.
    ASSERT_TRUE(world.LoadLevelNamed(levels.back()));
    row.Select(2);
    Screen().UpdateNextLevelButton();
    EXPECT_FALSE(Screen().NextLevelButton()->IsEnabled());
    EXPECT_EQ(row.Selected(), 1);
}

} // namespace
