/*
 * Checks that the tours and levels held in memory and the files under the user's Maps folder stay
 * in step through adding, renaming, moving, deleting and unlocking. Tests on the fixture first
 * write tour.dat, level files and tours.dat, and only then load a store, because the store reads
 * them at that point. They act on the store and compare both its own lists and the files on disk,
 * while the recording store collects the notices and sounds that the player would get. The last
 * test needs no files and works on the list of downloaded maps alone.
 */
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "MapStoreTestSupport.h"
#include "Platform/FileSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;
using maptest::Keyed;
using maptest::MapStoreTest;
using maptest::RecordingStore;

namespace {
using BvCoreEnvironmentManagerToursTest = MapStoreTest;
} // namespace

// Both tours keep the same default name in their tour.dat, so only the folder tells them apart:
// the first takes NewTour, and the second finds it in use and takes NewTour_2. The tours.dat lines
// are the folder names in list order, not the shown names.
TEST_F(BvCoreEnvironmentManagerToursTest, ANewTourGetsItsOwnFolderNameAndId)
{
    WriteToursDat({});
    RecordingStore& store = Loaded();
    store.AddTour();
    store.AddTour();
    const std::vector<std::string> folders = {"NewTour", "NewTour_2"};
    EXPECT_EQ(store.TourFolders(), folders);
    EXPECT_EQ(UserLines("Maps/tours.dat"), folders);
    for (int32_t tour = 0; tour < 2; ++tour) {
        const std::vector<std::string> lines = UserLines("Maps/" + folders[static_cast<size_t>(tour)] + "/tour.dat");
        EXPECT_EQ(Keyed(lines, 'n'), maptest::kDefaultTourName);
        EXPECT_EQ(Keyed(lines, 'u'), store.GetTour(tour).tourId);
        // regex_match has to match the whole text, so an id with a letter in it, a single digit or
        // eleven digits fails.
        EXPECT_TRUE(std::regex_match(store.GetTour(tour).tourId, std::regex("[0-9]{2,10}")));
    }
}

// A tour is listed only once its folder and tour.dat are there: on a full
// disk nothing new is listed or left behind, and the store names what it
// could not write.
TEST_F(BvCoreEnvironmentManagerToursTest, ANewTourThatCouldNotBeMadeIsNotListed)
{
    MakeTour("Forest", "Forest", {"Glade.map"});
    WriteToursDat({"Forest"});
    testenv::SmallFileSystem disk(User(""), 64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    RecordingStore& store = Loaded();
    // Read after loading, so that the comparison further down covers only what AddTour does to the
    // list.
    const std::string listed = ReadUser("Maps/tours.dat");
    // The disk is filled once the store has loaded; filled earlier, it could disturb the loading
    // as well and the failure would no longer belong to AddTour.
    disk.Fill();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.AddTour());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Forest"});
    EXPECT_EQ(ReadUser("Maps/tours.dat"), listed);
    // Three kinds of leftovers are ruled out: an entry in the list, the new tour's folder, and a
    // temporary file beside tours.dat.
    EXPECT_FALSE(UserExists("Maps/NewTour"));
    EXPECT_TRUE(testenv::TemporariesIn(User("Maps")).empty());
    EXPECT_NE(store.WriteErrorLine().find("Text 192: "), std::string::npos) << log;

    // The same store tries again with room on the disk. It gets the plain name NewTour and not
    // NewTour_2, which shows that the failed attempt kept no hold on the name.
    disk.Free();
    EXPECT_TRUE(store.AddTour());
    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Forest", "NewTour"}));
    EXPECT_EQ(UserLines("Maps/tours.dat"), (std::vector<std::string>{"Forest", "NewTour"}));
    EXPECT_TRUE(UserExists("Maps/NewTour/tour.dat"));
}

// A new level is three writes: its level file, the tour file that lists it
// and (by the browser) its score file. A file that would be written as it
// is, is not written again: each write is a place to fail.
TEST_F(BvCoreEnvironmentManagerToursTest, ANewLevelWritesOnlyWhatChanged)
{
    MakeTour("Own", "Own", {"NewLevel.map", "NewLevel_2.map"});
    MakeLevel("Maps/Own/NewLevel.map", maptest::kBackupName);
    MakeLevel("Maps/Own/NewLevel_2.map", maptest::kBackupName);
    WriteToursDat({"Own"});
    // Start-up comes before the inode numbers are taken, so a file it may write itself does not
    // count as a change made by saving the level.
    Initialized();
    // Equal contents cannot show whether a file was written again. A file replaced by renaming a
    // new one over it gets another inode number, so comparing the numbers before and after reveals
    // the write.
    const auto inode = [](const std::string& relative) {
        struct stat info {};
        stat(User(relative).c_str(), &info);
        return info.st_ino;
    };
    const std::vector<std::string> unchanged = {"Maps/tours.dat", "Maps/Own/NewLevel.map", "Maps/Own/NewLevel_2.map"};
    std::vector<ino_t> before;
    for (const std::string& file : unchanged) {
        before.push_back(inode(file));
    }
    const ino_t tourFile = inode("Maps/Own/tour.dat");
    RecordingStore& store = Store();
    store.SelectTour(0);
    store.ClearGrid();
    ASSERT_TRUE(store.SaveMap(true));
    // Initializing again is part of what is measured: reading everything back must also leave the
    // unchanged files alone.
    ASSERT_TRUE(store.Initialize());
    // NewLevel.map and NewLevel_2.map are in use, so the new level takes the next number, 3, and
    // goes to the end of the tour.
    EXPECT_EQ(store.CurrentTourLevels(),
              (std::vector<std::string>{"NewLevel.map", "NewLevel_2.map", "NewLevel_3.map"}));
    for (size_t file = 0; file < unchanged.size(); ++file) {
        EXPECT_EQ(inode(unchanged[file]), before[file]) << unchanged[file] << " was written again";
    }
    // The tour file has to change because it lists the new level. This also proves that the inode
    // comparison does notice a rewritten file.
    EXPECT_NE(inode("Maps/Own/tour.dat"), tourFile);
    EXPECT_EQ(Keyed(UserLines("Maps/Own/NewLevel_3.map"), 't'), "77");
}

// Takes the list of tours and one tour file through a write and a fresh load, and looks at the raw
// bytes in between.
TEST_F(BvCoreEnvironmentManagerToursTest, TourFilesRoundTripThroughTheirScrambledForm)
{
    for (const char* folder : {"Alpha", "Beta", "Gamma"}) {
        MakeTour(folder, folder, {});
    }
    WriteToursDat({"Alpha", "Beta", "Gamma"});
    RecordingStore& store = Loaded();
    store.WriteToursFile();
    const std::string list = ReadUser("Maps/tours.dat");
    // Three folders give three line ends, yet the text does not finish with one, so something
    // follows the last line end. Code that reads the raw file cannot take its last character for
    // the end of a line.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 3);
    EXPECT_NE(list.back(), '\n');

    // Two flags are set and two are cleared, so reading every flag back as the same value would
    // fail the checks below.
    BvTourEntry entry;
    entry.fixed = true;
    entry.name = "Beta";
    entry.locked = true;
    entry.editable = false;
    entry.autoAdd = false;
    entry.tourId = "31337";
    store.SetTour(1, entry);
    store.SelectTour(1);
    store.ReadLevelFile(1, false);
    store.WriteTourFile(1, false);
    const std::string written = ReadUser("Maps/Beta/tour.dat");
    // The search runs over the raw bytes, where the id must not be readable. The checks after the
    // reload show that it is there all the same.
    EXPECT_EQ(written.find("31337"), std::string::npos);
    EXPECT_NE(written.substr(written.size() - 2), "\r\n");

    // Loading again makes the values come from the files and not from what SetTour left in memory.
    RecordingStore& read = Loaded();
    const BvTourEntry back = read.GetTour(1);
    EXPECT_TRUE(back.fixed);
    EXPECT_EQ(back.name, "Beta");
    EXPECT_TRUE(back.locked);
    EXPECT_FALSE(back.editable);
    EXPECT_FALSE(back.autoAdd);
    EXPECT_EQ(back.tourId, "31337");
    read.SelectTour(1);
    // Beta was made with an empty level list and still comes back with one level.
    EXPECT_EQ(read.CurrentTourLevels(), std::vector<std::string>{"NewLevel.map"});
}

// A tour whose folder is a link is read through it, but its folder is never
// removed: such a delete removed nothing, and changes nothing either.
TEST_F(BvCoreEnvironmentManagerToursTest, DeletingATourRemovesOnlyItsOwnFolderOrNothingAtAll)
{
    MakeTour("Forest", "Forest", {"A.map"});
    // Desert is locked in its tour file and B.map in its level file, so an unlock caused by the
    // refused delete would show in either place.
    MakeTour("Desert", "Desert", {"B.map"}, true, true, true);
    MakeLevel("Maps/Desert/B.map", "B", "l1\n");
    MakeTour("Away", "Away", {"C.map"});
    testenv::ScopedFolder outside("outside");
    // The folder is moved out of Maps and a link called Linked takes its place. A delete that
    // followed the link would destroy C.map outside the user's folder, which is checked below.
    fs::rename(User("Maps/Away"), outside.Path() / "Away");
    fs::create_directory_symlink(outside.Path() / "Away", User("Maps/Linked"));
    WriteToursDat({"Linked", "Desert", "Forest"});
    const std::string listed = ReadUser("Maps/tours.dat");
    RecordingStore& store = Loaded();
    store.SelectTour(2);
    testing::internal::CaptureStdout();
    // Were it deleted, the locked tour after it would be unlocked.
    EXPECT_TRUE(store.DeleteUnlocksFirstTour(0));
    EXPECT_FALSE(store.DeleteTour(0));
    const std::string failed = testing::internal::GetCapturedStdout();
    // The printed result is 1 when the folder was left in place; the delete of Forest further down
    // prints 0.
    EXPECT_EQ(failed, "Deleting Tour: 'Maps/Linked'\nret 1\n");
    EXPECT_TRUE(fs::is_symlink(User("Maps/Linked")));
    EXPECT_TRUE(fs::exists(outside.Path() / "Away" / "C.map"));
    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Linked", "Desert", "Forest"}));
    EXPECT_EQ(ReadUser("Maps/tours.dat"), listed);
    // The lock is checked in memory, in tour.dat and in the level file, because a delete that
    // really made Desert the first tour would open all three.
    EXPECT_TRUE(store.GetTour(1).locked);
    EXPECT_EQ(Keyed(UserLines("Maps/Desert/tour.dat"), 'l'), "1");
    EXPECT_EQ(Keyed(UserLines("Maps/Desert/B.map"), 'l'), "1");
    EXPECT_TRUE(store.notices.empty());

    testing::internal::CaptureStdout();
    EXPECT_TRUE(store.DeleteTour(2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Deleting Tour: 'Maps/Forest'\nret 0\n");
    EXPECT_FALSE(UserExists("Maps/Forest"));
    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Linked", "Desert"}));
    EXPECT_EQ(UserLines("Maps/tours.dat"), (std::vector<std::string>{"Linked", "Desert"}));
    // Deleting does not move the selection: the index stays 2 although only tours 0 and 1 are
    // left.
    EXPECT_EQ(store.CurrentTour(), 2);
    // A tour whose folder is gone already has nothing left to remove.
    fs::remove(User("Maps/Linked"));
    EXPECT_TRUE(store.DeleteTour(0));
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"Desert"});
}

// The folder moves first; a list that then could not be written moves it
// back, and the tour keeps its old settings, in its files and on show.
TEST_F(BvCoreEnvironmentManagerToursTest, ARenameWhoseListCouldNotBeWrittenIsUndoneAndSaysSo)
{
    MakeTour("Quick", "Quick", {"A.map", "B.map"});
    WriteToursDat({"Quick"});
    RecordingStore& store = Initialized();
    // The entry is a copy of the present settings, so the rename asks for a new name and a new
    // lock and leaves the rest alone.
    BvTourEntry entry = store.GetTour(0);
    entry.name = "Slow And Steady";
    // The lock changes together with the name, so the checks can tell a full undo from one that
    // only puts the name back.
    entry.locked = true;
    testing::internal::CaptureStdout();
    // The folder's move, then the list's temporary file.
    platform::ArmFileStepFault(2, platform::StepFault::Fail);
    EXPECT_FALSE(store.ChangeTour(0, entry));
    // Disarmed before anything is checked, so that the reload and the second rename below run
    // without an injected failure.
    platform::DisarmFileStepFault();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not saved: " + User("Maps/tours.dat").string()), std::string::npos) << log;
    EXPECT_NE(log.find("Renamed Maps/SlowAndSteady back to Maps/Quick"), std::string::npos) << log;
    EXPECT_EQ(store.WriteErrorLine(), "Text 192: tours.dat");
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Quick"});
    EXPECT_EQ(store.GetTour(0).name, "Quick");
    EXPECT_FALSE(store.GetTour(0).locked);
    EXPECT_FALSE(UserExists("Maps/SlowAndSteady"));
    EXPECT_EQ(Keyed(UserLines("Maps/Quick/tour.dat"), 'n'), "Quick");
    // A fresh start reads the files again and proves that the undo reached the disk: the folder is
    // back under its old name with both levels in it.
    RecordingStore& again = Initialized();
    EXPECT_EQ(again.GetTour(0).name, "Quick");
    again.SelectTour(0);
    EXPECT_EQ(again.CurrentTourLevels(), (std::vector<std::string>{"A.map", "B.map"}));

    // The very same entry goes through once no step fails. The folder name is made from the tour's
    // name by joining its words, so "Slow And Steady" lands in SlowAndSteady while tour.dat keeps
    // the spaces.
    EXPECT_TRUE(again.ChangeTour(0, entry));
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"SlowAndSteady"});
    EXPECT_EQ(Keyed(UserLines("Maps/SlowAndSteady/tour.dat"), 'n'), "Slow And Steady");
}

// A move swaps two neighbours in the list and rewrites tours.dat. It is refused at either end of
// the list, and also when the neighbour is fixed; only the second refusal tells the player.
TEST_F(BvCoreEnvironmentManagerToursTest, ToursMoveWithTheirLevelsUnlessOneIsFixed)
{
    MakeTour("A", "A", {"A1.map"});
    MakeTour("B", "B", {"B1.map", "B2.map"});
    MakeTour("C", "C", {"C1.map"});
    // Replaces C's tour file with one that holds the line o1, which makes C the fixed tour that
    // the moves below run into.
    WriteUser("Maps/C/tour.dat", FormatDataLines({"o1", "nC", "u5", "C1.map"}, false));
    WriteToursDat({"A", "B", "C"});
    RecordingStore& store = Loaded();

    EXPECT_TRUE(store.MoveTourDown());
    const std::vector<std::string> swapped = {"B", "A", "C"};
    EXPECT_EQ(store.TourFolders(), swapped);
    EXPECT_EQ(UserLines("Maps/tours.dat"), swapped);
    EXPECT_EQ(store.GetTour(0).name, "B");
    // The selection stays at index 0, which is now B, so the current levels are B's two and no
    // longer A's one.
    EXPECT_EQ(store.CurrentTourLevels().size(), 2u);
    EXPECT_TRUE(store.notices.empty());

    // The first tour cannot go up. The count of one notice further down shows that this refusal
    // was silent.
    EXPECT_FALSE(store.MoveTourUp());
    store.SelectTour(1);
    // A, now at index 1, would have to change places with the fixed C, so the move fails with a
    // notice.
    EXPECT_FALSE(store.MoveTourDown());
    ASSERT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.notices[0].message, "Text 128");
    EXPECT_EQ(store.notices[0].title, "Text 120");
    store.SelectTour(2);
    // C is last, so there is no neighbour to swap with; the end of the list is found without a
    // second notice, even though C is fixed.
    EXPECT_FALSE(store.MoveTourDown());
    EXPECT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.TourFolders(), swapped);
}

// The flag chooses between the neighbour (false) and the end of the list (true). In both cases two
// levels trade places and those between them stay where they are.
TEST_F(BvCoreEnvironmentManagerToursTest, LevelsMoveByOneOrToAnEndInAnEditableTour)
{
    MakeTour("T", "T", {"L1.map", "L2.map", "L3.map", "L4.map", "L5.map"});
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(2, false);
    // Index 2 is L3. Moving it to the end swaps it with L5 and leaves L4 alone; a shift would have
    // given L4, L5, L3 instead.
    EXPECT_TRUE(store.MoveLevelDown(true));
    const std::vector<std::string> swapped = {"L1.map", "L2.map", "L5.map", "L4.map", "L3.map"};
    EXPECT_EQ(store.CurrentTourLevels(), swapped);
    // The levels share a single line of the tour file, the last one, separated by commas.
    EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), "L1.map,L2.map,L5.map,L4.map,L3.map");
    // The current index does not follow the moved level: it is still 2, which now means L5. The
    // next move up therefore carries L5 to index 1.
    EXPECT_EQ(store.CurrentLevel(), 2);
    EXPECT_TRUE(store.MoveLevelUp(false));
    EXPECT_EQ(store.CurrentTourLevels()[1], "L5.map");
    store.ReadLevelFile(4, false);
    EXPECT_FALSE(store.MoveLevelDown(false));

    // The same tour is written again, now as one that may not be edited, and loaded afresh.
    MakeTour("T", "T", {"L1.map", "L2.map"}, true, false);
    RecordingStore& locked = Loaded();
    locked.ReadLevelFile(0, false);
    // The first level has nowhere to go up to, so this ends silently before it matters that the
    // tour is not editable. The move down is possible by position and so does bring the notice.
    EXPECT_FALSE(locked.MoveLevelUp(true));
    EXPECT_TRUE(locked.notices.empty());
    EXPECT_FALSE(locked.MoveLevelDown(false));
    ASSERT_EQ(locked.notices.size(), 1u);
    EXPECT_EQ(locked.notices[0].message, "Text 129");
    EXPECT_EQ(locked.CurrentTourLevels()[0], "L1.map");
}

// Levels count from 0, so finishing index 2 (L3) opens index 3 (L4). The lock is cleared in L4's
// own file, and the notice shows the level's name rather than its file name.
TEST_F(BvCoreEnvironmentManagerToursTest, FinishingALevelUnlocksTheNextLevelOnce)
{
    MakeTour("T", "T", {"L1.map", "L2.map", "L3.map", "L4.map", "L5.map"});
    MakeLevel("Maps/T/L4.map", "The Fourth", "l1\n");
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(2, false);
    store.UnlockNextLevel();
    EXPECT_EQ(Keyed(UserLines("Maps/T/L4.map"), 'l'), "0");
    ASSERT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.notices[0].message, "Text 113: The Fourth");
    EXPECT_EQ(store.notices[0].title, "Text 114");
    ASSERT_EQ(store.sounds.size(), 1u);
    EXPECT_EQ(store.sounds[0].first, "Unlocked");
    EXPECT_FLOAT_EQ(store.sounds[0].second, 0.8f);
    // L4 is open by now, so finishing L3 a second time adds neither a notice nor a sound.
    store.UnlockNextLevel();
    EXPECT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.sounds.size(), 1u);
}

// Covers both ways of unlocking: the next level of the same tour, and the first level of the next
// tour. Each failed write gives one notice with the file's name, and no sound is played.
TEST_F(BvCoreEnvironmentManagerToursTest, AnUnlockThatCouldNotBeWrittenSaysSoInsteadOfUnlocking)
{
    MakeTour("T", "T", {"L1.map", "L2.map"});
    MakeLevel("Maps/T/L2.map", "Second", "l1\n");
    MakeTour("U", "U", {"U1.map"}, true, true, true);
    MakeLevel("Maps/U/U1.map", "U1", "l1\n");
    WriteToursDat({"T", "U"});
    RecordingStore& store = Loaded();
    // The folders are closed to writing after the store has loaded, so only the unlocking meets
    // the failure.
    const testenv::UnwritableFolder folders[] = {testenv::UnwritableFolder(User("Maps/T")),
                                                 testenv::UnwritableFolder(User("Maps/U"))};
    if (!folders[0].Made() || !folders[1].Made()) {
        GTEST_SKIP() << "no folder here can be kept from being written";
    }
    testing::internal::CaptureStdout();
    store.ReadLevelFile(0, false);
    store.UnlockNextLevel();
    // Index 1 is the last level of T, so this unlock moves on to tour U. Its notice names the
    // first level's file, U1.map, and not the tour's file.
    store.ReadLevelFile(1, false);
    store.UnlockNextLevel();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Keyed(UserLines("Maps/T/L2.map"), 'l'), "1");
    ASSERT_EQ(store.notices.size(), 2u);
    EXPECT_EQ(store.notices[0].message, "Text 192: L2.map");
    EXPECT_EQ(store.notices[0].title, "Text 120");
    EXPECT_EQ(store.notices[1].message, "Text 192: U1.map");
    EXPECT_TRUE(store.sounds.empty());
}

// Finishing the last level of A has to open two files in Beach, its tour.dat and B1.map, since an
// open tour with a locked first level could not be started. B2.map stays locked until B1 is
// finished.
TEST_F(BvCoreEnvironmentManagerToursTest, FinishingATourUnlocksTheNextTourAndItsFirstLevel)
{
    MakeTour("A", "A", {"A1.map", "A2.map"});
    MakeTour("Beach", "Beach", {"B1.map", "B2.map"}, true, true, true);
    MakeLevel("Maps/Beach/B1.map", "B1", "l1\n");
    MakeLevel("Maps/Beach/B2.map", "B2", "l1\n");
    WriteToursDat({"A", "Beach"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(1, false);
    store.UnlockNextLevel();
    EXPECT_EQ(store.GetTour(1).locked, 0);
    EXPECT_EQ(Keyed(UserLines("Maps/Beach/tour.dat"), 'l'), "0");
    EXPECT_EQ(Keyed(UserLines("Maps/Beach/B1.map"), 'l'), "0");
    EXPECT_EQ(Keyed(UserLines("Maps/Beach/B2.map"), 'l'), "1");
    // Two files were changed, but the player gets a single notice and a single sound, both about
    // the tour.
    ASSERT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.notices[0].message, "Text 130: Beach");
    ASSERT_EQ(store.sounds.size(), 1u);
    EXPECT_EQ(store.sounds[0].first, "UnlockedTour");

    // The last level of the last tour unlocks nothing.
    store.SelectTour(1);
    store.ReadLevelFile(1, false);
    store.UnlockNextLevel();
    EXPECT_EQ(store.notices.size(), 1u);
}

// There is always a level to race: every delete and move that leaves the
// first level of an open tour it changed, or the first tour with levels,
// locked unlocks it; nothing else is unlocked, and a delete's question says so.
TEST_F(BvCoreEnvironmentManagerToursTest, EveryDeleteOrMoveLeavesALevelToRace)
{
    using Unlock = BvCoreEnvironmentManager::DeleteUnlock;
    struct Level {
        std::string file;
        bool locked;
    };
    struct Tour {
        std::string folder;
        bool locked;
        std::vector<Level> levels;
    };
    // The starting state of all four tours, written anew for each case. A case lists only some of
    // them in tours.dat; the others lie on disk unlisted and must keep their locks too.
    const std::vector<Tour> world = {
        {"A", false, {{"A1.map", false}}},
        {"Own", false, {{"M1.map", false}, {"M2.map", true}, {"M3.map", true}}},
        {"Empty", true, {}},
        {"Beach", true, {{"B1.map", true}, {"B2.map", true}}},
    };
    struct Case {
        const char* what;
        std::vector<std::string> order;
        int32_t tour;
        // The question's answer beforehand, then the change.
        std::function<Unlock(RecordingStore&)> ask;
        std::function<void(RecordingStore&)> change;
        Unlock said;
        std::vector<std::string> opened; // tours and level files unlocked
    };
    // Pairs the question with the change it is about. The delete question for a tour only answers
    // yes or no, so it is turned into the enum to be compared like the answer for levels.
    const auto deleteTour = [](int32_t index) {
        return std::pair{[index](RecordingStore& store) {
                             return store.DeleteUnlocksFirstTour(index) ? Unlock::FirstTour : Unlock::Nothing;
                         },
                         [index](RecordingStore& store) { EXPECT_TRUE(store.DeleteTour(index)); }};
    };
    // The current tour is looked up when the functions run, after the loop has selected it; no
    // store exists yet when the table is built.
    const auto deleteLevel = [](int32_t level) {
        return std::pair{
            [level](RecordingStore& store) { return store.WhatDeletingLevelUnlocks(store.CurrentTour(), level); },
            [level](RecordingStore& store) { EXPECT_TRUE(store.DeleteLevelFiles(store.CurrentTour(), level, true)); }};
    };
    // A move asks the player nothing beforehand, so its answer is fixed at Nothing even where the
    // move does unlock something.
    const auto move = [](const std::function<bool(RecordingStore&)>& step) {
        return std::pair{[](RecordingStore&) { return Unlock::Nothing; },
                         [step](RecordingStore& store) { EXPECT_TRUE(step(store)); }};
    };
    // Each helper returns a pair of its own lambda types, so the parameter is auto and the two
    // become std::function only inside Case.
    const auto make = [](const char* what, std::vector<std::string> order, int32_t tour, auto action, Unlock said,
                         std::vector<std::string> opened) {
        return Case{what, std::move(order), tour, action.first, action.second, said, std::move(opened)};
    };
    // In the first case deleting A leaves Empty, Beach. Empty is first but has no levels, so it
    // stays locked, and Beach opens together with B1.map. In the case of a level moved first, M1
    // and M2 swap, and the locked M2 opens because it now leads an open tour.
    const Case cases[] = {
        make("the first tour, before an empty locked one", {"A", "Empty", "Beach"}, 0, deleteTour(0), Unlock::FirstTour,
             {"Beach", "B1.map"}),
        make("the tour before a locked one moved first", {"Beach", "A"}, 0, deleteTour(1), Unlock::FirstTour,
             {"Beach", "B1.map"}),
        make("a tour that is not first", {"A", "Beach", "Own"}, 0, deleteTour(2), Unlock::Nothing, {}),
        make("the open first level of a tour", {"A", "Own"}, 1, deleteLevel(0), Unlock::FirstLevel, {"M2.map"}),
        make("the only level of the first tour", {"A", "Beach"}, 0, deleteLevel(0), Unlock::FirstTour,
             {"Beach", "B1.map"}),
        make("a level after an open first one", {"A", "Own"}, 1, deleteLevel(2), Unlock::Nothing, {}),
        make("a locked level moved first", {"A", "Own"}, 1,
             move([](RecordingStore& store) { return store.MoveLevelDown(false); }), Unlock::Nothing, {"M2.map"}),
        make("the first tour moved after a locked one", {"A", "Beach"}, 0,
             move([](RecordingStore& store) { return store.MoveTourDown(); }), Unlock::Nothing, {"Beach", "B1.map"}),
    };
    for (const Case& c : cases) {
        for (const Tour& tour : world) {
            std::vector<std::string> files;
            for (const Level& level : tour.levels) {
                files.push_back(level.file);
            }
            MakeTour(tour.folder, tour.folder, files, true, true, tour.locked);
            for (const Level& level : tour.levels) {
                MakeLevel("Maps/" + tour.folder + "/" + level.file, level.file, level.locked ? "l1\n" : "");
            }
        }
        WriteToursDat(c.order);
        RecordingStore& store = Loaded();
        store.SelectTour(c.tour);
        // Makes the first level the current one, which is the level that MoveLevelDown then moves.
        store.ReadLevelFile(0, false);
        // The question has to be asked before the change, since afterwards the indices stand for
        // other tours and levels.
        EXPECT_EQ(c.ask(store), c.said) << c.what;
        c.change(store);
        const auto opened = [&c](const std::string& name) {
            return std::ranges::find(c.opened, name) != c.opened.end();
        };
        for (const Tour& tour : world) {
            const std::string folder = "Maps/" + tour.folder;
            // A deleted tour has no folder left to look at; a deleted level is passed over in the
            // same way below.
            if (!UserExists(folder)) {
                continue;
            }
            // The expected lock is the starting one unless the case lists the name as opened.
            // Beach, for example, stays at 1 in the case that deletes Own, and goes to 0 where its
            // name is in the list.
            const std::string locked = tour.locked && !opened(tour.folder) ? "1" : "0";
            EXPECT_EQ(Keyed(UserLines(folder + "/tour.dat"), 'l'), locked) << c.what << ": " << tour.folder;
            for (const Level& level : tour.levels) {
                if (UserExists(folder + "/" + level.file)) {
                    EXPECT_EQ(Keyed(UserLines(folder + "/" + level.file), 'l'),
                              level.locked && !opened(level.file) ? "1" : "0")
                        << c.what << ": " << level.file;
                }
            }
        }
        // The player was told before, or sees it open: no notice, no sound.
        EXPECT_TRUE(store.notices.empty()) << c.what;
        EXPECT_TRUE(store.sounds.empty()) << c.what;
        // Clears the Maps folder so that files changed by this case cannot reach the next one.
        maptest::RemoveUserMaps();
    }
}

// Moves in the list of downloaded maps swap two entries, as they do for levels, and an impossible
// move leaves the list as it was.
TEST(BvCoreEnvironmentManagerDownloads, DownloadedMapsSwapWithANeighbourOrAnEnd)
{
    struct Case {
        bool down;
        int32_t index;
        bool toEnd;
        std::vector<std::string> expected;
    };
    // Moving index 1 down to the end swaps b and d and gives a, d, c, b. The indices -1 and 4 are
    // worth their own rows: the neighbour they would swap with, 0 or 3, is valid, so checking only
    // the neighbour would not be enough.
    const Case cases[] = {
        {true, 0, false, {"b", "a", "c", "d"}},  {true, 1, true, {"a", "d", "c", "b"}},
        {true, 3, false, {"a", "b", "c", "d"}},  {true, -1, false, {"a", "b", "c", "d"}},
        {false, 2, false, {"a", "c", "b", "d"}}, {false, 2, true, {"c", "b", "a", "d"}},
        {false, 0, true, {"a", "b", "c", "d"}},  {false, 4, false, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        BvCoreEnvironmentManager store;
        for (const char* map : {"a", "b", "c", "d"}) {
            store.AddDownloadedMap(map);
        }
        if (c.down) {
            store.MoveDownloadedMapDown(c.index, c.toEnd);
        } else {
            store.MoveDownloadedMapUp(c.index, c.toEnd);
        }
        EXPECT_EQ(store.DownloadedMaps(), c.expected) << c.down << " " << c.index << " " << c.toEnd;
    }
    // With a single entry the first and the last place are the same, so moving to the end has
    // nothing to swap.
    BvCoreEnvironmentManager single;
    single.AddDownloadedMap("only");
    single.MoveDownloadedMapDown(0, true);
    EXPECT_EQ(single.DownloadedMaps(), std::vector<std::string>{"only"});
}
