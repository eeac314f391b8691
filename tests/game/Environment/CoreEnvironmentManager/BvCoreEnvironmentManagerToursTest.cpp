#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "MapStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace fs = std::filesystem;
using maptest::Keyed;
using maptest::MapStoreTest;
using maptest::RecordingStore;

namespace {
using BvCoreEnvironmentManagerToursTest = MapStoreTest;
} // namespace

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
        EXPECT_TRUE(std::regex_match(store.GetTour(tour).tourId, std::regex("[0-9]{2,10}")));
    }
}

TEST_F(BvCoreEnvironmentManagerToursTest, TourFilesRoundTripThroughTheirScrambledForm)
{
    for (const char* folder : {"Alpha", "Beta", "Gamma"}) {
        MakeTour(folder, folder, {});
    }
    WriteToursDat({"Alpha", "Beta", "Gamma"});
    RecordingStore& store = Loaded();
    store.WriteToursFile();
    const std::string list = ReadUser("Maps/tours.dat");
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 3);
    EXPECT_NE(list.back(), '\n');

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
    EXPECT_EQ(written.find("31337"), std::string::npos);
    EXPECT_NE(written.substr(written.size() - 2), "\r\n");

    RecordingStore& read = Loaded();
    const BvTourEntry back = read.GetTour(1);
    EXPECT_TRUE(back.fixed);
    EXPECT_EQ(back.name, "Beta");
    EXPECT_TRUE(back.locked);
    EXPECT_FALSE(back.editable);
    EXPECT_FALSE(back.autoAdd);
    EXPECT_EQ(back.tourId, "31337");
    read.SelectTour(1);
    EXPECT_EQ(read.CurrentTourLevels(), std::vector<std::string>{"NewLevel.map"});
}

TEST_F(BvCoreEnvironmentManagerToursTest, DeletingATourRemovesOnlyItsOwnFolder)
{
    MakeTour("Forest", "Forest", {"A.map"});
    MakeTour("Desert", "Desert", {"B.map"});
    testenv::ScopedFolder outside("outside");
    testenv::WriteTextFile(outside.Path() / "precious", "keep");
    fs::create_directory_symlink(outside.Path(), User("Maps/Linked"));
    WriteToursDat({"Forest", "Linked", "Desert"});
    RecordingStore& store = Loaded();
    store.SelectTour(2);
    testing::internal::CaptureStdout();
    store.DeleteTour(0);
    store.DeleteTour(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Deleting Tour: 'Maps/Forest'\nret 0\nDeleting Tour: 'Maps/Linked'\nret 1\n");
    EXPECT_FALSE(UserExists("Maps/Forest"));
    EXPECT_EQ(testenv::ReadTextFile(outside.Path() / "precious"), "keep");
    EXPECT_TRUE(UserExists("Maps/Desert/B.map"));
    EXPECT_EQ(store.TourFolders(), std::vector<std::string>{"Desert"});
    EXPECT_EQ(UserLines("Maps/tours.dat"), std::vector<std::string>{"Desert"});
    EXPECT_EQ(store.CurrentTour(), 2);
}

TEST_F(BvCoreEnvironmentManagerToursTest, ToursMoveWithTheirLevelsUnlessOneIsFixed)
{
    MakeTour("A", "A", {"A1.map"});
    MakeTour("B", "B", {"B1.map", "B2.map"});
    MakeTour("C", "C", {"C1.map"});
    WriteUser("Maps/C/tour.dat", FormatDataLines({"o1", "nC", "u5", "C1.map"}, false));
    WriteToursDat({"A", "B", "C"});
    RecordingStore& store = Loaded();

    EXPECT_TRUE(store.MoveTourDown());
    const std::vector<std::string> swapped = {"B", "A", "C"};
    EXPECT_EQ(store.TourFolders(), swapped);
    EXPECT_EQ(UserLines("Maps/tours.dat"), swapped);
    EXPECT_EQ(store.GetTour(0).name, "B");
    EXPECT_EQ(store.CurrentTourLevels().size(), 2u);
    EXPECT_TRUE(store.notices.empty());

    EXPECT_FALSE(store.MoveTourUp());
    store.SelectTour(1);
    EXPECT_FALSE(store.MoveTourDown());
    ASSERT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.notices[0].message, "Text 128");
    EXPECT_EQ(store.notices[0].title, "Text 120");
    store.SelectTour(2);
    EXPECT_FALSE(store.MoveTourDown());
    EXPECT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.TourFolders(), swapped);
}

TEST_F(BvCoreEnvironmentManagerToursTest, LevelsMoveByOneOrToAnEndInAnEditableTour)
{
    MakeTour("T", "T", {"L1.map", "L2.map", "L3.map", "L4.map", "L5.map"});
    WriteToursDat({"T"});
    RecordingStore& store = Loaded();
    store.ReadLevelFile(2, false);
    EXPECT_TRUE(store.MoveLevelDown(true));
    const std::vector<std::string> swapped = {"L1.map", "L2.map", "L5.map", "L4.map", "L3.map"};
    EXPECT_EQ(store.CurrentTourLevels(), swapped);
    EXPECT_EQ(UserLines("Maps/T/tour.dat").back(), "L1.map,L2.map,L5.map,L4.map,L3.map");
    EXPECT_EQ(store.CurrentLevel(), 2);
    EXPECT_TRUE(store.MoveLevelUp(false));
    EXPECT_EQ(store.CurrentTourLevels()[1], "L5.map");
    store.ReadLevelFile(4, false);
    EXPECT_FALSE(store.MoveLevelDown(false));

    MakeTour("T", "T", {"L1.map", "L2.map"}, true, false);
    RecordingStore& locked = Loaded();
    locked.ReadLevelFile(0, false);
    EXPECT_FALSE(locked.MoveLevelUp(true));
    EXPECT_TRUE(locked.notices.empty());
    EXPECT_FALSE(locked.MoveLevelDown(false));
    ASSERT_EQ(locked.notices.size(), 1u);
    EXPECT_EQ(locked.notices[0].message, "Text 129");
    EXPECT_EQ(locked.CurrentTourLevels()[0], "L1.map");
}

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
    store.UnlockNextLevel();
    EXPECT_EQ(store.notices.size(), 1u);
    EXPECT_EQ(store.sounds.size(), 1u);
}

TEST_F(BvCoreEnvironmentManagerToursTest, AnUnlockThatCouldNotBeWrittenSaysSoInsteadOfUnlocking)
{
    MakeTour("T", "T", {"L1.map", "L2.map"});
    MakeLevel("Maps/T/L2.map", "Second", "l1\n");
    MakeTour("U", "U", {"U1.map"}, true, true, true);
    WriteToursDat({"T", "U"});
    RecordingStore& store = Loaded();
    const testenv::UnwritableFolder folders[] = {testenv::UnwritableFolder(User("Maps/T")),
                                                 testenv::UnwritableFolder(User("Maps/U"))};
    if (!folders[0].Made() || !folders[1].Made()) {
        GTEST_SKIP() << "no folder here can be kept from being written";
    }
    testing::internal::CaptureStdout();
    store.ReadLevelFile(0, false);
    store.UnlockNextLevel();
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

TEST_F(BvCoreEnvironmentManagerToursTest, ADeleteThatLeavesALockedTourFirstUnlocksItForGood)
{
    struct Case {
        const char* what;
        std::vector<std::string> order;
        int32_t deleted;
        std::vector<std::string> unlocked; // the folders whose tour and first level are then open
    };
    const Case cases[] = {
        {"the first tour", {"A", "Beach", "Cave"}, 0, {"Beach"}},
        {"a locked tour moved first, then the tour after it", {"Beach", "A", "Cave"}, 1, {"Beach"}},
        {"a tour that is not first", {"A", "Beach", "Cave"}, 2, {}},
    };
    for (const Case& c : cases) {
        MakeTour("A", "A", {"A1.map"});
        MakeTour("Beach", "Beach", {"B1.map", "B2.map"}, true, true, true);
        MakeTour("Cave", "Cave", {"C1.map"}, true, true, true);
        MakeLevel("Maps/Beach/B1.map", "B1", "l1\n");
        MakeLevel("Maps/Beach/B2.map", "B2", "l1\n");
        MakeLevel("Maps/Cave/C1.map", "C1", "l1\n");
        WriteToursDat(c.order);
        RecordingStore& store = Loaded();
        EXPECT_EQ(store.DeleteUnlocksFirstTour(c.deleted), !c.unlocked.empty()) << c.what;
        store.DeleteTour(c.deleted);
        for (const char* folder : {"Beach", "Cave"}) {
            if (!UserExists(std::string("Maps/") + folder)) {
                continue;
            }
            const bool open = std::ranges::find(c.unlocked, folder) != c.unlocked.end();
            const std::string path = std::string("Maps/") + folder;
            EXPECT_EQ(Keyed(UserLines(path + "/tour.dat"), 'l'), open ? "0" : "1") << c.what << " " << folder;
            EXPECT_EQ(Keyed(UserLines(path + "/" + folder[0] + "1.map"), 'l'), open ? "0" : "1") << c.what;
        }
        // Only the first level: the rest unlock as they are finished.
        EXPECT_EQ(Keyed(UserLines("Maps/Beach/B2.map"), 'l'), "1") << c.what;
        // The player was told before the delete: no notice, no sound.
        EXPECT_TRUE(store.notices.empty()) << c.what;
        EXPECT_TRUE(store.sounds.empty()) << c.what;
        // And it holds after a restart.
        EXPECT_EQ(Loaded().GetTour(0).locked, 0) << c.what;
        maptest::RemoveUserMaps();
    }
}

TEST(BvCoreEnvironmentManagerDownloads, DownloadedMapsSwapWithANeighbourOrAnEnd)
{
    struct Case {
        bool down;
        int32_t index;
        bool toEnd;
        std::vector<std::string> expected;
    };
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
    BvCoreEnvironmentManager single;
    single.AddDownloadedMap("only");
    single.MoveDownloadedMapDown(0, true);
    EXPECT_EQ(single.DownloadedMaps(), std::vector<std::string>{"only"});
}
