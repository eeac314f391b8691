/*
 * Checks the party's state directly, without pressing keys: its players, whose turn it is, the
 * round's results and the levels drawn for a Marathon. A test sets the session's party kind and
 * adds players, then calls BuildRandomLevels, which starts a round or carries on with the one in
 * progress and draws levels when a Marathon needs them. NextPlayer passes the turn on and ends the
 * round after the last player. Draws go through the shared environment, so tests also check that
 * it shows the same level afterwards.
 */
#include "Menus/BvPartyMenu.h"
#include "App/KeRandom.h"
#include "Core/BvPartyMode.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "LevelBrowserFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using browsertest::TourSpec;

class PartyStateTest : public browsertest::LevelBrowserFixture {
protected:
    // A fixed seed makes each test's draws the same on every run, so a failure can be repeated.
    PartyStateTest() { KeSeedRandom(7); }

    // Only levels with a Start and a Finish are drawn.
    void WriteTours(const std::vector<TourSpec>& tours)
    {
        // This method hides the base one of the same name, so the call has to be qualified;
        // without that it would call itself without end.
        LevelBrowserFixture::WriteTours(browsertest::Raceable(tours));
    }
    BvPartyMenu& Party() { return Menus().PartyMenu(); }

    void AddPlayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            // An index equal to the player count appends. The count is read again for each name,
            // so the names land at 0, 1, 2 and so on; a smaller index would overwrite an entry.
            Party().SetOrAddPlayer(name, 0, Party().PlayerCount());
        }
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Party() is not const, so this const method reaches the party through the container.
        for (const BvPartyPlayer& player : m_container->MenuManager()->PartyMenu().Players()) {
            names.push_back(player.name);
        }
        return names;
    }

    void StartMarathon(bool replay = false, bool newRound = false)
    {
        // The kind has to be set first, since a Versus round draws no levels. Tests that expect
        // the draw to fail call BuildRandomLevels themselves, because this helper asserts success.
        Coordinator().Session().partyKind = BvPartyMarathon;
        ASSERT_TRUE(Party().BuildRandomLevels(replay, newRound));
    }

    // The block size of every drawn level, read from its tour.
    std::vector<int32_t> DrawnSizes() const
    {
        std::vector<int32_t> sizes;
        for (const int32_t tour : m_container->MenuManager()->PartyMenu().MarathonTours()) {
            // The tour number serves as an index into m_tours, so it is right only while the tours
            // keep the order in which they were written.
            sizes.push_back(m_tours[static_cast<size_t>(tour)].blockSize);
        }
        return sizes;
    }
};

TEST_F(PartyStateTest, RemovingAPlayerMovesTheLaterOnesUpAndTellsOnlyOfTheLast)
{
    struct Case {
        int32_t removed;
        bool last;
        std::vector<std::string> after;
    };
    // Removing index 1 moves Cid from 2 to 1 and returns false; removing index 2 takes the last
    // player and returns true. Indices 3 and -1 are out of range: nothing is removed and the
    // answer is false.
    const Case cases[] = {{1, false, {"Ann", "Cid"}},
                          {2, true, {"Ann", "Bob"}},
                          {3, false, {"Ann", "Bob", "Cid"}},
                          {-1, false, {"Ann", "Bob", "Cid"}}};
    for (const Case& c : cases) {
        Party().Reset();
        AddPlayers({"Ann", "Bob", "Cid"});
        EXPECT_EQ(Party().RemovePlayer(c.removed), c.last) << c.removed;
        EXPECT_EQ(Names(), c.after) << c.removed;
    }
    // The last case removed nobody, so Bob is still at index 1 and is replaced, name and skin,
    // while the count stays three.
    Party().SetOrAddPlayer("Bea", 3, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bea", "Cid"}));
    EXPECT_EQ(Party().Players()[1].skin, 3);
}

TEST_F(PartyStateTest, AVersusRoundRunsTurnByTurnAndEndsAfterTheLastPlayer)
{
    Coordinator().Session().partyKind = BvPartyVersus;
    AddPlayers({"Ann", "Bob", "Cid"});
    // A leftover result from before the round, there to show that starting a round clears the
    // list.
    Party().SetRoundResults({{"old", "5.0"}});
    ASSERT_TRUE(Party().BuildRandomLevels(false, false));
    EXPECT_TRUE(Party().RoundInProgress());
    EXPECT_TRUE(Party().RoundResults().empty());
    EXPECT_EQ(Party().CurrentPlayer(), 0u);

    // A turn during the round changes nothing.
    Party().SetRoundResults({{"Ann", "9500.0"}});
    Party().NextPlayer();
    ASSERT_TRUE(Party().BuildRandomLevels(false, false));
    EXPECT_EQ(Party().CurrentPlayer(), 1u);
    EXPECT_EQ(Party().RoundResults().size(), 1u);

    Party().NextPlayer();
    EXPECT_EQ(Party().CurrentPlayer(), 2u);
    EXPECT_TRUE(Party().RoundInProgress());
    // The turn was 2, the last of three players, so moving on ends the round and drops its
    // results.
    Party().NextPlayer();
    EXPECT_FALSE(Party().RoundInProgress());
    EXPECT_TRUE(Party().RoundResults().empty());

    // Leaving in the middle of a round starts the next one from the first player.
    ASSERT_TRUE(Party().BuildRandomLevels(false, false));
    Party().NextPlayer();
    Party().SetRoundResults({{"Ann", "9500.0"}});
    // The second argument asks for a new round. With false, as in the call during the round above,
    // the turn would stay at 1 and Ann's result would be kept.
    ASSERT_TRUE(Party().BuildRandomLevels(false, true));
    EXPECT_EQ(Party().CurrentPlayer(), 0u);
    EXPECT_TRUE(Party().RoundResults().empty());
}

TEST_F(PartyStateTest, PlayersRemovedDuringARoundStartANewRoundAtTheNextTurn)
{
    Coordinator().Session().partyKind = BvPartyVersus;
    AddPlayers({"Ann", "Bob", "Cid"});
    ASSERT_TRUE(Party().BuildRandomLevels(false, false));
    Party().NextPlayer();
    Party().NextPlayer();
    Party().SetRoundResults({{"Ann", "9500.0"}, {"Bob", "9900.0"}});
    // Back in the player list, two players go: the turn would fall past the list.
    Party().RemovePlayer(2);
    // The turn is still 2 while only Ann is left, so it points past the list and the next build
    // has to start over. The higher index goes first, because removing 1 first would move Cid down
    // to it.
    Party().RemovePlayer(1);
    ASSERT_TRUE(Party().BuildRandomLevels(false, false));
    EXPECT_EQ(Party().CurrentPlayer(), 0u);
    EXPECT_TRUE(Party().RoundResults().empty());
    EXPECT_TRUE(Party().RoundInProgress());
}

TEST_F(PartyStateTest, ResetForgetsThePlayersAndTheMarathonButKeepsTheRound)
{
    WriteTours({{.name = "Small", .levels = 4}});
    AddPlayers({"Ann", "Bob"});
    StartMarathon();
    // Moves the turn to 1, a value that differs from a fresh party's, so the checks after Reset
    // can tell a kept turn from a cleared one.
    Party().NextPlayer();
    Party().SetMarathonPosition(2);
    Party().SetAccumulatedTime(1234);
    Party().SetRoundResults({{"Ann", "9500.0"}});
    Party().Reset();
    EXPECT_TRUE(Party().Players().empty());
    EXPECT_TRUE(Party().MarathonLevels().empty());
    EXPECT_TRUE(Party().MarathonTours().empty());
    EXPECT_EQ(Party().MarathonPosition(), 0);
    EXPECT_EQ(Party().AccumulatedTime(), 0);
    EXPECT_EQ(Party().CurrentPlayer(), 1u);
    EXPECT_TRUE(Party().RoundInProgress());
    EXPECT_EQ(Party().RoundResults().size(), 1u);
}

TEST_F(PartyStateTest, AMarathonDrawsThreeDistinctLevelNumbersOfTheAllowedSizeAcrossTours)
{
    WriteTours({{.name = "Small", .levels = 2},
                {.name = "Large", .levels = 5, .blockSize = 32},
                {.name = "Other", .levels = 4}});
    AddPlayers({"Ann", "Bob"});
    // Small and Other both hold numbers 0 and 1, so a draw could meet the same number in two
    // tours. It is the number that must differ, not just the pair of tour and number; twenty
    // rounds give a repeat many chances to show.
    for (int round = 0; round < 20; ++round) {
        StartMarathon(false, true);
        const std::vector<int32_t> levels = Party().MarathonLevels();
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_EQ(std::set<int32_t>(levels.begin(), levels.end()).size(), 3u);
        EXPECT_EQ(DrawnSizes(), (std::vector<int32_t>{64, 64, 64}));
    }
    // The environment still shows the level it showed before the draws.
    EXPECT_EQ(Environment().CurrentTour(), 0);
    EXPECT_EQ(Environment().CurrentLevel(), 0);
    EXPECT_EQ(Environment().BlockSize(), 64);
    EXPECT_EQ(Environment().GetLevelName(), "Level 1");
}

TEST_F(PartyStateTest, LaterPlayersAndAReplayRaceTheListTheFirstPlayerDrew)
{
    WriteTours({{.name = "Small", .levels = 12}});
    AddPlayers({"Ann", "Bob"});
    StartMarathon();
    const std::vector<int32_t> drawn = Party().MarathonLevels();
    // The state Ann leaves behind after three levels: position 3 and a total time. Bob's start
    // must set both back to 0 and keep the list.
    Party().SetMarathonPosition(3);
    Party().SetAccumulatedTime(30000);
    Party().NextPlayer();
    StartMarathon();
    EXPECT_EQ(Party().MarathonLevels(), drawn);
    EXPECT_EQ(Party().MarathonPosition(), 0);
    EXPECT_EQ(Party().AccumulatedTime(), 0);
    Party().NextPlayer();
    EXPECT_FALSE(Party().RoundInProgress());
    StartMarathon(true);
    EXPECT_EQ(Party().MarathonLevels(), drawn);
    EXPECT_EQ(Party().CurrentPlayer(), 0u);
    // A new round draws anew, and the sequence is not reseeded in between.
    bool differs = false;
    // Twelve levels give 12 x 11 x 10 = 1320 ordered lists, so one new draw could repeat the old
    // list by chance. Up to five are tried, and the first that differs is enough.
    for (int round = 0; round < 5 && !differs; ++round) {
        StartMarathon(false, true);
        differs = Party().MarathonLevels() != drawn;
    }
    EXPECT_TRUE(differs);
}

TEST_F(PartyStateTest, AMarathonDrawsOnlyLevelsWithAStartAndAFinish)
{
    const std::vector<rendertest::Cell> startOnly = {{1, 8, BvTile::Start}, {1, 9, 1}};
    // Column and row 15 lie beyond a 10 x 10 grid, so this Finish does not count although the
    // level's data has one.
    const std::vector<rendertest::Cell> finishOutsideTheGrid = {{1, 8, BvTile::Start}, {15, 15, BvTile::Finish}};
    WriteTours({{.name = "Drafts", .levels = 6, .cells = {{3, 3, 1}}},
                {.name = "Unfinished", .levels = 6, .cells = startOnly},
                {.name = "Outside", .levels = 6, .cells = finishOutsideTheGrid},
                {.name = "Empty", .levels = 0},
                {.name = "Real", .levels = 3}});
    AddPlayers({"Ann"});
    for (int round = 0; round < 10; ++round) {
        StartMarathon(false, true);
        // Real is the fifth tour, index 4, and the only one that can be raced. It has exactly
        // three levels, so each draw holds 0, 1 and 2 in some order, hence the comparison as sets.
        EXPECT_EQ(Party().MarathonTours(), (std::vector<int32_t>{4, 4, 4}));
        const std::vector<int32_t> levels = Party().MarathonLevels();
        EXPECT_EQ(std::set<int32_t>(levels.begin(), levels.end()), (std::set<int32_t>{0, 1, 2}));
    }
    // Two raceable levels are too few: the draw fails as for too few of the allowed sizes.
    WriteTours({{.name = "Drafts", .levels = 6, .cells = {{3, 3, 1}}}, {.name = "Real", .levels = 2}});
    AddPlayers({"Ann"});
    Coordinator().Session().partyKind = BvPartyMarathon;
    EXPECT_FALSE(Party().BuildRandomLevels(false, true));
}

TEST_F(PartyStateTest, TooFewLevelsOfTheAllowedSizeFailTheDrawAndKeepTheSlotsDrawn)
{
    // Three level numbers exist, but 2 only in the 20 x 20 tour; an empty tour only fails attempts.
    WriteTours({{.name = "Empty", .levels = 0},
                {.name = "Small", .levels = 2},
                {.name = "Large", .levels = 3, .blockSize = 32}});
    AddPlayers({"Ann"});
    Coordinator().Session().partyKind = BvPartyMarathon;
    // Tour 1 and level 1 are not where the environment starts, so finding them again after the
    // failed draw shows that it was put back and not merely reset to the first level.
    Environment().SelectTour(1);
    Environment().LoadLevel(1, false);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Party().BuildRandomLevels(false, false));
    const std::string log = testing::internal::GetCapturedStdout();
    // Numbers 0 and 1 were found before the attempts ran out. They stay in the list although the
    // draw failed and no round began, so a filled list alone does not mean a round is running.
    EXPECT_EQ(Party().MarathonLevels().size(), 2u);
    EXPECT_NE(log.find("Random Level added: "), std::string::npos);
    EXPECT_FALSE(Party().RoundInProgress());
    EXPECT_EQ(Environment().CurrentTour(), 1);
    EXPECT_EQ(Environment().GetLevelName(), "Level 2");
    EXPECT_EQ(Environment().BlockSize(), 64);
}

TEST_F(PartyStateTest, WithoutAnyTourEveryAttemptFailsQuietly)
{
    WriteTours({{.name = "Only", .levels = 1}});
    // One tour is written and then deleted to reach an environment with no tours. The draw must
    // still come to an end, with an empty list and a false result.
    Environment().DeleteTour(0);
    ASSERT_EQ(Environment().TourCount(), 0);
    AddPlayers({"Ann"});
    Coordinator().Session().partyKind = BvPartyMarathon;
    EXPECT_FALSE(Party().BuildRandomLevels(false, false));
    EXPECT_TRUE(Party().MarathonLevels().empty());
}

} // namespace
