/*
 * Plays party turns from race to standings and checks ranking, turn order, the marathon, leaving
 * the round and the prompt that names the next player. Turn runs one player's race to an exact
 * time, after which the race updates the party's state and the standings screen shows it. Most
 * tests keep that state in a recording log with three players, shared by the race and both result
 * screens. The last fixture uses the party menu's own state instead. Where a key or button causes
 * a reset, Adopt has to follow before the new race is used.
 */
#include "Gameplay/BvPartyResultsManager.h"

#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Editor/BvLevelEditor.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Network/TestPeers.h"
#include "game/Gameplay/RaceScreenFixture.h"
#include "game/Gameplay/ResultsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using racetest::RaceScreenTest;
using racetest::RecordingLinks;

// Party play on the fixture's level.
class PartyRaceTest : public RaceScreenTest {
protected:
    // Set in the constructor, so that each race a test makes is a party race unless the test
    // changes the mode.
    PartyRaceTest() { world.Coordinator().Session().gameMode = BvGameModeParty; }

    // The current player's race of ms race time, finished as the race screen finishes it.
    void Turn(int64_t ms)
    {
        world.App().SetAppState(BvAppStateRace);
        NewRace();
        world.StartRacing();
        world.Player().SetPosition(8.0f * 64.0f, 8.0f * 64.0f);
        // Race time 0 lies at 5001 on the frame clock. For a turn of 12000 the frames are at 16901
        // and 17001: Right goes down in the first, which gives the run a recording, and the second
        // finishes it.
        FrameAt(5001 + ms - 100, {KeKey::Right});
        FrameAt(5001 + ms);
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_EQ(Race().FinalTime(), ms);
    }

    // The standings as the highscores screen's party button leads to them:
    // the menus show screen 9.
    void ToStandings()
    {
        world.App().SetAppState(BvAppStateMenus);
        ui->MenuManager()->SetCurrentScreen(BvScreenPartyResults);
    }

    // The coordinator's reset made a new race and a new editor: the world takes the race, the test the editor.
    void Adopt()
    {
        world.AdoptResetRace();
        world.Coordinator().SetEditorForTests(nullptr);
    }
};

// A party of three, its state kept by the recording holder; the race, the
// highscores screen and the standings screen all reach it through their links.
class PartyTest : public PartyRaceTest {
protected:
    PartyTest()
    {
        BvMenuManager& menus = *ui->MenuManager();
        // Both screens write into the same log, so a test can follow a turn across them.
        ui->Highscores()->SetLinks(std::make_unique<RecordingLinks>(log, menus));
        menus.ShowPartyResults();
        Standings().SetLinks(std::make_unique<RecordingLinks>(log, menus));
        log.players = {{"Ann", 0}, {"Bob", 0}, {"Cid", 0}};
    }

    BvPartyResultsManager& Standings() { return *ui->MenuManager()->PartyResults(); }
    BvHighscoresManager& Highscores() { return *ui->Highscores(); }
    BvPopup& Popup() { return *ui->Popup(); }

    // The labels of the standings' buttons, as the buttons store them.
    std::vector<std::string> Buttons() const
    {
        std::vector<std::string> labels;
        for (const KeButton* button : ui->MenuManager()->PartyResults()->Menu().List()->GetButtons()) {
            labels.push_back(button->LabelText());
        }
        return labels;
    }
    // The buttons store their labels in capitals, so the expected lines are raised to capitals
    // too.
    std::vector<std::string> Labels(std::initializer_list<BvLine> lines)
    {
        std::vector<std::string> labels;
        for (const BvLine line : lines) {
            labels.push_back(KeText::UpperCase(LineText(line)));
        }
        return labels;
    }

    RecordingLinks::Log log;
};

TEST_F(PartyTest, VersusTurnsRankIntoTheStandingsAndPassTheTurnOn)
{
    Turn(12000);
    EXPECT_EQ(world.App().AppState(), BvAppStateResults);
    EXPECT_EQ(log.current, 1);
    EXPECT_EQ(Buttons(), Labels({BvLine::Menu, BvLine::NextPlayer}));
    // The next player's button is selected beforehand, so Return alone carries the party on.
    EXPECT_EQ(Standings().Menu().List()->Selected(), 1);
    EXPECT_EQ(Standings().Subtitle().Text(), LineText(BvLine::Versus) + " " + LineText(BvLine::Standings));
    const auto row = Standings().Menu().List()->GetButtons();
    ASSERT_EQ(world.Screen().Width(), 640);
    EXPECT_EQ(std::pair(row[0]->Left(), row[0]->Top()), std::pair(15, 569));
    // Two buttons of 300 with a gap of 10 and margins of 15 fill the 640: 15 + 300 + 10 + 300 +
    // 15.
    EXPECT_EQ(std::pair(row[1]->Left(), row[1]->Top()), std::pair(325, 569));
    EXPECT_EQ(row[1]->Width(), 300);
    Turn(9500);
    // This ties with the first turn. The earlier run keeps the better place, so Cid comes after
    // Ann.
    Turn(12000);

    EXPECT_FALSE(log.roundInProgress);
    const std::vector<std::string> names = {"Bob", "Ann", "Cid"};
    for (size_t row = 0; row < names.size(); ++row) {
        EXPECT_EQ(Standings().NameCell(row).Text(), names[row]);
        // Green marks the run just finished, which is Cid's in row 2, and no other row.
        EXPECT_EQ(Standings().RowColour(row) == kGreen, row == 2) << row;
    }
    EXPECT_EQ(Standings().NameCell(3).Text(), "");
    EXPECT_NE(Standings().TimeLine().Text().find("12.000"), std::string::npos);
    EXPECT_EQ(Buttons(), Labels({BvLine::Menu, BvLine::NextRound}));
    EXPECT_EQ(Standings().Subtitle().Text(),
              LineText(BvLine::Versus) + " " + LineText(BvLine::Final) + " " + LineText(BvLine::Standings));
    EXPECT_EQ(Standings().Title().Text(), KeText::UpperCase("1. " + world.Map().GetLevelName()));
    // Every turn also went into the level's own best times under the player's name, at once.
    const std::vector<BvScoreEntry> table = Race().GetScoreTable();
    // The level's table ranks the tie the same way, with Cid last.
    ASSERT_EQ(table.size(), 3U);
    EXPECT_EQ(table[0].GetName(), "Bob");
    EXPECT_EQ(table[2].GetName(), "Cid");
    EXPECT_FALSE(Highscores().NameEntryActive());
}

TEST_F(PartyTest, OnlyFirstPlaceKeepsTheRunAsTheLevelsGhost)
{
    Turn(12000);
    NewRace(false);
    const std::string firstRun = Race().GetRecordingLine();
    ASSERT_FALSE(firstRun.empty());
    // The slower run comes second. Its Right goes down 1000 ms later than in the first run, so the
    // recordings would differ if this one had replaced it.
    Turn(13000);
    NewRace(false);
    EXPECT_EQ(Race().GetRecordingLine(), firstRun);
}

TEST_F(PartyTest, ATurnOutsideFullStandingsTurnsNoRowGreen)
{
    for (int32_t i = 0; i < 10; ++i) {
        // Ten times from 1000 to 1009 ms fill the standings, and 12000 is slower than each of
        // them. Its place in the level's table must not be taken for a row here.
        log.standings.emplace_back("P" + std::to_string(i), std::to_string(1000 + i));
    }
    // First place of the level, but no place in the standings.
    Turn(12000);
    for (size_t row = 0; row < BvResultsManager::kRows; ++row) {
        EXPECT_NE(Standings().RowColour(row), kGreen) << row;
    }
    EXPECT_EQ(Standings().NameCell(9).Text(), "P9");
}

TEST_F(PartyTest, MarathonRacesThreeLevelsThenShowsTheTotal)
{
    world.Coordinator().Session().partyKind = BvPartyMarathon;
    Turn(10000);
    EXPECT_EQ(log.marathonPosition, 1);
    // A level in the middle of a marathon asks for a reset that restarts at once. Ann stays the
    // current player, and nothing enters the standings until her third level is done.
    EXPECT_TRUE(world.Coordinator().ResetRequested());
    EXPECT_TRUE(world.Coordinator().RestartAfterReset());
    EXPECT_TRUE(log.standings.empty());
    EXPECT_EQ(log.current, 0);
    // The reset has merely been requested, and Turn makes the next race itself, so no Adopt is
    // needed between the levels.
    Turn(11000);
    EXPECT_TRUE(world.Coordinator().RestartAfterReset());
    Turn(12500);

    // After the last level there is still a reset, but no restart: it leads to the menus and the
    // standings.
    EXPECT_FALSE(world.Coordinator().RestartAfterReset());
    EXPECT_TRUE(world.Coordinator().ResetRequested());
    EXPECT_EQ(log.screens, std::vector<BvScreenId>{BvScreenPartyResults});
    EXPECT_EQ(world.App().AppState(), BvAppStateMenus);
    EXPECT_EQ(log.current, 1);
    EXPECT_EQ(Standings().NameCell(0).Text(), "Ann");
    EXPECT_EQ(Standings().RowColour(0), kGreen);
    // The total of the three levels is 10000 + 11000 + 12500 = 33500 ms, shown as 33.500.
    EXPECT_EQ(std::atoi(log.standings[0].GetTime().c_str()), 33500);
    EXPECT_NE(Standings().TimeLine().Text().find("33.500"), std::string::npos);
    EXPECT_EQ(Standings().Title().Text(), KeText::UpperCase(LineText(BvLine::Marathon)));
    EXPECT_EQ(Standings().Subtitle().Text(), LineText(BvLine::Standings));
}

TEST_F(PartyTest, LeavingAsksFirstAndARefusalKeepsTheStandings)
{
    Turn(12000);
    ToStandings();
    // Escape and the menu button must both ask. Each time the question is refused with Escape,
    // after which the standings are unchanged and no screen has been opened.
    for (const bool byButton : {false, true}) {
        if (byButton) {
            Standings().Menu().List()->Select(0);
            Press(KeKey::Return);
        } else {
            Press(KeKey::Escape);
        }
        ASSERT_TRUE(Popup().IsActive());
        EXPECT_EQ(Popup().DialogId(), BvPartyResultsManager::kLeaveDialog);
        Press(KeKey::Escape);
        EXPECT_FALSE(Popup().IsActive());
        EXPECT_EQ(Standings().NameCell(0).Text(), "Ann");
        EXPECT_TRUE(log.screens.empty());
    }
    // The confirm button leaves the party: a new round next time, and back to the level browser.
    Press(KeKey::Escape);
    // The question does not open on its confirm button, so Left has to be pressed before Return.
    Press(KeKey::Left);
    MenusFrame({KeKey::Return});
    Adopt();
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(log.roundsOpened, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(log.mouseResets, 1);
    EXPECT_EQ(log.screens, std::vector<BvScreenId>{BvScreenLevelBrowser});
    EXPECT_EQ(world.App().AppState(), BvAppStateMenus);
}

TEST_F(PartyTest, TheNextPlayerAndTheNextRoundButtonsLaunchTheTurn)
{
    Turn(12000);
    ToStandings();
    MenusFrame({KeKey::Return});
    Adopt();
    EXPECT_EQ(log.sessions, std::vector<bool>{false});

    // Index 2 is the last of the three players, so this turn ends the round and the second button
    // becomes the one for the next round.
    log.current = 2;
    Turn(12000);
    ToStandings();
    Press(KeKey::Right);
    MenusFrame({KeKey::Return});
    Adopt();
    // The flag tells the two launches apart: false carries on the round, true begins a new one.
    EXPECT_EQ(log.sessions, (std::vector<bool>{false, true}));
}

TEST_F(PartyTest, TheHighscoresStandingsButtonOpensScreenNine)
{
    Turn(12000);
    // The race has just ended, so Return goes to the highscores screen, where the party button is
    // the active one.
    MenusFrame({KeKey::Return});
    Adopt();
    EXPECT_EQ(log.screens, std::vector<BvScreenId>{BvScreenPartyResults});
    EXPECT_EQ(world.App().AppState(), BvAppStateMenus);
}

TEST_F(PartyTest, ConfirmedExitLeavesTheRoundForItsMenu)
{
    for (const BvPartyMode kind : {BvPartyVersus, BvPartyMarathon}) {
        world.Coordinator().Session().partyKind = kind;
        // Both kinds share one log, so what the first pass recorded is cleared before the second.
        log.screens.clear();
        log.roundsOpened.clear();
        world.App().SetAppState(BvAppStateRace);
        NewRace();
        world.StartRacing();
        FrameAt(6000, {KeKey::Escape});
        // A frame without keys releases Escape, so the dialog then gets Left and Return as presses
        // of their own.
        FrameAt(6100);
        FrameAt(6200, {KeKey::Left});
        FrameAt(6300, {KeKey::Return});
        EXPECT_TRUE(world.Coordinator().ResetRequested());
        EXPECT_EQ(log.roundsOpened, (std::vector<std::pair<bool, bool>>{{false, true}}));
        // A marathon chooses no single level, so it returns to the party menu, while versus goes
        // back to the level browser.
        EXPECT_EQ(log.screens, std::vector<BvScreenId>{kind == BvPartyMarathon ? BvScreenParty : BvScreenLevelBrowser});
    }
}

TEST_F(PartyTest, TheTurnPromptNamesThePlayerUntilTheStart)
{
    log.current = 1;
    testpeer::CapturedOutput output;
    // Capturing begins before the prompt is made, so that anything printed on the way would be
    // caught.
    output.Begin();
    NewRace(false);
    Race().ShowPartyTurn();
    const std::string text = "Bob " + LineText(BvLine::IsUp);
    EXPECT_EQ(output.Take().find(text), std::string::npos) << "the log says what the screen shows";
    EXPECT_EQ(Race().CentreText().Text(), text);
    EXPECT_EQ(Race().CentreText().Style().Size(), 5);
    // Time alone must not start the countdown: the prompt waits for the player, and Return in the
    // next frame starts it.
    FrameAt(3000);
    EXPECT_TRUE(Race().PromptShowing());
    EXPECT_FALSE(Race().CountdownRunning());
    FrameAt(3100, {KeKey::Return});
    EXPECT_FALSE(Race().PromptShowing());
    EXPECT_TRUE(Race().CountdownRunning());
    EXPECT_EQ(Race().CentreText().Style().Size(), 12);
}

// A name as long as a name may be, or a long translation, would run into the
// level's outer cells (its wall) on one line: the prompt takes two, the
// name's the first where it can.
TEST_F(PartyTest, TheTurnPromptFitsInsideTheLevelsWallOnOneLineOrTwo)
{
    struct Case {
        const char* language;
        const char* name;
        // Positions in the text at which a line ends. For the fifteen letters of "Christoffersson"
        // 15 is the end of the name, while the 13 after "Ann" and the 15 after "Maria" fall inside
        // the translated phrase.
        std::vector<int32_t> breaks;
    };
    const Case cases[] = {
        {"English.lang", "Bob", {}},
        {"English.lang", "Christoffersson", {15}},
        {"Dutch.lang", "Ann", {13}},
        {"Dutch.lang", "Maria", {15}},
        {"Dutch.lang", "Christoffersson", {15}},
        {"French.lang", "Al", {9}},
        {"French.lang", "Christoffersson", {15}},
    };
    const int32_t wall = world.Coordinator().Environment()->BlockSize();
    // One block is kept free on each side: on a screen of 640 with blocks of 64 that leaves 512.
    const int32_t width = world.Screen().Width() - 2 * wall;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.name);
        // The language is loaded before the race is made and the prompt shown, and LineText below
        // then answers in the same language.
        world.Coordinator().Translations()->Load(c.language);
        log.players[1].name = c.name;
        log.current = 1;
        testpeer::CapturedOutput output;
        output.Begin();
        NewRace(false);
        Race().ShowPartyTurn();
        // The captured text is taken and dropped, since this test is about the layout.
        output.Take();
        // The shadow must break where the text does, or its second line would not lie behind the
        // text's.
        for (const KeText* text : {&Race().CentreText(), &Race().CentreShadow()}) {
            EXPECT_EQ(text->Text(), std::string(c.name) + " " + LineText(BvLine::IsUp));
            EXPECT_EQ(text->LineBreaks(), c.breaks);
            EXPECT_LE(text->Width(), width);
        }
        EXPECT_EQ(Race().CentreText().Style().Size(), 5);
        // The countdown's digits after it are one line again.
        FrameAt(3100, {KeKey::Return});
        FrameAt(3200);
        EXPECT_EQ(Race().CentreText().LineCount(), 1);
        // The width limit belongs to the prompt. Left in place it could also break what the centre
        // text shows later; 0 means no limit.
        EXPECT_EQ(Race().CentreText().Style().MaxWidth(), 0);
    }
}

TEST_F(PartyTest, TheRacerAndTheGhostWearThePartyPlayersSkin)
{
    // A second character of the level's block size (the table deletes it).
    auto* second = new KeImage(nullptr, 0, 0, nullptr, "Assets/Characters/Default.png");
    PlayerImageTable[64].push_back(second);
    // The skin is the index of the image just added, taken from the size, so it holds however many
    // characters the table already had.
    log.players[1].skin = static_cast<int32_t>(PlayerImageTable[64].size()) - 1;
    log.current = 1;
    Race().DrawPlayer();
    EXPECT_EQ(Race().PlayerImage(), second);
    // Outside party play the player's skin no longer counts, and a new race draws the table's
    // first character.
    world.Coordinator().Session().gameMode = BvGameModeNormal;
    NewRace();
    Race().DrawPlayer();
    EXPECT_EQ(Race().PlayerImage(), PlayerImageTable[64][0]);
}

// Written to build/ResultsFrames/ to look at: BvScreenPartyResults as the menu manager runs it.
TEST_F(PartyTest, WritesTheStandingsFrame)
{
    Turn(12000);
    Turn(9500);
    // The third turn completes the round, so the picture shows the final standings, with a tie in
    // them.
    Turn(12000);
    ToStandings();
    MenusFrame();
    const std::string path = std::string(BLINKVALE_DATA_DIR) + "/../ResultsFrames/PartyStandings.png";
    rendertest::WritePng(world.Screen(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// The race and the standings on the party menu's own state, as the game holds it.
class PartyMenuStateTest : public PartyRaceTest {
protected:
    PartyMenuStateTest()
    {
        // The last argument is the player's position, so Ann races first and Bob second.
        Party().SetOrAddPlayer("Ann", 0, 0);
        Party().SetOrAddPlayer("Bob", 0, 1);
        Party().SetRoundInProgress(true);
    }

    BvPartyMenu& Party() { return ui->MenuManager()->PartyMenu(); }
};

TEST_F(PartyMenuStateTest, ATurnRanksIntoThePartysStandingsAndPassesTheTurn)
{
    Turn(12000);
    ASSERT_EQ(Party().RoundResults().size(), 1U);
    EXPECT_EQ(Party().RoundResults()[0].GetName(), "Ann");
    EXPECT_EQ(Party().CurrentPlayer(), 1U);
    EXPECT_EQ(ui->MenuManager()->PartyResults()->NameCell(0).Text(), "Ann");
    EXPECT_EQ(Race().GetScoreTable()[0].GetName(), "Ann");

    // It is Bob's turn when the kind changes. His first marathon level adds 9000 to the running
    // total and moves the position to 1, but he stays the current player because his levels are
    // not finished.
    world.Coordinator().Session().partyKind = BvPartyMarathon;
    Turn(9000);
    EXPECT_EQ(Party().MarathonPosition(), 1);
    EXPECT_EQ(Party().AccumulatedTime(), 9000);
    EXPECT_EQ(Party().CurrentPlayer(), 1U);
}

TEST_F(PartyMenuStateTest, TheNextPlayersButtonStartsTheTurnThroughTheLevelBrowser)
{
    Turn(12000);
    ToStandings();
    BvPartyResultsManager& standings = *ui->MenuManager()->PartyResults();
    ASSERT_EQ(standings.Menu().List()->Selected(), 1);
    MenusFrame({KeKey::Return});
    Adopt();
    EXPECT_EQ(world.App().AppState(), BvAppStateRace);
    EXPECT_TRUE(Party().RoundInProgress());
    // The turn was passed on when Ann finished, so launching Bob's race must not move it again.
    EXPECT_EQ(Party().CurrentPlayer(), 1U);
    EXPECT_EQ(Race().FinalTime(), 0);
}

} // namespace
