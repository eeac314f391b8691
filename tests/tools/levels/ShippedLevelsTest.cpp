// The shipped tours and levels of the data folder, loaded through the map
// store as a new player's first start does, against the rules the game relies
// on: tour order and flags, names and file names, one Start and one Finish,
// tile codes that have pictures, and a Finish the player can reach.
#include "Core/BvTranslationTable.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvStoreLinks.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "game/Environment/CoreEnvironmentManager/ReachWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Loads the shipped tours and levels through a real store and checks them against the game's
// rules. The fixture clears the user's folders and moves into the data folder; LoadAll then
// selects each tour in turn, and LoadLevel reads each of its levels and turns the store's state
// into a plain Level record. Most tests work on those records, because the store moves on to
// another level with the next read. The helpers that count cells, draw a text picture or name the
// things in a level serve that step and the checks after it.
constexpr int32_t kFirstForestBlock = 6;

// What one level holds, counted over the whole 20 x 20 grid.
struct Census {
    int32_t starts = 0;
    int32_t finishes = 0;
    // With several Starts or Finishes the last one met stays here, so a position means something
    // only when its count is 1.
    reach::Cell start;
    reach::Cell finish;
    std::set<BvTileCode> codes;
    bool blankOutside = true;
};

Census Count(const BvCoreEnvironmentManager& store)
{
    Census census;
    const int32_t n = store.GridSize();
    // Goes over the full grid rather than the level's own size. A 10 x 10 level leaves 300 of the
    // 400 cells outside; these must be blank, and their codes stay out of the set, so they can't
    // count as tiles of the level.
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            const BvTileCode code = store.GetCell(x, y);
            if (x >= n || y >= n) {
                // Once one outside cell is not blank, the flag stays false for the rest of the
                // walk.
                census.blankOutside = census.blankOutside && code == BvTile::Blank;
                continue;
            }
            census.codes.insert(code);
            if (code == BvTile::Start) {
                ++census.starts;
                census.start = {x, y};
            } else if (code == BvTile::Finish) {
                ++census.finishes;
                census.finish = {x, y};
            }
        }
    }
    return census;
}

std::string Picture(const BvCoreEnvironmentManager& store)
{
    std::ostringstream text;
    // Rows are the outer loop here, unlike in Count, so that the text reads as the level looks.
    // Start and Finish are tested before solidity, and any other non-zero code that is not solid
    // prints as '+'.
    for (int32_t y = 0; y < store.GridSize(); ++y) {
        for (int32_t x = 0; x < store.GridSize(); ++x) {
            const BvTileCode c = store.GetCell(x, y);
            text << (c == BvTile::Start ? 'S' : c == BvTile::Finish ? 'F' : BvTile::IsSolid(c) ? '#' : c ? '+' : '.');
        }
        text << "\n";
    }
    return text.str();
}

// The pictures of the data folder: block sprites are the five plain blocks
// and one per row of the forest tileset, decorations one per sheet tile.
int32_t PictureCount(const std::string& path, int32_t tile)
{
    // The path is relative, so this works only after the fixture has made the data folder the
    // working directory. Both divisions round down, which leaves a partial tile at the edge
    // uncounted.
    const KeImage sheet(nullptr, 0, 0, nullptr, path);
    return (sheet.Width() / tile) * (sheet.Height() / tile);
}

bool HasPicture(BvTileCode code, int32_t forestBlocks, int32_t decorations)
{
    // The sheets decide where the block and decoration ranges end. With 12 forest blocks the block
    // range runs up to code 17, since 6 + 12 = 18 is excluded. The last range takes every code
    // from DiscoConfusion to Start as one unbroken run.
    return code == BvTile::Blank || (code >= BvTile::FirstBlock && code < kFirstForestBlock + forestBlocks) ||
           (code >= BvTile::FirstDecoration && code < BvTile::FirstDecoration + decorations) ||
           (code >= BvTile::DiscoConfusion && code <= BvTile::Start);
}

// The things the first tour brings in one level at a time, by the tiles that
// show them; the gate and its key count as one.
const std::set<BvTileCode> kThings = {
    BvTile::Fire,       BvTile::Enemy,          BvTile::JumpImpulse, BvTile::SpeedUp,
    BvTile::FlipVision, BvTile::DiscoConfusion, BvTile::RedGate,     BvTile::RedGateKey,
};

class QuietStore : public BvCoreEnvironmentManager {
public:
    QuietStore() { SetStoreLinks(std::make_unique<BvStoreLinks>()); }
};

// A copy of what the store said about one level right after reading it, so it stays valid when the
// next level is loaded.
struct Level {
    std::string file;
    std::string nameLine;
    Census census;
    bool locked = false;
    int32_t blockSize = 0;
    std::string tourId;
    bool finishReachable = false;
    bool cowsPenned = false;
    std::string picture;
};

// The entry is held by value, so it does not depend on which tour the store has selected later.
struct Tour {
    std::string folder;
    BvTourEntry entry;
    std::vector<Level> levels;
};

// A new player's first start: no user "Maps" yet, the game's data folder as
// the working directory, the English texts.
class ShippedLevels : public testing::Test {
protected:
    ShippedLevels()
    {
        // The members are already built when this body runs, but no level has been loaded yet, so
        // the first ResetToFirstLevel finds no maps left by an earlier test.
        RemoveUserMaps();
        // This changes the directory of the whole process and is not undone; relative asset paths
        // in the tests count on it.
        fs::current_path(BLINKVALE_DATA_DIR);
        m_coordinator->SetTranslationsForTests(&m_translations);
        m_store->LoadDefaultNames();
    }

    ~ShippedLevels() override
    {
        // The store goes first, so that it is no longer alive when its folders are deleted and
        // cannot write into them afterwards.
        m_store.reset();
        RemoveUserMaps();
    }

    static void RemoveUserMaps()
    {
        // The overloads with an error code don't throw. That matters because the destructor calls
        // this too, and an exception leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(testenv::UserDataFolder() / "Maps", ignored);
        fs::remove_all(testenv::UserDataFolder() / "Cache", ignored);
    }

    // Every tour with every level read through the store, and what loading
    // printed.
    std::vector<Tour> LoadAll(std::string& printed)
    {
        // Capturing must be closed by GetCapturedStdout before another capture starts, as
        // googletest allows one at a time. Callers should not capture around this method.
        testing::internal::CaptureStdout();
        m_store->ResetToFirstLevel();
        std::vector<Tour> tours;
        for (int32_t t = 0; t < m_store->TourCount(); ++t) {
            // Selecting comes before the folder and the level list are asked for, since both
            // describe the current tour.
            m_store->SelectTour(t);
            Tour tour{m_store->CurrentTourFolder(), m_store->GetTour(t), {}};
            for (const std::string& file : m_store->CurrentTourLevels()) {
                // The number of levels gathered so far is also the position of this file in the
                // tour: 0 for the first, 1 for the second. ReadLevelFile goes by that position
                // while the name line is fetched by file name, so both must mean the same level.
                tour.levels.push_back(LoadLevel(file, static_cast<int32_t>(tour.levels.size())));
            }
            tours.push_back(std::move(tour));
        }
        printed = testing::internal::GetCapturedStdout();
        return tours;
    }

    Level LoadLevel(const std::string& file, int32_t index)
    {
        Level level;
        level.file = file;
        level.nameLine = m_store->GetMapProperty('n', file);
        // Everything below reads the level now in the store, so this call has to come before the
        // count, the flags, the walk and the picture.
        m_store->ReadLevelFile(index, false);
        level.census = Count(*m_store);
        level.locked = m_store->IsLocked();
        level.blockSize = m_store->BlockSize();
        level.tourId = m_store->LevelTourId();
        const reach::ReachWalk walk(*m_store, level.census.finish);
        level.cowsPenned = walk.CowsPenned();
        // Without exactly one Start there is no definite cell to walk from, so the level counts as
        // unreachable and the walk is not asked.
        level.finishReachable = level.census.starts == 1 && walk.FinishReachable(level.census.start);
        level.picture = Picture(*m_store);
        return level;
    }

    BvCoreEnvironmentManager& Store() { return *m_store; }

private:
    // Declared before the coordinator, which is given its address, so it is built earlier and
    // destroyed later.
    BvTranslationTable m_translations{std::string(BLINKVALE_DATA_DIR) + "/Lang", "English.lang"};
    std::unique_ptr<BvCoordinator> m_coordinator =
        std::make_unique<BvCoordinator>(nullptr, BvCoordinator::BareForTests{});
    std::unique_ptr<QuietStore> m_store = std::make_unique<QuietStore>();
};

std::set<BvTileCode> ThingsOf(const Level& level)
{
    std::set<BvTileCode> things;
    for (const BvTileCode code : level.census.codes) {
        if (kThings.count(code) > 0) {
            // Folding the key into its gate makes a level with both yield one thing, and reduces
            // the eight listed tiles to seven things at most.
            things.insert(code == BvTile::RedGateKey ? BvTile::RedGate : code);
        }
    }
    return things;
}

} // namespace

// Nothing of what was shipped is renamed or changed by the start (files the
// store writes again are scrambled anew, so their lines are compared); the
// first level of the first tour is the tutorial.
TEST_F(ShippedLevels, TheFirstStartCopiesThemAndOpensTheTutorial)
{
    // Capturing starts before the reset because the reset itself does the loading whose output is
    // checked.
    testing::internal::CaptureStdout();
    Store().ResetToFirstLevel();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Unknown Level"), std::string::npos) << printed;
    EXPECT_EQ(Store().CurrentTour(), 0);
    EXPECT_EQ(Store().CurrentLevel(), 0);
    EXPECT_EQ(Store().GetLevelName(), "TUTORIAL");
    EXPECT_EQ(Store().BlockSize(), 64);

    const fs::path shipped = fs::path(BLINKVALE_DATA_DIR) / "Maps";
    const fs::path user = testenv::UserDataFolder() / "Maps";
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (entry.is_regular_file()) {
            ++files;
            const fs::path relative = fs::relative(entry.path(), shipped);
            EXPECT_EQ(ReadDataLines(testenv::ReadTextFile(user / relative)),
                      ReadDataLines(testenv::ReadTextFile(entry.path())))
                << relative.string();
        }
    }
    // The loop above starts from the shipped files; equal counts also rule out extra files in the
    // user's folder.
    std::size_t userFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(user)) {
        userFiles += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(userFiles, files);
}

TEST_F(ShippedLevels, ToursComeInOrderWithTheirFlags)
{
    std::string printed;
    const std::vector<Tour> tours = LoadAll(printed);
    // The indexes 0 to 2 used below need this to hold, so a wrong count ends the test here.
    ASSERT_EQ(tours.size(), 3u);
    for (const Tour& tour : tours) {
        SCOPED_TRACE(tour.entry.name);
        EXPECT_EQ(tour.folder, FileStemOf(tour.entry.name));
        EXPECT_FALSE(tour.entry.tourId.empty());
    }
    EXPECT_NE(tours[0].entry.tourId, tours[1].entry.tourId);

    const struct {
        bool locked;
        int32_t blockSize;
    } story[] = {{false, 64}, {true, 32}};
    // Only the two story tours share these expectations; the third one, for downloads, is checked
    // by itself below.
    for (size_t t = 0; t < 2; ++t) {
        const Tour& tour = tours[t];
        SCOPED_TRACE(tour.entry.name);
        EXPECT_EQ(tour.entry.locked, story[t].locked);
        EXPECT_FALSE(tour.entry.fixed);
        EXPECT_FALSE(tour.entry.autoAdd);
        EXPECT_GE(tour.levels.size(), 8u);
        for (const Level& level : tour.levels) {
            EXPECT_EQ(level.blockSize, story[t].blockSize) << level.file;
        }
    }
    EXPECT_EQ(tours[0].levels[0].nameLine, "TUTORIAL");

    const Tour& downloads = tours[2];
    EXPECT_EQ(downloads.entry.name, "DOWNLOADS");
    EXPECT_EQ(downloads.folder, "Downloads");
    EXPECT_TRUE(downloads.entry.fixed);
    EXPECT_FALSE(downloads.entry.locked);
    EXPECT_TRUE(downloads.entry.autoAdd);
    EXPECT_TRUE(downloads.levels.empty());
}

TEST_F(ShippedLevels, EveryLevelKeepsTheRules)
{
    // A forest block takes a row of six tiles, one per cube face. A sheet of 192 x 384 pixels
    // holds 6 x 12 = 72 tiles, which makes 12 blocks.
    const int32_t forestBlocks = PictureCount("Assets/Blocks/Tileset_Forest_32.png", 32) / 6;
    const int32_t decorations = PictureCount("Assets/Decorations/Forest_Decorations_64.png", 64);
    std::string printed;
    const std::vector<Tour> tours = LoadAll(printed);
    EXPECT_EQ(printed.find("Unknown Level"), std::string::npos) << printed;
    for (const Tour& tour : tours) {
        for (size_t i = 0; i < tour.levels.size(); ++i) {
            const Level& level = tour.levels[i];
            SCOPED_TRACE(tour.folder + "/" + level.file);
            EXPECT_LE(level.nameLine.size(), 15u);
            // The file name has to follow from the name line, so renaming a level means renaming
            // its file as well.
            EXPECT_EQ(level.file, FileStemOf(level.nameLine) + ".map");
            EXPECT_TRUE(level.file[0] >= 'A' && level.file[0] <= 'Z');
            EXPECT_EQ(level.tourId, tour.entry.tourId);
            // This is the level's lock, not the tour's: even in the locked second tour the first
            // level is open, and every later one starts locked.
            EXPECT_EQ(level.locked, i > 0);
            EXPECT_EQ(level.census.starts, 1);
            EXPECT_EQ(level.census.finishes, 1);
            EXPECT_TRUE(level.census.blankOutside);
            for (const BvTileCode code : level.census.codes) {
                EXPECT_TRUE(HasPicture(code, forestBlocks, decorations)) << "tile code " << code;
            }
        }
    }
}

TEST_F(ShippedLevels, EveryFinishCanBeReached)
{
    std::string printed;
    for (const Tour& tour : LoadAll(printed)) {
        for (const Level& level : tour.levels) {
            SCOPED_TRACE(tour.folder + "/" + level.file);
            // The text picture is printed on failure, so the level can be judged without opening
            // its map file.
            EXPECT_TRUE(level.cowsPenned) << level.picture;
            EXPECT_TRUE(level.finishReachable) << level.picture;
        }
    }
}

// After the tutorial, which has none of them, each level of the first tour
// brings in at most one new thing, in the order the player learns them.
TEST_F(ShippedLevels, TheFirstTourBringsInOneThingALevel)
{
    const std::vector<BvTileCode> order = {BvTile::Fire,    BvTile::Enemy,      BvTile::JumpImpulse,
                                           BvTile::SpeedUp, BvTile::FlipVision, BvTile::DiscoConfusion,
                                           BvTile::RedGate};
    std::string printed;
    const std::vector<Tour> tours = LoadAll(printed);
    ASSERT_FALSE(tours.empty());
    // Collects the things in the order in which the levels first show them. A level that adds
    // nothing is allowed, but comparing with the full order at the end means none may be left out
    // or come early.
    std::vector<BvTileCode> met;
    for (const Level& level : tours[0].levels) {
        std::vector<BvTileCode> fresh;
        for (const BvTileCode thing : ThingsOf(level)) {
            if (std::find(met.begin(), met.end(), thing) == met.end()) {
                fresh.push_back(thing);
            }
        }
        // Two new things in one level would be appended in the order of their codes, so this check
        // names the level at fault where the final comparison might not.
        EXPECT_LE(fresh.size(), 1u) << level.file;
        met.insert(met.end(), fresh.begin(), fresh.end());
    }
    EXPECT_EQ(met, order);
    EXPECT_TRUE(ThingsOf(tours[0].levels[0]).empty());
}

// The second tour uses all of it, among the forest's blocks and decorations.
TEST_F(ShippedLevels, TheSecondTourUsesAllOfItInTheForest)
{
    std::string printed;
    const std::vector<Tour> tours = LoadAll(printed);
    ASSERT_GE(tours.size(), 2u);
    std::set<BvTileCode> things;
    for (const Level& level : tours[1].levels) {
        SCOPED_TRACE(level.file);
        const std::set<BvTileCode>& codes = level.census.codes;
        // Being solid is asked for as well, because codes above the first forest block also
        // include tiles that are not blocks, such as decorations.
        const auto forestBlock = [](BvTileCode c) { return c >= kFirstForestBlock && BvTile::IsSolid(c); };
        const auto decoration = [](BvTileCode c) {
            return c >= BvTile::FirstDecoration && c <= BvTile::LastDecoration;
        };
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), forestBlock));
        EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), decoration));
        for (const BvTileCode thing : ThingsOf(level)) {
            things.insert(thing);
        }
    }
    // Seven is everything ThingsOf can return, with gate and key as one. The things may be spread
    // over the tour, while forest blocks and decorations are required in each level.
    EXPECT_EQ(things.size(), 7u);
}
