/*
 * Checks the text and colours of the results table on the race screen built by the shared fixture.
 * Tests set the app state first, because FillTable behaves differently after a race and in the
 * menus, then fill the table and read its cells, row colours and time line. The title test changes
 * the session's game mode and party kind instead and calls UpdateTitle. The expected words come
 * from LineText, so the tests do not depend on their wording.
 */
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "game/Gameplay/RaceScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using racetest::RaceScreenTest;

constexpr uint32_t kGold = 0xFFD700;
constexpr uint32_t kSilver = 0xAAAAAA;
constexpr uint32_t kBronze = 0xA67D3D;

class ResultsTableTest : public RaceScreenTest {
protected:
    BvResultsManager& Table() { return *ui->Highscores(); }
    // The three time texts differ on purpose: six decimals, none, and a fraction that would change
    // the result if it were read.
    static std::vector<BvScoreEntry> ThreeEntries()
    {
        return {BvScoreEntry("Ann", "12345.000000"), BvScoreEntry("Bob", "61000"), BvScoreEntry("Cy", "70000.9")};
    }
};

TEST_F(ResultsTableTest, AnEmptyTableShowsOnlyTheNumbersInMedalColours)
{
    world.App().SetAppState(BvAppStateResults);
    // Place 1 is given, yet row 0 stays gold: a place without an entry behind it is not marked.
    Table().FillTable({}, 1, 0);
    const uint32_t expected[] = {kGold, kSilver, kBronze, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    for (size_t row = 0; row < BvResultsManager::kRows; ++row) {
        EXPECT_EQ(Table().PlaceCell(row).Text(), std::to_string(row + 1));
        EXPECT_EQ(Table().NameCell(row).Text(), "");
        EXPECT_EQ(Table().TimeCell(row).Text(), "");
        EXPECT_EQ(Table().RowColour(row), expected[row]) << row;
    }
}

TEST_F(ResultsTableTest, OnlyAGivenPlaceFilledAfterARaceTurnsGreen)
{
    struct Case {
        BvAppState state;
        int32_t place;
        // Counted from 0 while place counts from 1; -1 means that no row is green.
        int32_t greenRow;
    };
    const Case cases[] = {
        {BvAppStateResults, 1, 0},   {BvAppStateResults, 3, 2}, {BvAppStateResults, 0, -1},
        {BvAppStateResults, -1, -1}, {BvAppStateMenus, 2, -1},
    };
    const uint32_t medals[] = {kGold, kSilver, kBronze};
    // The same table is refilled for each case, so a green row left from the case before would
    // fail here. The menus case must stay last: the check after the loop shows that it also clears
    // the time line of the earlier fills.
    for (const Case& c : cases) {
        world.App().SetAppState(c.state);
        Table().FillTable(ThreeEntries(), c.place, 9000);
        for (size_t row = 0; row < 3; ++row) {
            const bool green = static_cast<int32_t>(row) == c.greenRow;
            EXPECT_EQ(Table().RowColour(row), green ? kGreen : medals[row]) << c.state << " " << c.place;
        }
    }
    // A table filled in the menus has no time line, even with a time.
    EXPECT_EQ(Table().TimeLine().Text(), "");
}

TEST_F(ResultsTableTest, TimesShowTheWholeMillisecondsAndTheTimeLineKeepsSeconds)
{
    world.App().SetAppState(BvAppStateResults);
    Table().FillTable(ThreeEntries(), -1, 61000);
    EXPECT_EQ(Table().NameCell(0).Text(), "Ann");
    EXPECT_EQ(Table().TimeCell(0).Text(), "12.345 " + LineText(BvLine::Seconds));
    // From a minute on, the time is in minutes with six significant digits: 61000 / 60000 gives
    // 1.01667. For the third entry, 70000 / 60000 gives 1.16667, where 70000.9 would have given
    // 1.16668.
    EXPECT_EQ(Table().TimeCell(1).Text(), "1.01667 " + LineText(BvLine::Minutes));
    // The fraction of a stored time is not read.
    EXPECT_EQ(Table().TimeCell(2).Text(), "1.16667 " + LineText(BvLine::Minutes));
    EXPECT_EQ(Table().TimeLine().Text(),
              KeText::UpperCase(LineText(BvLine::YourTime) + " 61.000 " + LineText(BvLine::Seconds)));
}

TEST_F(ResultsTableTest, MoreThanTenEntriesShowTheFirstTen)
{
    world.App().SetAppState(BvAppStateResults);
    std::vector<BvScoreEntry> table;
    for (int32_t i = 0; i < 12; ++i) {
        table.emplace_back("P" + std::to_string(i), std::to_string(1000 * (i + 1)));
    }
    // Place 12 has an entry in the list but no row on the screen, so no row may turn green.
    Table().FillTable(table, 12, 5000);
    EXPECT_EQ(Table().NameCell(9).Text(), "P9");
    for (size_t row = 0; row < BvResultsManager::kRows; ++row) {
        EXPECT_NE(Table().RowColour(row), kGreen);
    }
}

TEST_F(ResultsTableTest, TheTitleNamesTheLevelByItsNumberOrTheMarathon)
{
    Table().UpdateTitle();
    EXPECT_EQ(Table().Title().Text(), KeText::UpperCase("1. " + world.Map().GetLevelName()));
    world.Coordinator().Session().gameMode = BvGameModeParty;
    world.Coordinator().Session().partyKind = BvPartyMarathon;
    Table().UpdateTitle();
    EXPECT_EQ(Table().Title().Text(), KeText::UpperCase(LineText(BvLine::Marathon)));
    // Party mode alone does not change the title; the marathon kind is needed too.
    world.Coordinator().Session().partyKind = BvPartyVersus;
    Table().UpdateTitle();
    EXPECT_EQ(Table().Title().Text(), KeText::UpperCase("1. " + world.Map().GetLevelName()));
    world.Coordinator().Session().gameMode = BvGameModeNormal;
}

} // namespace
