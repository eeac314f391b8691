/*
 * Steps a stub level browser through tours written to disk and reads back its side previews,
 * thumbnail, captions, action-menu items and score table. WriteTours or WriteSharedMaps comes
 * first, then Open builds the browser over those files, and NextLevel, NextTour or input moves it
 * on. The browser and the tests share one environment: making the previews must leave the current
 * level loaded there. Refused actions are told apart by the sound they start and by the stub's
 * list of calls staying empty.
 */
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvBestTimeText.h"
#include "Gameplay/OvGameplayManager.h"
#include "LevelBrowserFixture.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "game/Gameplay/ScoreFileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using browsertest::LevelBrowserFixture;
using browsertest::Shows;
using browsertest::StubBrowser;
using browsertest::TourSpec;

namespace {

// The middles of the action menu's EDIT, SCORES and NEW along the bottom edge.
constexpr int32_t kEditX = 240;
// The three items lie 160 pixels apart; ClickItem pairs these x values with kItemsY.
constexpr int32_t kScoresX = 400;
constexpr int32_t kNewX = 560;

// Adds a mouse route to the action menu, so that a test goes through the hit test and the enabled
// check of an item instead of calling its action.
class BvLevelBrowserPreviewsTest : public LevelBrowserFixture {
protected:
    // The pointer moved onto an item of the action menu, then a click on it.
    void ClickItem(int32_t x)
    {
        // The pointer arrives 10 pixels above the click point and gets a frame of its own, so the
        // press lands on an item the pointer already rests on.
        m_frames.MoveMouse(x, kItemsY - 10);
        BrowserFrame();
        m_frames.ClickAt(x, kItemsY);
        BrowserFrame();
        BrowserFrame();
    }

    static constexpr int32_t kItemsY = 599;
};

} // namespace

TEST_F(BvLevelBrowserPreviewsTest, SidePreviewsShowOnlyBlocksAndRedGatesAndNoneAtTheEnds)
{
    // Row 0 holds one cell of each kind a level can mix: a plain block, a red gate, start, finish,
    // a decoration (150), a jump impulse, fire and an enemy.
    const std::vector<rendertest::Cell> cells = {
        {0, 0, 3},   {1, 0, BvTile::RedGate},     {2, 0, BvTile::Start}, {3, 0, BvTile::Finish},
        {4, 0, 150}, {5, 0, BvTile::JumpImpulse}, {6, 0, BvTile::Fire},  {7, 0, BvTile::Enemy}};
    WriteTours({{.name = "First", .levels = 3, .cells = cells}, {.name = "Large", .levels = 2, .blockSize = 32}});
    StubBrowser& browser = Open();
    // Level 0 has no level before it, so the left preview has size 0. The right one shows level 1,
    // whose default 64-pixel blocks make 10 cells a side.
    EXPECT_EQ(browser.SidePreview(0).size, 0);
    EXPECT_EQ(browser.SidePreview(1).size, 10);
    // Only the block and the red gate survive; the six other cells must read 0 in the preview.
    const std::vector<BvTileCode> shown = {3, BvTile::RedGate, 0, 0, 0, 0, 0, 0};
    for (size_t x = 0; x < shown.size(); ++x) {
        EXPECT_EQ(browser.SidePreview(1).cells.Get(static_cast<int32_t>(x), 0), shown[x]) << x;
    }
    // Level 1 of 0 to 2 has a neighbour on each side, so both previews are filled.
    browser.SetLevelIndex(1);
    browser.RefreshPreviews();
    EXPECT_EQ(browser.SidePreview(0).size, 10);
    EXPECT_EQ(browser.SidePreview(1).size, 10);
    // The environment ends on the current level, whose specials stay.
    EXPECT_EQ(Environment().CurrentLevel(), 1);
    // The start tile was blanked in the preview's own cells, so finding it here shows that the
    // filtering did not touch the loaded level.
    EXPECT_EQ(Environment().GetCell(2, 0), BvTile::Start);
    browser.NextLevel();
    // Level 2 is the last of three and has nothing after it.
    EXPECT_EQ(browser.SidePreview(1).size, 0);
    browser.NextTour();
    EXPECT_EQ(browser.LevelIndex(), 0);
    EXPECT_EQ(browser.SidePreview(0).size, 0);
    // Changing tour goes back to level 0. The next level of Large has 32-pixel blocks, hence 20
    // cells a side instead of 10.
    EXPECT_EQ(browser.SidePreview(1).size, 20);
}

TEST_F(BvLevelBrowserPreviewsTest, TheThumbnailIs320PixelsSquareOfHalfSizeTiles)
{
    // Both block sizes must fill the same 320 pixels: 64 gives 10 tiles of 32, and 32 gives 20
    // tiles of 16.
    for (const int32_t blockSize : {64, 32}) {
        WriteTours({{.name = "First", .levels = 1, .blockSize = blockSize, .cells = {{1, 2, 3}, {3, 3, 151}}}});
        StubBrowser& browser = Open();
        const int32_t half = blockSize / 2;
        const KeSurface& thumbnail = browser.CentrePreview();
        EXPECT_EQ(thumbnail.Width(), 320);
        EXPECT_EQ(thumbnail.Height(), 320);
        const BvMapSprites& sprites = Environment().Sprites();
        // Cell value 3 is used directly as the index into Blocks(). Column 1, row 2 is drawn at
        // (32, 64) for 64-pixel blocks and at (16, 32) for 32-pixel ones.
        EXPECT_TRUE(Shows(thumbnail, 1 * half, 2 * half, *BvMapSprites::Picture(*sprites.Blocks()[3], half)))
            << blockSize;
        EXPECT_TRUE(Shows(thumbnail, 0, 0, *sprites.Background(half))) << blockSize;
        EXPECT_TRUE(Shows(thumbnail, 3 * half, 3 * half, *BvMapSprites::Picture(*sprites.Decorations()[1], half)))
            << blockSize;
        // The last tile starts at 288 for 10 tiles of 32 and at 304 for 20 tiles of 16; background
        // there shows that the thumbnail is covered to its far corner.
        const int32_t n = 320 / half;
        EXPECT_TRUE(Shows(thumbnail, (n - 1) * half, (n - 1) * half, *sprites.Background(half))) << blockSize;
    }
}

TEST_F(BvLevelBrowserPreviewsTest, TheNewLevelAndEditItemsFollowTheTourAndTheLevel)
{
    struct Case {
        TourSpec tour;
        bool newLevel;
    };
    // A tour takes a new level up to 99 existing ones and is full at 100. Below that limit a tour
    // with autoAdd off, or a locked one, still refuses.
    const Case cases[] = {
        {{.name = "Ninety", .levels = 99}, true},
        {{.name = "Hundred", .levels = 100}, false},
        {{.name = "Closed", .levels = 1, .autoAdd = false}, false},
        // A level made in a locked tour could be neither raced nor opened again.
        {{.name = "Locked", .levels = 1, .locked = true}, false},
    };
    for (const Case& c : cases) {
        WriteTours({c.tour});
        StubBrowser& browser = Open();
        ASSERT_NE(browser.NewLevelItem(), nullptr);
        // The item has to be right straight after opening, before SelectTour has had a chance to
        // update it.
        EXPECT_EQ(browser.NewLevelItem()->IsEnabled(), c.newLevel) << c.tour.name << ", as opened";
        browser.SelectTour();
        EXPECT_EQ(browser.NewLevelItem()->IsEnabled(), c.newLevel) << c.tour.name;
        EXPECT_TRUE(browser.EditItem()->IsEnabled()) << c.tour.name;
    }
    // On the locked tour NEW, clicked, is refused and makes no level.
    Sounds();
    // The locked tour is the last case of the loop, so its browser is the one still open here.
    // Reordering the cases would break the checks below.
    ClickItem(kNewX);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"});
    EXPECT_EQ(TourLevels("Locked").size(), 1u);
    EXPECT_TRUE(Stub().calls.empty());
    Environment().SetLocked(true);
    Stub().RefreshPreviews();
    // The level file says it is locked now.
    EXPECT_FALSE(Stub().EditItem()->IsEnabled());
    // Without the editor neither item can be chosen.
    WriteTours({{.name = "First", .levels = 1}});
    // Built by hand instead of through Open, so that editor is already false when BuildActionMenu
    // and SelectTour set the items. The tour itself would allow both, which leaves the missing
    // editor as the only reason for the refusal.
    m_stub = std::make_unique<StubBrowser>(BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr}, Menus());
    m_stub->editor = false;
    m_stub->BuildActionMenu();
    m_stub->SelectTour();
    EXPECT_FALSE(m_stub->EditItem()->IsEnabled());
    EXPECT_FALSE(m_stub->NewLevelItem()->IsEnabled());
}

TEST_F(BvLevelBrowserPreviewsTest, AnEmptyTourShowsNoLevelAndWritesNone)
{
    // The first tour uses 32-pixel blocks so that the 64 expected on the empty tour cannot be left
    // over from it.
    WriteTours({{.name = "First", .levels = 2, .blockSize = 32}, {.name = "Empty", .levels = 0}});
    StubBrowser& browser = Open();
    browser.NextTour();
    EXPECT_TRUE(TourLevels("Empty").empty());
    // A level made here is 10 x 10, as the one an empty tour was given before.
    EXPECT_EQ(Environment().BlockSize(), 64);
    // The folder keeps a single entry, and TourLevels counts it as no level, so passing through
    // the tour has written no map.
    EXPECT_EQ(std::distance(fs::directory_iterator(testenv::UserDataFolder() / "Maps/Empty"), {}), 1);
    EXPECT_EQ(browser.Caption(), nullptr);
    EXPECT_EQ(browser.SidePreview(0).size, 0);
    EXPECT_EQ(browser.SidePreview(1).size, 0);
    EXPECT_FALSE(browser.EditItem()->IsEnabled());
    EXPECT_FALSE(browser.ScoresItem()->IsEnabled());
    EXPECT_TRUE(browser.NewLevelItem()->IsEnabled());
    // Reading the sounds also empties the list. Without this call the first comparison below would
    // include those started while opening and changing tour.
    Sounds();
    // Nothing to race, copy or delete.
    for (const KeKey key : {KeKey::Return, KeKey::Delete}) {
        Press(key);
        EXPECT_EQ(App().AppState(), BvAppStateMenus);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"});
    }
    Press({KeKey::LeftCtrl}, KeKey::C);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"});
    EXPECT_TRUE(TourLevels("Empty").empty());
    // No scores of another tour's level: SCORES is refused as EDIT is.
    for (const int32_t x : {kScoresX, kEditX}) {
        ClickItem(x);
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"}) << x;
    }
    // The stub notes the actions that get through, so an empty list shows that the refused clicks
    // did more than play a sound.
    EXPECT_TRUE(browser.calls.empty());
    WriteFrame("BrowserEmptyTour");
    // Back on a tour with levels, SCORES opens the highscores again.
    browser.PreviousTour();
    EXPECT_TRUE(browser.ScoresItem()->IsEnabled());
    // The same click that was refused above now acts, which also proves that its coordinates do
    // hit SCORES.
    ClickItem(kScoresX);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"highscores"});
}

TEST_F(BvLevelBrowserPreviewsTest, ASharedMapReadsTheScoresBesideItsCachedMapOnly)
{
    WriteTours({{.name = "First", .levels = 1}});
    // The two maps differ in their extension, and each gets a .dat file of the same stem. Only the
    // one beside the .map may be read.
    WriteSharedMaps({"u7/one.map", "u7/two.mapx"});
    testenv::WriteTextFile(testenv::UserDataFolder() / "Cache/u7/one.dat",
                           scoretest::ScoreText("u900@ann:950;", "0:2"));
    testenv::WriteTextFile(testenv::UserDataFolder() / "Cache/u7/two.dat",
                           scoretest::ScoreText("u901@bob:950;", "0:2"));
    StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
    // The size is asserted because the next line indexes the first row.
    ASSERT_EQ(Coordinator().Gameplay()->GetScoreTable().size(), 1u);
    EXPECT_EQ(Coordinator().Gameplay()->GetScoreTable()[0].GetName(), "ann");
    browser.NextLevel();
    // Moving on must drop ann's row and must not pick up bob's from two.dat.
    EXPECT_TRUE(Coordinator().Gameplay()->GetScoreTable().empty());
}

TEST_F(BvLevelBrowserPreviewsTest, TheBrowserShowsTheBestTimeTheScoreReaderMade)
{
    WriteTours({{.name = "First", .levels = 1}});
    // Goes through the menu manager instead of Open, so the browser looked at is the one the
    // manager owns and not the stub.
    Menus().StartTourPlay();
    const BvLevelBrowser& browser = *Menus().LevelBrowser();
    ASSERT_NE(browser.BestTime(), nullptr);
    // No score was written for this level, so the text is the line for a missing best time, in
    // upper case.
    EXPECT_EQ(browser.BestTime()->Text()->Text(), KeText::UpperCase(LineText(BvLine::NoBestTime)));
    ASSERT_NE(browser.Caption(), nullptr);
    EXPECT_EQ(browser.Caption()->Text(), "1. LEVEL 1");
}
