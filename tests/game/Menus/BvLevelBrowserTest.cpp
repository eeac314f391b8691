/*
 * Starts sessions and the editor from the level browser and compares the environment's cells
 * before and after. StartSession takes a replay flag: in random mode false generates a new level
 * and true keeps the one just raced, while in tour play both race the loaded level. The state is
 * set back to the menus before each new round because a started session leaves it in the race.
 */
#include "Menus/BvLevelBrowser.h"

#include "App/KeRandom.h"
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "MenuScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BvLevelBrowserTest : public MenuScreenFixture {
protected:
    // A fixed seed makes the generated levels, and so the count of size changes, repeat from run
    // to run.
    BvLevelBrowserTest() { KeSeedRandom(11); }

    BvLevelBrowser& Browser() { return *Menus().LevelBrowser(); }

    // Reads 20 x 20 cells, the larger of the two grid sizes, so two snapshots can be compared even
    // when the block size changed between them.
    std::vector<BvTileCode> Grid()
    {
        std::vector<BvTileCode> cells;
        for (int32_t x = 0; x < 20; ++x) {
            for (int32_t y = 0; y < 20; ++y) {
                cells.push_back(Environment().GetCell(x, y));
            }
        }
        return cells;
    }
};

} // namespace

TEST_F(BvLevelBrowserTest, ARandomLevelRetryRacesTheSameLevelAndAFinishedOneANewOne)
{
    Coordinator().Session().gameMode = BvGameModeRandomLevels;
    int32_t sizeChanges = 0;
    constexpr int kRuns = 60;
    for (int i = 0; i < kRuns; ++i) {
        const std::vector<BvTileCode> before = Grid();
        const int32_t size = Environment().BlockSize();
        App().SetAppState(BvAppStateMenus);
        EXPECT_TRUE(Browser().StartSession(false));
        EXPECT_EQ(App().AppState(), BvAppStateRace);
        EXPECT_NE(Grid(), before);
        // Counts a run whose new level has another block size than the level before it.
        sizeChanges += Environment().BlockSize() != size ? 1 : 0;
        EXPECT_EQ(Environment().GridSize(), Environment().BlockSize() == 64 ? 10 : 20);

        const std::vector<BvTileCode> raced = Grid();
        const int32_t racedSize = Environment().BlockSize();
        EXPECT_TRUE(Browser().StartSession(true));
        EXPECT_EQ(Grid(), raced);
        EXPECT_EQ(Environment().BlockSize(), racedSize);
    }
    // One new level in three takes the other size.
    EXPECT_GT(sizeChanges, kRuns / 3 - 10);
    // With 60 runs about 20 changes are expected; 11 to 29 pass.
    EXPECT_LT(sizeChanges, kRuns / 3 + 10);
}

TEST_F(BvLevelBrowserTest, TourPlayRacesTheLevelTheBrowserLoaded)
{
    const std::vector<BvTileCode> level = Grid();
    // Tour play has to ignore the replay flag, so both values are tried on the same level.
    for (const bool replay : {false, true}) {
        App().SetAppState(BvAppStateMenus);
        EXPECT_TRUE(Browser().StartSession(replay));
        EXPECT_EQ(App().AppState(), BvAppStateRace);
        EXPECT_EQ(App().PreviousAppState(), BvAppStateMenus);
        EXPECT_EQ(Grid(), level);
    }
}

TEST_F(BvLevelBrowserTest, TheEditorOpensOnTheCurrentLevelDrawnAnew)
{
    const std::vector<BvTileCode> level = Grid();
    // Cleared first, so that the flag found set below was raised by OpenEditor.
    Environment().SetMapChanged(false);
    BvLevelBrowser::OpenEditor(Coordinator());
    EXPECT_EQ(App().AppState(), BvAppStateLevelEditor);
    EXPECT_TRUE(Environment().MapChanged());
    EXPECT_EQ(Grid(), level);
}
