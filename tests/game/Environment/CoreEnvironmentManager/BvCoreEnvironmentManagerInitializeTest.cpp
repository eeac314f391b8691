/*
 * Starts the map store on folders of tours and levels laid out beforehand and checks what it
 * lists, logs and leaves on disk. The tests put shipped data under Game(...) or the player's data
 * under User(...), then start through Initialized(), Store().Initialize() or ResetToFirstLevel().
 * The user folder is the state carried from one start to the next within a test, so a repeated
 * Initialized() shows what a later run of the game finds. Stdout is captured around calls whose
 * messages are checked or would clutter the output. Two tests run the store in a child process,
 * because there the outcome is the way the process ends.
 */
#include "Core/BvLine.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "MapStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using maptest::Keyed;
using maptest::MapStoreTest;
using maptest::RecordingStore;

namespace {
using BvCoreEnvironmentManagerInitializeTest = MapStoreTest;

// Lists a folder tree as sorted relative paths, so that two trees can be compared as vectors.
// Folders get entries of their own: a tour gives both "Forest" and "Forest/Glade.map". The sort is
// needed because directory iteration has no defined order. Only names are compared this way, so
// tests that care about content read the files as well.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(BvCoreEnvironmentManagerInitializeTest, TheFirstStartCopiesTheShippedMapsOnce)
{
    testenv::WriteTextFile(Game("Maps/tours.dat"), FormatDataLines({"Downloads", "Forest"}, false));
    // The last line of a tour file holds the level names joined by commas, so the empty last line
    // here makes a tour without levels.
    testenv::WriteTextFile(Game("Maps/Downloads/tour.dat"), FormatDataLines({"o1", "nDOWNLOADS", "u1", ""}, false));
    testenv::WriteTextFile(Game("Maps/Forest/tour.dat"), FormatDataLines({"nForest", "u2", "Glade.map"}, false));
    testenv::WriteTextFile(Game("Maps/Forest/Glade.map"), "nGlade\nu3\nt2\n1,\n");
    testenv::WriteTextFile(Game("Maps/Forest/Glade.dat"), "shipped times");
    // Taken before the start, so the copy is measured against what was shipped and not against
    // anything the start may have done to the source folder.
    const std::vector<std::string> shipped = FilesIn(Game("Maps"));

    RecordingStore& store = Initialized();
    EXPECT_EQ(FilesIn(User("Maps")), shipped);
    EXPECT_EQ(ReadUser("Maps/Forest/Glade.dat"), "shipped times");
    const std::vector<std::string> folders = {"Downloads", "Forest"};
    EXPECT_EQ(store.TourFolders(), folders);
    EXPECT_EQ(store.GetTour(0).name, "DOWNLOADS");
    EXPECT_TRUE(fs::is_directory(User("Cache")));
    // Maps.part must not remain beside the finished copy.
    EXPECT_FALSE(UserExists("Maps.part"));

    // Index 1 is Forest, the second entry of the list. If the next start copied the shipped maps
    // again, Forest would come back and the list would hold two tours.
    store.DeleteTour(1);
    WriteUser("Maps/Downloads/Mine.map", "nMine\n");
    EXPECT_EQ(Initialized().TourFolders(), std::vector<std::string>{"Downloads"});
    EXPECT_TRUE(UserExists("Maps/Downloads/Mine.map"));
    // Deletes the last tour. The start then has to fail with exactly this one line on stdout, and
    // must not fall back on copying the shipped maps, which are still there under Game("Maps").
    Store().DeleteTour(0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Store().Initialize());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Critical error: Tour data was not found!\n");
    EXPECT_FALSE(UserExists("Maps/Downloads"));
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, FoldersOutsideTheTourListJoinInNameOrder)
{
    // The first five entries do not name a folder directly inside Maps: one is empty, two are dot
    // entries and two contain a slash. They drop out, and Zeta keeps its place at the head of the
    // list.
    WriteToursDat({"", ".", "..", "../Outside", "Sub/Folder", "Zeta"});
    for (const char* folder : {"Zeta", "beta", "Alpha", "_x", "Downloads"}) {
        MakeTour(folder, folder, {});
    }
    // A plain file directly in Maps is not a tour folder and must not add an entry.
    WriteUser("Maps/Loose.map", "nLoose\n");
    // Unlisted folders follow the listed one in byte order of the names they had on disk: 'A'
    // (65), 'D' (68), '_' (95), 'b' (98). The folder beta therefore comes last, although it ends
    // up as Beta, which would sort before Downloads.
    const std::vector<std::string> expected = {"Zeta", "Alpha", "Downloads", "_x", "Beta"};
    EXPECT_EQ(Initialized().TourFolders(), expected);
    EXPECT_EQ(UserLines("Maps/tours.dat"), expected);
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, AutoAddJoinsNewLevelsAndDropsOrphanedScores)
{
    for (const bool autoAdd : {true, false}) {
        // Both rounds share one user folder, so the levels and scores of the first round have to
        // go before the second is laid out.
        fs::remove_all(User("Maps"));
        MakeTour("T", "T", {"A.map"}, autoAdd);
        MakeLevel("Maps/T/B.map", "B");
        // The dot inside the name checks that only the last extension is cut off: V1.5.dat belongs
        // to V1.5.map. Cut at the first dot, it would look like a score for a level V1 and be
        // dropped as an orphan.
        MakeLevel("Maps/T/V1.5.map", "V1.5");
        for (const char* score : {"B.dat", "V1.5.dat", "Old.dat"}) {
            WriteUser(std::string("Maps/T/") + score, "times");
        }
        WriteUser("Maps/T/notes", "not a level");
        WriteToursDat({"T"});
        const std::vector<std::string> levels =
            autoAdd ? std::vector<std::string>{"A.map", "B.map", "V1.5.map"} : std::vector<std::string>{"A.map"};
        EXPECT_EQ(Initialized().CurrentTourLevels(), levels) << autoAdd;
        EXPECT_TRUE(UserExists("Maps/T/B.dat"));
        EXPECT_EQ(ReadUser("Maps/T/V1.5.dat"), "times");
        // Old.dat has no level file beside it. It goes only when the tour adds levels by itself;
        // otherwise it stays, just as B.map then stays on disk without being listed.
        EXPECT_EQ(UserExists("Maps/T/Old.dat"), !autoAdd);
        EXPECT_TRUE(UserExists("Maps/T/notes"));
        // The joined level line on disk must agree with the list in memory, in both rounds.
        EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), levels.size() == 1 ? "A.map" : "A.map,B.map,V1.5.map");
    }
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, LevelFilesAndTourFoldersTakeTheirNames)
{
    // The folder name is derived from the tour name with the space left out: "Ice Cave" gives
    // IceCave.
    MakeTour("old folder", "Ice Cave", {"x.map", "Y.map", "Z.map"});
    MakeLevel("Maps/old folder/x.map", "Cave");
    // "cave" becomes Cave, which x.map has already taken as the earlier entry of the list, so this
    // level gets the next name, Cave_2.map.
    MakeLevel("Maps/old folder/Y.map", "cave");
    // A level name is free text and may contain path parts. Only Escape may be left of it, or the
    // rename would carry the file out of the tour's folder.
    MakeLevel("Maps/old folder/Z.map", "../../Escape");
    // The score file shares its level's base name, so it has to move along with it: Y.dat becomes
    // Cave_2.dat. Left behind, it would no longer belong to a level.
    WriteUser("Maps/old folder/Y.dat", "times of Y");
    WriteToursDat({"old folder"});
    RecordingStore& store = Initialized();
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"IceCave"});
    const std::vector<std::string> levels = {"Cave.map", "Cave_2.map", "Escape.map"};
    EXPECT_EQ(store.CurrentTourLevels(), levels);
    EXPECT_EQ(ReadUser("Maps/IceCave/Cave_2.dat"), "times of Y");
    const std::vector<std::string> files = {"Cave.map", "Cave_2.dat", "Cave_2.map", "Escape.map", "tour.dat"};
    EXPECT_EQ(FilesIn(User("Maps/IceCave")), files);
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"IceCave"});
    // A second start changes nothing.
    EXPECT_EQ(Initialized().CurrentTourLevels(), levels);
    EXPECT_EQ(FilesIn(User("Maps/IceCave")), files);
}

// Entries of the level list are skipped with a log line unless they are a plain level file name.
// A.dat, tour.dat and Sub/B.map do exist on disk, so it is their form that rules them out and not
// a failed lookup.
TEST_F(BvCoreEnvironmentManagerInitializeTest, ATourUsesOnlyLevelEntriesThatNameALevelFileInItsFolder)
{
    // A canary beside the user data folder, where the entry reaches from the tour's folder.
    const fs::path canary = User("Maps/T/../../../outside/x.map").lexically_normal();
    testenv::WriteTextFile(canary, "nCanary\n");
    MakeLevel("Maps/T/A.map", "A");
    MakeLevel("Maps/T/Sub/B.map", "B");
    WriteUser("Maps/T/A.dat", "times of A");
    WriteUser(
        "Maps/T/tour.dat",
        FormatDataLines({"nT", "u77", "a0", "A.map,../../../outside/x.map,A.dat,tour.dat,Sub/B.map,.map"}, false));
    WriteToursDat({"T"});
    testing::internal::CaptureStdout();
    RecordingStore& store = Initialized();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.CurrentTourLevels(), std::vector<std::string>{"A.map"});
    EXPECT_EQ(testenv::ReadTextFile(canary), "nCanary\n");
    // A.dat was listed as if it were a level, so its content is checked too: it must still be the
    // score of A.map.
    EXPECT_EQ(ReadUser("Maps/T/A.dat"), "times of A");
    for (const char* skipped : {"../../../outside/x.map", "A.dat", "tour.dat", "Sub/B.map", ".map"}) {
        EXPECT_NE(out.find(std::string("Skipped level '") + skipped + "' of tour 'T': not a level file name.\n"),
                  std::string::npos)
            << skipped;
    }
    // The skipped entries also leave the file, so the next start has nothing left to skip.
    EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), "A.map");
}

// The start runs in a child process whose exit code carries the result: 0 when tour T was found, 2
// when the list differs. If the alarm fires, the child dies by a signal, which ExitedWithCode(0)
// does not accept either.
TEST_F(BvCoreEnvironmentManagerInitializeTest, ATourListOfOneNulByteStillStartsTheGame)
{
    MakeTour("T", "T", {"A.map"});
    // The string is built from a count because the literal "\0" would convert to an empty string,
    // and the file would then hold no byte at all.
    WriteUser("Maps/tours.dat", std::string(1, '\0'));
    // A start that never ends is ended by the alarm.
    EXPECT_EXIT(
        {
            alarm(20);
            Store().ResetToFirstLevel();
            std::exit(Store().TourFolders() == std::vector<std::string>{"T"} ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

// With each candidate name taken, MakeUniqueFileName has to give up after 5000 tries and end the
// process with code 1, not search on for good. EXPECT_EXIT matches the message against the child's
// stderr.
TEST_F(BvCoreEnvironmentManagerInitializeTest, AFatalHaltEndsANameSearchThatFindsNothingFree)
{
    MakeTour("T", "T", {});
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    EXPECT_EXIT(
        {
            // Every name the search can try is taken: the numbered ones and every random one.
            WriteUser("Maps/T/Cave.map", "");
            for (int32_t k = 0; k < 32768; ++k) {
                // Together with Cave.map this covers Cave_0.map to Cave_32767.map. The files are
                // made inside the child process, but they land on the same disk as the parent's.
                WriteUser("Maps/T/Cave_" + std::to_string(k) + ".map", "");
            }
            store.MakeUniqueFileName(false, "Cave", "Maps/T/", ".map", "");
        },
        testing::ExitedWithCode(1),
        "^Error: Cannot generate filename: No free name for 'Cave.map' in 'Maps/T/' "
        "after 5000 tries\\.");
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, AFolderThatCannotBeRenamedKeepsItsName)
{
    MakeTour("Old", "Forest", {"A.map"});
    // The tour named Forest would move from folder Old to Maps/Forest, but a plain file already
    // holds that path. The tour has to stay listed under Old with its level, and the file must
    // keep its content.
    WriteUser("Maps/Forest", "a file in the way");
    WriteToursDat({"Old"});
    RecordingStore& store = Initialized();
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Old"});
    EXPECT_EQ(UserLines("Maps/Old/tour.dat").back(), "A.map");
    EXPECT_EQ(ReadUser("Maps/Forest"), "a file in the way");
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, ATourWithoutAnIdStampsItIntoItsLevels)
{
    // The empty last argument leaves the tour without an id, so the start has to make one up.
    MakeTour("Forest", "Forest", {"A.map", "B.map"}, true, true, false, "");
    WriteToursDat({"Forest"});
    const std::string id = Initialized().GetTour(0).tourId;
    EXPECT_FALSE(id.empty());
    for (const char* level : {"Maps/Forest/A.map", "Maps/Forest/B.map"}) {
        const std::vector<std::string> lines = UserLines(level);
        // The level line for the id is the letter t followed by the id. Counting it, and not just
        // searching for it, also catches an id that was stamped twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "t" + id), 1) << level;
    }
}

// A start makes no level the player did not make.
TEST_F(BvCoreEnvironmentManagerInitializeTest, StartingUpOnAnEmptyFirstTourShowsAnEmptyLevelAndSavesNothing)
{
    MakeTour("Downloads", "DOWNLOADS", {});
    WriteToursDat({"Downloads"});
    const std::vector<std::string> files = FilesIn(User("Maps"));
    // Uses Store() because ResetToFirstLevel() brings the tours in by itself; no Initialize() call
    // comes before it here.
    RecordingStore& store = Store();
    store.ResetToFirstLevel();
    EXPECT_EQ(store.CurrentTourLevels(), std::vector<std::string>{});
    // The level index is 0 although the list is empty, so an index of 0 does not prove that there
    // is a level to read.
    EXPECT_EQ(store.CurrentLevel(), 0);
    EXPECT_EQ(store.BlockSize(), 64);
    EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
    EXPECT_EQ(FilesIn(User("Maps")), files);
    // An empty tour must not trigger the work that goes with a real level: no player is placed and
    // no entities are prepared.
    EXPECT_TRUE(store.playerPlacements.empty());
    EXPECT_EQ(store.entityPreparations, 0);
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, FilesFarLargerThanTheirKindAreLeftUnreadAndKeptBesideWhenReplaced)
{
    MakeTour("T", "T", {"Big.map", "Small.map"});
    // Sparse: half a gigabyte of level, five megabytes of tour list.
    testenv::WriteSparseFile(User("Maps/T/Big.map"), "i64\nnBig\n", uint64_t{500} << 20);
    testenv::WriteSparseFile(User("Maps/tours.dat"), "T\n", uint64_t{5} << 20);
    // Measured after the files exist and before the start. A peak never falls, so the difference
    // is what the start added; holding the 500 MiB level in memory would push it far over the
    // limit of 64 MiB.
    const uint64_t peak = testenv::PeakResidentBytes();
    testing::internal::CaptureStdout();
    RecordingStore& store = Initialized();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_LT(testenv::PeakResidentBytes() - peak, uint64_t{64} << 20);
    EXPECT_NE(log.find("Not read: " + User("Maps/T/Big.map").string() + " holds more than 65536 bytes."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Not read: " + User("Maps/tours.dat").string()), std::string::npos) << log;

    // The tour comes from its folder; the level stays listed under its own
    // file name, and reads as an empty level.
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"T"});
    // The start wrote a new tours.dat from the folders it found, so the oversized one was moved
    // aside first, at its full size. Big.map is still in place at this point because nothing has
    // been written over it yet.
    EXPECT_EQ(fs::file_size(User("Maps/tours.dat.unreadable")), uint64_t{5} << 20);
    store.SelectTour(0);
    EXPECT_EQ(store.CurrentTourLevels(), (std::vector<std::string>{"Big.map", "Small.map"}));
    testing::internal::CaptureStdout();
    store.ReadLevelFile(0, false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.GetLevelName(), maptest::kBackupName);
    EXPECT_EQ(store.GetCell(0, 0), 0);
    // Reading the level as empty must not touch the file: it keeps its full size until a save
    // replaces it.
    EXPECT_EQ(fs::file_size(User("Maps/T/Big.map")), uint64_t{500} << 20);

    // A save replaces it, and what was there is kept beside.
    store.SetCell(0, 0, 3);
    testing::internal::CaptureStdout();
    store.SaveMap(false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fs::file_size(User("Maps/T/Big.map.unreadable")), uint64_t{500} << 20);
    EXPECT_EQ(maptest::Keyed(UserLines("Maps/T/Big.map"), 'n'), maptest::kBackupName);
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, ALinkedTourFolderIsListedAndRacedButNothingThereChanges)
{
    // Everything a start would tidy: a tour name unlike its folder, no tour
    // id to stamp, a level named unlike its file, an orphaned score file.
    testenv::ScopedFolder elsewhere("elsewhere");
    // There is no u line, so the tour has no id, and the name "Shared Levels" would normally ask
    // for a folder SharedLevels.
    const std::string tourFile = FormatDataLines({"nShared Levels", "Wrong.map"}, false);
    testenv::WriteTextFile(elsewhere.Path() / "tour.dat", tourFile);
    testenv::WriteTextFile(elsewhere.Path() / "Wrong.map", "nRight\nu5\n" + maptest::PlainGrid({{2, 3, 4}}));
    testenv::WriteTextFile(elsewhere.Path() / "Orphan.dat", "times without a level");
    const std::vector<std::string> before = FilesIn(elsewhere.Path());
    MakeTour("Mine", "Mine", {"A.map"});
    // The link stands among the tour folders under the name Downloads. With no tours.dat written,
    // the tours are taken in name order, which puts Downloads before Mine and makes it the current
    // tour.
    fs::create_directory_symlink(elsewhere.Path(), User("Maps/Downloads"));

    testing::internal::CaptureStdout();
    // Starts twice within one capture, so that the log can show whether the notice about the link
    // is repeated.
    Initialized();
    RecordingStore& store = Initialized();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(FilesIn(elsewhere.Path()), before);
    EXPECT_EQ(testenv::ReadTextFile(elsewhere.Path() / "tour.dat"), tourFile);
    EXPECT_EQ(testenv::ReadTextFile(elsewhere.Path() / "Orphan.dat"), "times without a level");
    const std::string said =
        "Maps/Downloads is a symbolic link: the game reads through it but changes nothing there.\n";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    // The first and the last place of the text are the same, so the notice was printed once over
    // both starts.
    EXPECT_EQ(log.find(said), log.rfind(said)) << log;

    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Downloads", "Mine"}));
    EXPECT_EQ(store.GetTour(0).name, "Shared Levels");
    // An ASSERT, because the read of level 0 below needs the list to have an entry.
    ASSERT_EQ(store.CurrentTourLevels(), std::vector<std::string>{"Wrong.map"});
    store.ReadLevelFile(0, false);
    EXPECT_EQ(store.GetLevelName(), "Right");
    // The grid entry {2, 3, 4} gives the two coordinates and then the value of the cell.
    EXPECT_EQ(store.GetCell(2, 3), 4);
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, AStartWritesOnlyWhatChangedAndRemovesWhatCutShortWritesLeft)
{
    for (const char* tour : {"Alpha", "Beta", "Gamma"}) {
        MakeTour(tour, tour, {"One.map", "Two.map"});
    }
    WriteToursDat({"Alpha", "Beta", "Gamma"});
    // This first start does whatever tidying the fresh tours need, so the later ones are measured
    // on a settled folder.
    Initialized();
    // What a killed run leaves: temporaries of its own writes, beside files
    // that only look like them.
    const std::vector<std::string> leftovers = {"Maps/tours.dat.Ab12Cd.tmp", "Maps/Beta/tour.dat.x1y2z3.tmp",
                                                "Maps/Beta/One.map.QWERTY.tmp", "Maps/Gamma/Two.dat.000000.tmp",
                                                "options.dat.Zz9Yy8.tmp"};
    for (const std::string& leftover : leftovers) {
        WriteUser(leftover, "half a file");
    }
    WriteUser("Maps/Beta/notes.tmp", "the player's");
    // Pairs each path under Maps with its inode number. A file that is replaced with identical
    // content would pass a comparison of names or text, but shows up here by its new inode.
    const auto inodes = [] {
        std::vector<std::pair<std::string, uint64_t>> found;
        for (const auto& entry : fs::recursive_directory_iterator(User("Maps"))) {
            struct stat info {};
            stat(entry.path().c_str(), &info);
            found.emplace_back(entry.path().string(), info.st_ino);
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    // Makes sure the leftovers are really there first; otherwise the checks that they are gone
    // would pass without the start having removed anything.
    for (const std::string& leftover : leftovers) {
        ASSERT_TRUE(UserExists(leftover));
    }

    Initialized();
    for (const std::string& leftover : leftovers) {
        EXPECT_FALSE(UserExists(leftover)) << leftover;
    }
    EXPECT_TRUE(UserExists("Maps/Beta/notes.tmp"));
    // An atomic write makes a new file: nothing was written.
    const auto before = inodes();
    Initialized();
    EXPECT_EQ(inodes(), before);

    // A renamed tour rewrites the list once, and its own file.
    WriteUser("Maps/Beta/tour.dat",
              FormatDataLines({"o0", "nBetter", "l0", "e1", "a1", "u77", "One.map,Two.map"}, false));
    // The name Better moves the folder Beta to Better, and the tour keeps its second place in the
    // list.
    EXPECT_EQ(Initialized().TourFolders(), (std::vector<std::string>{"Alpha", "Better", "Gamma"}));
    EXPECT_EQ(UserLines("Maps/tours.dat"), (std::vector<std::string>{"Alpha", "Better", "Gamma"}));
    EXPECT_TRUE(UserExists("Maps/Better/One.map"));
}

// A copy that fails halfway has to leave nothing behind. A start that finds the player's maps in
// place does not copy the shipped ones again, so a half-made Maps folder would stay half-made on
// later starts.
TEST_F(BvCoreEnvironmentManagerInitializeTest, AFirstStartThatCannotCopyTheLevelsSaysWhereAndCopiesThemTheNextTime)
{
    testenv::WriteTextFile(Game("Maps/tours.dat"), FormatDataLines({"Downloads", "Forest"}, false));
    testenv::WriteTextFile(Game("Maps/Downloads/tour.dat"), FormatDataLines({"o1", "nDOWNLOADS", "u1", ""}, false));
    testenv::WriteTextFile(Game("Maps/Forest/tour.dat"), FormatDataLines({"nForest", "u2", "Glade.map"}, false));
    testenv::WriteTextFile(Game("Maps/Forest/Glade.map"), "nGlade\nu3\nt2\n1,\n");
    // The bulk of the shipped data: it outgrows the small file system made below and fits once
    // that is resized.
    testenv::WriteTextFile(Game("Maps/Forest/Glade.dat"), std::string(100000, 't'));
    testenv::SmallFileSystem disk(User(""), 64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Store().Initialize());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().StartProblem().caption, "Error: Could not copy the levels");
    // The text names the target folder and carries the system's own reason in brackets, so the
    // player can tell a full disk from other causes.
    EXPECT_NE(Store().StartProblem().text.find("could not be copied into " + User("Maps").string() +
                                               " (No space left on device)"),
              std::string::npos)
        << Store().StartProblem().text;
    EXPECT_NE(log.find(Store().StartProblem().text), std::string::npos) << log;
    // Neither the final folder nor the partial one may remain after the failure.
    EXPECT_FALSE(UserExists("Maps"));
    EXPECT_FALSE(UserExists("Maps.part"));

    // With room, the next start makes the whole copy.
    disk.Resize(1024);
    RecordingStore& store = Initialized();
    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Downloads", "Forest"}));
    EXPECT_EQ(FilesIn(User("Maps")), FilesIn(Game("Maps")));
    // A start that succeeds must not keep showing the problem of the one before it.
    EXPECT_TRUE(store.StartProblem().caption.empty());
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, AUserFolderThatTakesNoFolderIsNamedWithWhatToDo)
{
    testenv::WriteTextFile(Game("Maps/tours.dat"), FormatDataLines({"Forest"}, false));
    {
        // The inner block limits the life of the write ban. The problem is read after it has
        // ended, so StartProblem() has to hold its text beyond the failed call.
        const testenv::UnwritableFolder folder(User(""));
        if (!folder.Made()) {
            GTEST_SKIP() << "no folder here can be kept from being written";
        }
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Store().Initialize());
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(Store().StartProblem().caption, "Error: Could not make the user folder");
    // The match ends at the opening bracket because the system's reason follows there, and its
    // wording is left open.
    EXPECT_NE(Store().StartProblem().text.find("could not be made: " + User("Maps").string() + " ("), std::string::npos)
        << Store().StartProblem().text;
    EXPECT_NE(Store().StartProblem().text.find("start the game again"), std::string::npos);
    EXPECT_FALSE(UserExists("Maps"));
}

TEST_F(BvCoreEnvironmentManagerInitializeTest, ANameOfBytesThatAreNotTextGivesAFileNameOfTextOnly)
{
    // Without its last two bytes the name is just T, which is the folder's name already, so the
    // folder stays where it is.
    MakeTour("T", "T\xe9\xff", {"A.map", "B.map"});
    // No byte of this name can be kept, so the file falls back to NewLevel.map instead of getting
    // an empty base name.
    MakeLevel("Maps/T/A.map", "\x80\x81\xfe\xff");
    // The literal is split because a hex escape takes in all hex digits that follow it: in
    // "\xffBlue" the B would become part of the escape. The accented byte, the space and \xff drop
    // out, which leaves CafBlue.
    MakeLevel("Maps/T/B.map", "Caf\xe9 \xff"
                              "Blue");
    WriteToursDat({"T"});
    RecordingStore& store = Initialized();
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"T"});
    EXPECT_EQ(store.CurrentTourLevels(), (std::vector<std::string>{"NewLevel.map", "CafBlue.map"}));
    for (const auto& entry : fs::recursive_directory_iterator(User("Maps"))) {
        const std::string name = entry.path().filename().string();
        // Holds whether char is signed or not: a byte such as 0xE9 is either negative and below
        // 0x20, or 233 and above 0x7E.
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << name;
    }
}

// Written anew, the tour would lose its levels' order, its name and its id;
// it stays as it is, and shows what its folder tells, until its file reads.
TEST_F(BvCoreEnvironmentManagerInitializeTest, ATourFileThatCannotBeReadLeavesItsTourAsItIs)
{
    // Each entry pairs a label for failure messages with a function that puts something unreadable
    // at the path of tour.dat. They range from a size just past the limit, over things that are
    // not regular files, to text that does not parse. A plain blocking open of the named pipe for
    // reading would wait for a writer, so the start has to recognise it instead of hanging.
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> unreadables = {
        {"one byte over its cap",
         [](const fs::path& file) { testenv::WriteSparseFile(file, "nFIRST STEPS\n", BvMaxTourFileBytes + 1); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        // Read plain, its lines would make a nameless tour of defaults.
        {"its marker with one byte changed",
         [](const fs::path& file) {
             std::string text =
                 FormatDataLines({"o0", "nFIRST STEPS", "l0", "e0", "a0", "u77", "Tutorial.map,Cave.map"}, false);
             // The index has to fall inside the marker at the head of the text; further on, the
             // change would hit a data line and check something else.
             text[10] = 'x';
             testenv::WriteTextFile(file, text);
         }},
        {"garbage", [](const fs::path& file) { testenv::WriteTextFile(file, "\x93q#Zr\n%%!\x07\n8u"); }},
        {"no name",
         [](const fs::path& file) {
             // This one parses, but has no n line, and a tour file without a name counts as
             // unreadable too.
             testenv::WriteTextFile(file, FormatDataLines({"o0", "u77"}, false));
         }},
    };
    for (const auto& [what, make] : unreadables) {
        maptest::RemoveUserMaps();
        MakeTour("FirstSteps", "FIRST STEPS", {"Tutorial.map", "Cave.map", "Alpha.map"});
        // Cave is locked and stands second in both the tour's own order and name order. The
        // UnlockNextLevel() call below would open it if name order were taken for the real order.
        // MakeLevel runs after MakeTour so that the file with the l1 line is the one that stands.
        MakeLevel("Maps/FirstSteps/Cave.map", "Cave", "l1\n");
        WriteToursDat({"FirstSteps"});
        // The regular file has to go first: neither a folder nor a pipe can be created where
        // something already exists.
        fs::remove(User("Maps/FirstSteps/tour.dat"));
        make(User("Maps/FirstSteps/tour.dat"));
        const std::vector<std::string> files = FilesIn(User("Maps"));
        std::vector<std::string> levels;
        for (const char* level : {"Alpha.map", "Cave.map", "Tutorial.map"}) {
            levels.push_back(ReadUser(std::string("Maps/FirstSteps/") + level));
        }

        testing::internal::CaptureStdout();
        RecordingStore& store = Initialized();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("Kept tour Maps/FirstSteps as it is"), std::string::npos) << what << log;
        EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"FirstSteps"}) << what;
        // The name comes from the folder, FirstSteps, and not from the unreadable file, which
        // would have given FIRST STEPS.
        EXPECT_EQ(store.GetTour(0).name, "FirstSteps") << what;
        // In the case of garbage the tour file has no id to offer, so 77 has to come from the
        // other files of the folder.
        EXPECT_EQ(store.GetTour(0).tourId, "77") << what;
        store.SelectTour(0);
        EXPECT_EQ(store.CurrentTourLevels(), (std::vector<std::string>{"Alpha.map", "Cave.map", "Tutorial.map"}))
            << what;

        // Nothing of it is written, at the start or later, its level files
        // included, and the game says so: in name order, Cave is no level's
        // next, and nothing unlocks it.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(store.WriteTourFile(0, true)) << what;
        // Reading the tour again must give the same three levels from the folder, not an empty
        // list.
        store.ReadTourFile(0);
        EXPECT_EQ(store.CurrentTourLevels().size(), 3u) << what;
        store.ReadLevelFile(0, false);
        store.UnlockNextLevel();
        EXPECT_FALSE(store.SetLocked(true)) << what;
        EXPECT_FALSE(store.SaveMap(false)) << what;
        EXPECT_FALSE(store.SaveMap(true)) << what;
        EXPECT_FALSE(store.MoveLevelDown(false)) << what;
        EXPECT_FALSE(store.DeleteLevelFiles(0, 0, true)) << what;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(store.CurrentTourLevels().size(), 3u) << what;
        EXPECT_NE(store.WriteErrorLine().find("tour.dat"), std::string::npos) << what;
        // Checked with ASSERT because both entries are indexed below. Several changes are refused
        // above, yet just two notices are shown: one that nothing unlocks here and one that names
        // tour.dat.
        ASSERT_EQ(store.notices.size(), 2u) << what;
        EXPECT_EQ(store.notices[0].message,
                  "Text " + std::to_string(static_cast<int32_t>(BvLine::NothingUnlocksInUnreadTour)))
            << what;
        EXPECT_EQ(store.notices[1].message, "Text 192: tour.dat") << what;
        EXPECT_EQ(FilesIn(User("Maps")), files) << what;
        // Walks the contents saved before the start, so the file order here must match the loop
        // that filled levels. The comparison of names alone would not show a level rewritten in
        // place.
        int32_t level = 0;
        for (const char* file : {"Alpha.map", "Cave.map", "Tutorial.map"}) {
            EXPECT_EQ(ReadUser(std::string("Maps/FirstSteps/") + file), levels[static_cast<size_t>(level++)])
                << what << " " << file;
        }

        // Once it reads again, the tour is its own again.
        fs::remove_all(User("Maps/FirstSteps/tour.dat"));
        MakeTour("FirstSteps", "FIRST STEPS", {"Tutorial.map", "Cave.map", "Alpha.map"});
        MakeLevel("Maps/FirstSteps/Cave.map", "Cave", "l1\n");
        RecordingStore& mended = Initialized();
        EXPECT_EQ(mended.GetTour(0).name, "FIRST STEPS") << what;
        mended.SelectTour(0);
        // The tour's own order is back, which differs from the name order shown while its file
        // could not be read.
        EXPECT_EQ(mended.CurrentTourLevels(), (std::vector<std::string>{"Tutorial.map", "Cave.map", "Alpha.map"}))
            << what;
        EXPECT_TRUE(mended.WriteTourFile(0, false)) << what;
    }
}

// A tour list whose marker was damaged names, read plain, no folder there
// is: it counts as one that could not be read, and the tours are taken in
// name order until a list is written, which keeps it beside.
TEST_F(BvCoreEnvironmentManagerInitializeTest, ATourListThatDoesNotReadAsOneIsKeptBesideAndTheToursTakeNameOrder)
{
    for (const char* folder : {"Forest", "Desert"}) {
        MakeTour(folder, folder, {"A.map"});
    }
    std::string list = FormatDataLines({"Forest", "Desert"}, false);
    // One changed byte at the very start is enough to damage the marker; the rest of the list
    // stays as it was.
    list[0] = 'f';
    WriteUser("Maps/tours.dat", list);
    testing::internal::CaptureStdout();
    RecordingStore& store = Initialized();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Not read: " + User("Maps/tours.dat").string() + " does not read as a tour list"),
              std::string::npos)
        << log;
    // The damaged list says Forest, Desert. Getting Desert, Forest shows that its order was not
    // used.
    EXPECT_EQ(store.TourFolders(), (std::vector<std::string>{"Desert", "Forest"}));
    EXPECT_EQ(UserLines("Maps/tours.dat"), (std::vector<std::string>{"Desert", "Forest"}));
    EXPECT_EQ(ReadUser("Maps/tours.dat.unreadable"), list);
    EXPECT_EQ(Initialized().TourFolders(), (std::vector<std::string>{"Desert", "Forest"}));
    // The second start reads the list written by the first, so there is nothing more to set aside
    // and no numbered second copy appears.
    EXPECT_FALSE(UserExists("Maps/tours.dat.2.unreadable"));
}

// A tour whose folder is gone, and a level whose file is gone, leave their
// lists with a line in the log, and leave a level to race as a delete does:
// nothing is made in their place, also not for a first tour that has no
// level left.
TEST_F(BvCoreEnvironmentManagerInitializeTest, AListedTourOrLevelThatIsGoneLeavesItsListAndNothingTakesItsPlace)
{
    MakeTour("FirstSteps", "FIRST STEPS", {"Tutorial.map"});
    MakeTour("Forest", "Forest", {"Cave.map", "Glade.map", "Lake.map"}, false, true, true);
    // Glade starts out locked with l1, so the l0 found at the end is the work of the start: with
    // Cave gone, Glade is the first level and has to be open.
    MakeLevel("Maps/Forest/Glade.map", "Glade", "l1\n");
    WriteToursDat({"FirstSteps", "Forest"});
    fs::remove_all(User("Maps/FirstSteps"));
    fs::remove(User("Maps/Forest/Cave.map"));
    testing::internal::CaptureStdout();
    RecordingStore& store = Store();
    store.ResetToFirstLevel();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Left tour Maps/FirstSteps out of the tour list: its folder is gone."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Left level " + User("Maps/Forest/Cave.map").string() + " out of its tour"), std::string::npos)
        << log;
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Forest"});
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"Forest"});
    EXPECT_EQ(store.CurrentTourLevels(), (std::vector<std::string>{"Glade.map", "Lake.map"}));
    EXPECT_EQ(UserLines("Maps/Forest/tour.dat").back(), "Glade.map,Lake.map");
    // As after a delete: the tour now first, and its first level, are open.
    EXPECT_FALSE(store.GetTour(0).locked);
    EXPECT_EQ(Keyed(UserLines("Maps/Forest/tour.dat"), 'l'), "0");
    EXPECT_EQ(Keyed(UserLines("Maps/Forest/Glade.map"), 'l'), "0");
    EXPECT_EQ(FilesIn(User("Maps")), (std::vector<std::string>{"Forest", "Forest/Glade.map", "Forest/Lake.map",
                                                               "Forest/tour.dat", "tours.dat"}));

    MakeTour("Empty", "Empty", {});
    // Gone has no folder and leaves the list. Empty has a folder but no levels, and stays first
    // without a new level being made for it.
    WriteToursDat({"Empty", "Gone", "Forest"});
    EXPECT_EQ(Initialized().TourFolders(), (std::vector<std::string>{"Empty", "Forest"}));
    Store().ResetToFirstLevel();
    EXPECT_FALSE(UserExists("Maps/Empty/NewLevel.map"));
    EXPECT_FALSE(UserExists("Maps/NewTour"));
}

// A folder in place of tours.dat is kept aside as every other user file that
// could not be read, not moved into a tour of its own with its content.
TEST_F(BvCoreEnvironmentManagerInitializeTest, AFolderInPlaceOfTheTourListIsKeptAsideAndIsNoTour)
{
    MakeTour("Forest", "Forest", {"Glade.map"});
    // Folders in Maps that the list does not name normally join as tours, so a folder called
    // tours.dat would be a candidate without special care.
    fs::create_directory(User("Maps/tours.dat"));
    WriteUser("Maps/tours.dat/notes.txt", "the player's");
    testing::internal::CaptureStdout();
    RecordingStore& store = Initialized();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Forest"});
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"Forest"});
    // The folder is moved aside whole, with the player's file still in it.
    EXPECT_EQ(ReadUser("Maps/tours.dat.unreadable/notes.txt"), "the player's");
    EXPECT_NE(log.find("as " + User("Maps/tours.dat.unreadable").string()), std::string::npos) << log;
    EXPECT_FALSE(UserExists("Maps/NewTour"));
    // On this start the folder tours.dat.unreadable lies in Maps, and it must not be taken for a
    // new tour either.
    EXPECT_EQ(Initialized().TourFolders(), std::vector<std::string>{"Forest"});
}

// A full or read-only disk would say "Not saved" at every start.
TEST_F(BvCoreEnvironmentManagerInitializeTest, AStartLeavesATourFileThatMeansWhatItWouldWrite)
{
    MakeTour("Downloads", "DOWNLOADS", {});
    MakeTour("Forest", "Forest", {"Glade.map"});
    // Holds just the name, the id and the levels. A start that compared text instead of meaning
    // would find a difference from the full set of lines and rewrite the file.
    WriteUser("Maps/Forest/tour.dat", FormatDataLines({"nForest", "u77", "Glade.map"}, false));
    WriteToursDat({"Downloads", "Forest"});
    // Returns the inode number, which changes when a file is replaced by a newly written one, even
    // if the content is the same.
    const auto stamp = [](const char* file) {
        struct stat info {};
        stat(User(file).c_str(), &info);
        return info.st_ino;
    };
    // Both numbers are taken before the first start, so not even that one may write the two tour
    // files.
    const auto downloads = stamp("Maps/Downloads/tour.dat");
    const auto forest = stamp("Maps/Forest/tour.dat");
    Initialized();
    Initialized();
    EXPECT_EQ(stamp("Maps/Downloads/tour.dat"), downloads);
    EXPECT_EQ(stamp("Maps/Forest/tour.dat"), forest);
}
