/*
 * Exercises the level store at two depths: grid operations on a store built in memory, and level
 * files, tour lists, properties, renames and deletions in a user folder. The file tests lay out
 * maps and tour.dat first, then obtain a store through the fixture and select a level by its index
 * in the tour. After acting, they compare the store's own answers with what is on disk, so a
 * change to either side alone shows up. Header lines in a level or tour file start with a
 * one-letter key, and grid lines hold comma-separated cell codes.
 */
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "MapStoreTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>

namespace fs = std::filesystem;
using maptest::Keyed;
using maptest::MapStoreTest;
using maptest::PlainGrid;
using maptest::RecordingStore;

namespace {
using BvCoreEnvironmentManagerTest = MapStoreTest;
using BvCoreEnvironmentManagerDeathTest = MapStoreTest;
} // namespace

TEST(BvCoreEnvironmentManagerGrid, PassabilityFollowsCodesBoundsAndTheGatesFlag)
{
    BvCoreEnvironmentManager store;
    // The codes sit on the edges of the rule: 149 is blocked even with the gates flag on and
    // strict off, while 150 and 1000 are passable under strict. Code 247 opens only when the gates
    // flag is on and strict is off.
    store.SetCell(1, 0, 149);
    store.SetCell(2, 0, 150);
    store.SetCell(3, 0, 247);
    store.SetCell(4, 0, 1000);
    struct Case {
        int32_t x, y;
        bool strict, gates, passable;
    };
    const Case cases[] = {
        {0, 0, true, false, true},    {1, 0, false, true, false},   {2, 0, true, false, true},
        {3, 0, true, true, false},    {3, 0, false, false, false},  {3, 0, false, true, true},
        {4, 0, true, false, true},    {-1, 0, false, false, false}, {10, 0, false, false, false},
        {10, 3, false, false, false}, {0, 10, false, false, false},
    };
    for (const Case& c : cases) {
        // The gates flag is state kept by the store, whereas strict is passed per call, so the
        // flag has to be set again before each query.
        store.SetGatesFlag(c.gates);
        EXPECT_EQ(store.IsPassable(c.x, c.y, c.strict), c.passable) << c.x << "," << c.y << " strict " << c.strict;
    }
    // Nothing about cell (10, 3) changes here except the bounds: x = 10 is outside a grid of 10,
    // but inside the grid of 20 that block size 32 gives.
    store.SetBlockSize(32);
    EXPECT_TRUE(store.IsPassable(10, 3, false));
}

TEST(BvCoreEnvironmentManagerGrid, BlockSizeSetsTheGridSizeAndKeepsTheCells)
{
    BvCoreEnvironmentManager store;
    store.SetCell(15, 15, 3);
    // Sizes 32 and 64 follow 640 / size, giving 20 and 10. Size 16 would give 40 by that sum but
    // must give 20, which is as far as the cell storage reaches.
    const std::pair<int32_t, int32_t> sizes[] = {{32, 20}, {64, 10}, {16, 20}};
    for (const auto& [blockSize, gridSize] : sizes) {
        store.SetBlockSize(blockSize);
        EXPECT_EQ(store.GridSize(), gridSize) << blockSize;
    }
    // The loop ended on 16, so the size is set to 64 first to give the toggle a known start: 64 to
    // 32 and back to 64.
    store.SetBlockSize(64);
    store.ToggleBlockSize();
    EXPECT_EQ(store.BlockSize(), 32);
    EXPECT_EQ(store.GridSize(), 20);
    store.ToggleBlockSize();
    EXPECT_EQ(store.BlockSize(), 64);
    // Cell (15, 15) lies outside the level at grid size 10 but inside the storage, so shrinking
    // the grid must hide it without erasing it.
    EXPECT_EQ(store.GetCell(15, 15), 3);
}

TEST(BvCoreEnvironmentManagerGrid, AreaOperationsKeepToTheLevelAndClearGridToTheStorage)
{
    BvCoreEnvironmentManager store;
    EXPECT_TRUE(store.EnemySpawnPositions().empty());
    store.SetCell(3, 1, 252);
    store.SetCell(2, 5, 252);
    store.SetCell(12, 12, 252);
    // Positions are cell indices times the block size of 64, so (2, 5) becomes (128, 320). They
    // come out by rising x, not in the order the cells were set, and (12, 12) is left out because
    // the level is only 10 wide.
    const std::vector<std::pair<float, float>> enemies = {{128.0f, 320.0f}, {192.0f, 64.0f}};
    EXPECT_EQ(store.EnemySpawnPositions(), enemies);

    // Two gates, one on each side of the level's edge: only the one at x = 0 is opened, and the
    // one at x = 11 keeps its code.
    store.SetCell(0, 0, 247);
    store.SetCell(11, 0, 247);
    store.OpenRedGates();
    EXPECT_EQ(store.GetCell(0, 0), 0);
    EXPECT_EQ(store.GetCell(11, 0), 247);

    // Clearing reaches the whole storage, including (12, 12). Filling and comparing stop at the
    // level's edge, so the 9 at (15, 2) neither spoils the comparison nor gets overwritten.
    store.ClearGrid();
    EXPECT_EQ(store.GetCell(12, 12), 0);
    store.SetCell(15, 2, 9);
    EXPECT_TRUE(store.AllCellsEqual(0));
    store.FillGrid(4);
    EXPECT_TRUE(store.AllCellsEqual(4));
    EXPECT_EQ(store.GetCell(15, 2), 9);

    // Start cells are removed from the whole storage, since (19, 19) is far outside a grid of 10.
    store.SetCell(19, 19, 255);
    store.SetCell(1, 1, 255);
    store.ClearStartCells();
    EXPECT_EQ(store.GetCell(19, 19), 0);
    EXPECT_EQ(store.GetCell(1, 1), 0);
}

TEST(BvCoreEnvironmentManagerGridDeathTest, CellsOutsideTheStorageAreAnInternalError)
{
    BvCoreEnvironmentManager store;
    // Storage indices run from 0 to 19, so 20 is the first bad one above and -1 the first below.
    // Each call dies in a child process, and its error output must contain the given word.
    EXPECT_DEATH(store.SetCell(20, 0, 1), "Inside");
    EXPECT_DEATH(store.GetCell(0, -1), "Inside");
}

TEST_F(BvCoreEnvironmentManagerTest, APlainLevelFileReadsLikeAScrambledOne)
{
    // The triples are x, y and code. Code 255 at (4, 7) is the start cell, which is where the
    // expected StartX of 4 and StartY of 7 come from.
    const std::string text =
        "i32\nnPlain Level\nu55\nl1\ne0\nt77\no1\n" + PlainGrid({{4, 7, 255}, {2, 3, 5}, {19, 19, 250}});
    WriteUser("Maps/T/Plain.map", text);
    WriteScrambled("Maps/T/Scrambled.map", maptest::Lines(text));
    // The tour's id, 77, equals the t line in both levels, so they count as belonging to this
    // tour.
    WriteUser("Maps/T/tour.dat", FormatDataLines({"nT", "u77", "Plain.map,Scrambled.map"}, false));
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    for (const int32_t index : {0, 1}) {
        store.ReadLevelFile(index, false);
        EXPECT_EQ(store.BlockSize(), 32);
        EXPECT_EQ(store.GridSize(), 20);
        EXPECT_EQ(store.GetLevelName(), "Plain Level");
        EXPECT_EQ(store.LevelId(), "55");
        EXPECT_TRUE(store.IsLocked());
        EXPECT_FALSE(store.IsEditable());
        EXPECT_EQ(store.GetCell(2, 3), 5);
        EXPECT_EQ(store.GetCell(19, 19), 250);
        EXPECT_EQ(store.StartX(), 4.0f);
        EXPECT_EQ(store.StartY(), 7.0f);
    }
    // Each of the two reads must place the player once and prepare the entities once, whichever
    // form the file had.
    const std::vector<std::pair<int32_t, int32_t>> placements = {{4, 7}, {4, 7}};
    EXPECT_EQ(store.playerPlacements, placements);
    EXPECT_EQ(store.entityPreparations, 2);
}

TEST_F(BvCoreEnvironmentManagerTest, ALevelRoundTripsThroughItsScrambledFile)
{
    MakeTour("T", "T", {"First.map"});
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(0, false);
    const std::string oldId = store.LevelId();
    store.SetBlockSize(32);
    // The name is exactly 20 characters long. It is saved in full, but reading it back keeps only
    // the first 15, "A Name Of Twent".
    store.AssignLevelName("A Name Of Twenty Chr");
    store.SetCell(15, 15, 149);
    store.SetCell(3, 4, 255);
    store.SetCell(0, 19, 252);
    store.SaveMap(false);
    // Saving gives the level a new id, so code that remembers an id across a save would hold an
    // old one.
    const std::string newId = store.LevelId();
    EXPECT_NE(newId, oldId);
    EXPECT_TRUE(std::regex_match(newId, std::regex("[0-9]{2,10}")));
    const std::string file = ReadUser("Maps/T/First.map");
    // The name must not be findable in the raw bytes, which shows the file was written scrambled;
    // ReadDataLines then recovers the plain lines.
    EXPECT_EQ(file.find("Twenty"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::vector<std::string> lines = ReadDataLines(file);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(Keyed(lines, 'n'), "A Name Of Twenty Chr");
    EXPECT_EQ(Keyed(lines, 't'), "77");

    // The grid is emptied so that the cells checked below can only have come from the file.
    store.ClearGrid();
    store.ReadLevelFile(0, false);
    EXPECT_EQ(store.BlockSize(), 32);
    EXPECT_EQ(store.GetLevelName(), "A Name Of Twent");
    EXPECT_EQ(store.LevelId(), newId);
    EXPECT_EQ(store.LevelTourId(), "77");
    EXPECT_EQ(store.GetCell(15, 15), 149);
    EXPECT_EQ(store.GetCell(0, 19), 252);
    EXPECT_EQ(store.playerPlacements.back(), std::make_pair(3, 4));
}

TEST_F(BvCoreEnvironmentManagerTest, AMissingOrBareLevelIsEmptyWithTheBackupName)
{
    MakeTour("T", "T", {"Bare.map"});
    WriteUser("Maps/T/tour.dat", FormatDataLines({"nT", "u77", "Bare.map,Missing.map"}, false));
    // The file has a block size that is not accepted, a name key with no name, and one grid line.
    // A grid line holds one x with y running along it, so the second 5 is cell (0, 1).
    WriteUser("Maps/T/Bare.map", "i16\nn\n5,5,\n");
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    // Starting from 32 shows that the 64 found afterwards is set by the read: it is neither the
    // file's 16 nor a leftover.
    store.SetBlockSize(32);
    store.ReadLevelFile(0, false);
    EXPECT_EQ(store.BlockSize(), 64);
    EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
    EXPECT_EQ(store.GetCell(0, 1), 5);
    // A missing file must also wipe the cells left by the previous level, and reading it must not
    // create it.
    store.ReadLevelFile(1, false);
    EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
    EXPECT_TRUE(store.AllCellsEqual(0));
    EXPECT_FALSE(UserExists("Maps/T/Missing.map"));
}

TEST_F(BvCoreEnvironmentManagerTest, ReadingPastTheTourSavesTheEmptyLevelAsANewOne)
{
    MakeTour("T", "T", {"First.map"});
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    // The tour has one level, so both 7 and -1 are out of range. Each read appends a level and
    // makes it current: the first becomes NewLevel.map at index 1, the second NewLevel_2.map at
    // index 2.
    for (const int32_t index : {7, -1}) {
        store.ReadLevelFile(index, false);
        const std::vector<std::string> levels = store.CurrentTourLevels();
        EXPECT_EQ(store.CurrentLevel(), static_cast<int32_t>(levels.size()) - 1) << index;
        EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
        EXPECT_TRUE(UserExists("Maps/T/" + levels.back()));
    }
    const std::vector<std::string> expected = {"First.map", "NewLevel.map", "NewLevel_2.map"};
    EXPECT_EQ(Loaded().CurrentTourLevels(), expected);
    EXPECT_EQ(Keyed(UserLines("Maps/T/NewLevel_2.map"), 't'), "77");
}

TEST_F(BvCoreEnvironmentManagerTest, AForeignLevelInAClosedTourIsReportedAndStillRead)
{
    MakeTour("T", "T", {}, false);
    // The a0 line marks the tour as closed, and its id 77 differs from the level's t99. Both are
    // needed for the report.
    WriteUser("Maps/T/tour.dat", FormatDataLines({"nT", "a0", "u77", "Other.map"}, false));
    WriteUser("Maps/T/Other.map", "nFrom Elsewhere\nt99\n1,\n");
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    // Capture begins right before the read, so the text must be exactly the one line that the read
    // prints.
    testing::internal::CaptureStdout();
    store.ReadLevelFile(0, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown Level added to tour: Maps/T/Other.map\n");
    EXPECT_EQ(store.GetLevelName(), "From Elsewhere");
    EXPECT_EQ(store.GetCell(0, 0), 1);
}

TEST_F(BvCoreEnvironmentManagerTest, ADownloadedLevelIsReloadedAndSavedFromItsOwnFile)
{
    MakeTour("T", "T", {"Local.map"});
    WriteToursDat({"T"});
    // A byte copy of the tour's own level is kept, to prove later that saving the downloaded level
    // did not touch it.
    WriteUser("Maps/T/Local.map.orig", ReadUser("Maps/T/Local.map"));
    WriteUser("Cache/12/Shared.map", "nShared\nu1\nl0\n7,\n");
    RecordingStore& store = Loaded();
    store.AddDownloadedMap("12/Shared.map");
    store.ReadLevelFile(0, true);
    EXPECT_TRUE(store.IsDownloadedMap());
    EXPECT_EQ(store.CurrentLevelPath(), "Cache/12/Shared.map");
    // With the download list emptied, the reload has to rely on the path the store kept for the
    // current level. Zeroing the cell makes the 7 below proof of a fresh read.
    store.ClearDownloadedMaps();
    store.SetCell(0, 0, 0);
    store.ReloadLevel();
    EXPECT_EQ(store.GetLevelName(), "Shared");
    EXPECT_EQ(store.GetCell(0, 0), 7);

    const std::string tourFile = ReadUser("Maps/T/tour.dat");
    store.SetLocked(true);
    // On a tour level this call can move the file and rewrite tour.dat. For a downloaded level
    // neither may happen, and the save goes back to the file in the cache.
    store.SetLevelName();
    store.SaveMap(false);
    EXPECT_EQ(ReadUser("Maps/T/tour.dat"), tourFile);
    EXPECT_EQ(ReadUser("Maps/T/Local.map"), ReadUser("Maps/T/Local.map.orig"));
    EXPECT_EQ(store.CurrentTourLevels().size(), 1u);
    const std::vector<std::string> saved = UserLines("Cache/12/Shared.map");
    EXPECT_EQ(Keyed(saved, 'l'), "1");
    EXPECT_EQ(Keyed(saved, 'u'), store.LevelId());

    // A level read from the tour is a tour level again.
    store.ReadLevelFile(0, false);
    EXPECT_FALSE(store.IsDownloadedMap());
    EXPECT_EQ(store.CurrentLevelPath(), "Maps/T/Local.map");
}

TEST_F(BvCoreEnvironmentManagerTest, ADownloadedPathOutsideTheCacheIsNeverWritten)
{
    WriteToursDat({});
    RecordingStore& store = Loaded();
    // Taken relative to the cache folder, this path climbs out to the folder above. Both reading
    // and saving are tried, and no file may appear there.
    store.AddDownloadedMap("../Escaped.map");
    store.ReadLevelFile(0, true);
    store.SaveMap(false);
    EXPECT_FALSE(UserExists("Escaped.map"));
    EXPECT_FALSE(UserExists("Cache/../Escaped.map"));
}

TEST_F(BvCoreEnvironmentManagerTest, PropertiesRewriteOneLineAndReturnTheOldValue)
{
    MakeTour("T", "T", {"A.map", "B.map"});
    WriteUser("Maps/T/B.map", "nB\nl0\n" + PlainGrid({{1, 1, 3}}));
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(0, false);
    // The file is replaced after the level was read, leaving a name line and 20 grid lines with no
    // l line. The first write therefore has to append, making 22 lines, and returns an empty old
    // value.
    WriteUser("Maps/T/A.map", "nA\n" + PlainGrid({}));
    // Indices of -1 stand for the current tour and level; the later call with 0 and 1 addresses
    // B.map instead.
    EXPECT_EQ(store.SetMapProperty('l', -1, -1, "1", ""), "");
    const std::vector<std::string> appended = UserLines("Maps/T/A.map");
    EXPECT_EQ(appended.back(), "l1");
    EXPECT_EQ(appended.size(), 22u);
    EXPECT_EQ(store.SetMapProperty('l', -1, -1, "0", ""), "1");
    EXPECT_EQ(store.SetMapProperty('l', 0, 1, "1", ""), "0");
    EXPECT_EQ(store.GetMapProperty('l', "B.map"), "1");
    // An empty file name means the current level. An absent key and an absent file both give an
    // empty string.
    EXPECT_EQ(store.GetMapProperty('n', ""), "A");
    EXPECT_EQ(store.GetMapProperty('q', "B.map"), "");
    EXPECT_EQ(store.GetMapProperty('n', "Nothing.map"), "");
    const std::vector<std::string> b = UserLines("Maps/T/B.map");
    // The count stays at 22 because the l line was replaced, not added. Index 3 is the grid line
    // for x = 1, after the two header lines and x = 0, so the 3 at (1, 1) is its second value.
    EXPECT_EQ(b.size(), 22u);
    EXPECT_EQ(b[3].substr(0, 4), "0,3,");
}

TEST_F(BvCoreEnvironmentManagerTest, PropertyWritesOutOfRangeOrOnAnUnreadableFileWriteNothing)
{
    MakeTour("T", "T", {"A.map"});
    WriteUser("Maps/T/tour.dat", FormatDataLines({"nT", "u77", "A.map,Gone.map,Folder.map"}, false));
    fs::create_directories(User("Maps/T/Folder.map"));
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(0, false);
    const auto before = fs::last_write_time(User("Maps/T/A.map"));
    // The only tour is 0 and its levels are 0 to 2, so these are one past each end, plus -2, which
    // unlike -1 does not mean the current one.
    const std::pair<int32_t, int32_t> outside[] = {{0, 3}, {1, 0}, {-2, 0}, {0, -2}};
    for (const auto& [tour, level] : outside) {
        EXPECT_EQ(store.SetMapProperty('l', tour, level, "1", ""), "") << tour << "," << level;
    }
    store.SelectTour(0);
    store.ReadLevelFile(0, false);
    EXPECT_EQ(fs::last_write_time(User("Maps/T/A.map")), before);

    // Level 2 is a directory carrying a map's name, so it cannot be read as a file. It must stay a
    // directory, and the attempt must leave no temporary file behind.
    EXPECT_EQ(store.SetMapProperty('l', 0, 2, "1", ""), "");
    EXPECT_TRUE(fs::is_directory(User("Maps/T/Folder.map")));
    EXPECT_TRUE(testenv::TemporariesIn(User("Maps/T")).empty());

    // A file that is not there is written with the marker alone.
    EXPECT_EQ(store.SetMapProperty('l', 0, 1, "1", ""), "");
    EXPECT_EQ(ReadUser("Maps/T/Gone.map"), std::string(BvMapMarker) + "\r\n");
}

TEST_F(BvCoreEnvironmentManagerTest, ANewNameMovesTheLevelAndItsBestTimes)
{
    MakeTour("T", "T", {"Cave.map", "Other.map"});
    WriteUser("Maps/T/Cave.dat", "best times");
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(0, false);

    // With the name unchanged since the read, the level keeps its file and its place in the list.
    store.SetLevelName();
    EXPECT_TRUE(UserExists("Maps/T/Cave.map"));
    EXPECT_EQ(store.CurrentTourLevels()[0], "Cave.map");

    // Words are capitalised and joined to form the file name, while the n line keeps the text as
    // typed. The score file moves along, and the tour entry changes in place, so Other.map stays
    // second.
    store.AssignLevelName("ice cave");
    store.SetLevelName();
    EXPECT_FALSE(UserExists("Maps/T/Cave.map"));
    EXPECT_FALSE(UserExists("Maps/T/Cave.dat"));
    EXPECT_EQ(ReadUser("Maps/T/IceCave.dat"), "best times");
    EXPECT_EQ(Keyed(UserLines("Maps/T/IceCave.map"), 'n'), "ice cave");
    EXPECT_EQ(UserLines("Maps/T/IceCave.map").size(), 26u);
    EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), "IceCave.map,Other.map");
    EXPECT_EQ(store.CurrentLevelPath(), "Maps/T/IceCave.map");

    // The level's own file counts as taken.
    store.AssignLevelName("ICE CAVE");
    store.SetLevelName();
    EXPECT_EQ(store.CurrentTourLevels()[0], "IceCave_2.map");
    EXPECT_EQ(ReadUser("Maps/T/IceCave_2.dat"), "best times");

    // An empty name is replaced by the backup name, and the file is then called NewLevel.map.
    store.AssignLevelName("");
    store.SetLevelName();
    EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
    EXPECT_EQ(store.CurrentTourLevels()[0], "NewLevel.map");
    EXPECT_EQ(Keyed(UserLines("Maps/T/NewLevel.map"), 'n'), maptest::kBackupName);
}

// A score file larger than any read of it takes goes along unread.
TEST_F(BvCoreEnvironmentManagerTest, ARenameMovesAnOverCapScoreFileUnread)
{
    MakeTour("T", "T", {"Cave.map"});
    // One byte over the cap is enough to rule out any path that reads the scores into memory.
    const std::string huge(BvMaxScoreFileBytes + 1, 'x');
    WriteUser("Maps/T/Cave.dat", huge);
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(0, false);
    // A rename within one file system keeps the inode number, while a copy would get a new one, so
    // comparing the two tells a move from a rewrite.
    struct stat before {};
    ASSERT_EQ(stat(User("Maps/T/Cave.dat").c_str(), &before), 0);
    store.AssignLevelName("ice cave");
    store.SetLevelName();
    struct stat after {};
    ASSERT_EQ(stat(User("Maps/T/IceCave.dat").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "moved, not read and written again";
    EXPECT_FALSE(UserExists("Maps/T/Cave.dat"));

    // Where it cannot be moved, it is not copied past the cap either: it stays.
    WriteUser("Maps/T/Deep.dat", "stale");
    // The score file already at the new name blocks the move, so both files must keep their
    // contents where they are.
    store.AssignLevelName("deep");
    store.SetLevelName();
    EXPECT_EQ(ReadUser("Maps/T/Deep.dat"), "stale");
    EXPECT_EQ(fs::file_size(User("Maps/T/IceCave.dat")), huge.size());
}

TEST_F(BvCoreEnvironmentManagerTest, DeletingLevelFilesNeedsTheLevelFile)
{
    MakeTour("T", "T", {"A.map", "B.map"});
    WriteUser("Maps/T/tour.dat", FormatDataLines({"nT", "u77", "Gone.map,A.map,B.map"}, false));
    WriteUser("Maps/T/A.dat", "scores");
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    // Level 0 is listed but has no file, level 3 is past the end and tour 1 does not exist. All
    // are refused, and the list keeps its three entries.
    EXPECT_FALSE(store.DeleteLevelFiles(0, 0, true));
    EXPECT_FALSE(store.DeleteLevelFiles(0, 3, true));
    EXPECT_FALSE(store.DeleteLevelFiles(1, 0, true));
    EXPECT_EQ(store.CurrentTourLevels().size(), 3u);
    // With true as the last argument the entry leaves the list too, so B.map moves from index 2 to
    // 1. The next call uses index 1 again, and its false leaves the list at two.
    EXPECT_TRUE(store.DeleteLevelFiles(0, 1, true));
    EXPECT_FALSE(UserExists("Maps/T/A.map"));
    EXPECT_FALSE(UserExists("Maps/T/A.dat"));
    EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), "Gone.map,B.map");
    EXPECT_TRUE(store.DeleteLevelFiles(0, 1, false));
    EXPECT_EQ(store.CurrentTourLevels().size(), 2u);
}

TEST_F(BvCoreEnvironmentManagerTest, UniqueNamesStayInsideTheirFolder)
{
    const BvCoreEnvironmentManager& store = Store();
    // Separators, colons, commas, control characters and leading dots are dropped, and the first
    // letter is capitalised; the inner dot of "cron.d" stays. Commas matter because they separate
    // the entries in tour.dat. A name with nothing left becomes NewLevel.
    const std::pair<std::string, std::string> names[] = {
        {"Cave", "Cave.map"},   {"../../../.bashrc", "Bashrc.map"},     {"/etc/cron.d/job", "Etccron.djob.map"},
        {"..", "NewLevel.map"}, {"\\server\\share", "Servershare.map"}, {":,\x01", "NewLevel.map"},
    };
    for (const auto& [name, expected] : names) {
        EXPECT_EQ(store.MakeUniqueFileName(false, name, "Maps/T/", ".map", ""), expected) << name;
    }
    EXPECT_EQ(store.MakeUniqueFileName(true, "../..", "Maps/", "", ""), "NewTour");

    WriteUser("Maps/T/Cave.map", "");
    // The last argument names a file that does not count as taken, so a level can keep its own
    // name even when the letter case differs.
    EXPECT_EQ(store.MakeUniqueFileName(false, "cave", "Maps/T/", ".map", "Cave.map"), "Cave.map");
    // The call only proposes a name and creates nothing, so each pass writes the file to force the
    // next number. Suffixes 2 to 19 are tried in order, and once all are taken a random number of
    // up to five digits is used.
    for (int i = 2; i < 20; ++i) {
        EXPECT_EQ(store.MakeUniqueFileName(false, "Cave", "Maps/T/", ".map", ""), "Cave_" + std::to_string(i) + ".map");
        WriteUser("Maps/T/Cave_" + std::to_string(i) + ".map", "");
    }
    const std::string random = store.MakeUniqueFileName(false, "Cave", "Maps/T/", ".map", "");
    EXPECT_TRUE(std::regex_match(random, std::regex("Cave_[0-9]{1,5}\\.map"))) << random;

    // A file does not take a folder's name.
    WriteUser("Maps/Forest", "");
    EXPECT_EQ(store.MakeUniqueFileName(true, "forest", "Maps/", "", ""), "Forest");
    fs::create_directories(User("Maps/Desert"));
    EXPECT_EQ(store.MakeUniqueFileName(true, "desert", "Maps/", "", ""), "Desert_2");
}

TEST_F(BvCoreEnvironmentManagerDeathTest, AnEmptyNameCannotBecomeAFileName)
{
    // An empty name ends the program with code 1, unlike a name such as ".." that only becomes
    // empty after cleaning. Callers must therefore put in a fallback name first, as renaming to an
    // empty level name does.
    EXPECT_EXIT(Store().MakeUniqueFileName(false, "", "Maps/", ".map", ""), testing::ExitedWithCode(1),
                "Error: Cannot generate empty filename: An unknown error occured while generating filename\\.");
}
