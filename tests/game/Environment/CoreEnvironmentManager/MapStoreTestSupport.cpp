/*
 * Builds the world the map store tests run in: a store whose calls to the popup, sounds and race
 * are recorded, and a fixture that lays out user and game folders. The fixture's constructor
 * prepares folders, translations and coordinator before it makes the first store. Tests then write
 * tours and levels as files and call Initialized or Loaded for a new store that reads them.
 */
#include "MapStoreTestSupport.h"

#include "App/KeScrambler.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"

namespace fs = std::filesystem;

namespace maptest {

RecordingStore::RecordingStore()
{
    // The store takes ownership of the links, while the race is a member handed over by pointer.
    // Both refer back to this object, so it has to stay at one address.
    SetStoreLinks(std::make_unique<Links>(*this));
    SetRaceLinks(&m_race);
}

void RecordingStore::Links::ShowNotice(const std::string& message, const std::string& title)
{
    m_store.notices.push_back({message, title});
}

void RecordingStore::Links::PlaySound(const std::string& name, float volume)
{
    m_store.sounds.emplace_back(name, volume);
}

void RecordingStore::Race::PlacePlayerAtCell(int32_t column, int32_t row)
{
    m_store.playerPlacements.emplace_back(column, row);
}

void RecordingStore::Race::SpawnLevelEntities(const std::vector<std::pair<float, float>>& /*enemyPositions*/,
                                              int32_t /*blockSize*/)
{
    ++m_store.entityPreparations;
}
namespace {
std::string TestLanguage()
{
    std::string text;
    for (int line = 1; line <= 200; ++line) {
        text += line == 9 ? kBackupName : line == 117 ? kDefaultTourName : "Text " + std::to_string(line);
        text += "\n";
    }
    return text;
}
} // namespace

// The old directory is saved before the change to the game folder, and the coordinator gets its
// translations before a store loads its default names.
MapStoreTest::MapStoreTest() : m_oldDirectory(fs::current_path())
{
    RemoveUserMaps();
    fs::create_directories(testenv::UserDataFolder());
    testenv::WriteTextFile(m_game.Path() / "Lang" / "Test.lang", TestLanguage());
    m_translations = std::make_unique<BvTranslationTable>((m_game.Path() / "Lang").string(), "Test.lang");
    m_coordinator = std::make_unique<BvCoordinator>(nullptr, BvCoordinator::BareForTests{});
    m_coordinator->SetTranslationsForTests(m_translations.get());
    fs::current_path(m_game.Path());
    m_store = std::make_unique<RecordingStore>();
    m_store->LoadDefaultNames();
}

// The store goes first, while the coordinator and the game folder are still in place. The working
// directory is restored before m_game is destroyed, so the process isn't left inside that folder.
MapStoreTest::~MapStoreTest()
{
    m_store.reset();
    fs::current_path(m_oldDirectory);
    RemoveUserMaps();
}

fs::path MapStoreTest::User(const std::string& relative)
{
    return testenv::UserDataFolder() / relative;
}

fs::path MapStoreTest::Game(const std::string& relative) const
{
    return m_game.Path() / relative;
}

void MapStoreTest::WriteUser(const std::string& relative, const std::string& contents)
{
    testenv::WriteTextFile(User(relative), contents);
}

std::string MapStoreTest::ReadUser(const std::string& relative)
{
    return testenv::ReadTextFile(User(relative));
}

bool MapStoreTest::UserExists(const std::string& relative)
{
    return fs::exists(User(relative));
}

std::vector<std::string> MapStoreTest::UserLines(const std::string& relative)
{
    return ReadDataLines(ReadUser(relative));
}

void MapStoreTest::WriteScrambled(const std::string& relative, const std::vector<std::string>& lines)
{
    WriteUser(relative, FormatDataLines(lines, true));
}

// Level files are written along the way: {"A.map", "B.map"} makes levels named A and B and the
// list "A.map,B.map", which ends tour.dat without a line end.
void MapStoreTest::MakeTour(const std::string& folder, const std::string& name, const std::vector<std::string>& levels,
                            bool autoAdd, bool editable, bool locked, const std::string& id)
{
    std::string joined;
    for (const std::string& level : levels) {
        joined += (joined.empty() ? "" : ",") + level;
        MakeLevel("Maps/" + folder + "/" + level, level.substr(0, level.rfind('.')));
    }
    WriteUser("Maps/" + folder + "/tour.dat",
              FormatDataLines({"o0", "n" + name, locked ? "l1" : "l0", editable ? "e1" : "e0", autoAdd ? "a1" : "a0",
                               "u" + id, joined},
                              false));
}

// The text has no marker, so it is read as plain. Extra lines must each bring their own line end,
// or the last would run into the first grid line.
void MapStoreTest::MakeLevel(const std::string& relative, const std::string& name, const std::string& extraLines)
{
    WriteUser(relative, "i64\nn" + name + "\nu123\nl0\ne1\nt77\n" + extraLines + PlainGrid({}));
}

void MapStoreTest::WriteToursDat(const std::vector<std::string>& folders)
{
    WriteUser("Maps/tours.dat", FormatDataLines(folders, false));
}

// Replaces the fixture's store, so references from earlier calls become invalid. The user files
// stay, which lets a second call act as a restart.
RecordingStore& MapStoreTest::Initialized()
{
    m_store = std::make_unique<RecordingStore>();
    m_store->LoadDefaultNames();
    EXPECT_TRUE(m_store->Initialize());
    return *m_store;
}

RecordingStore& MapStoreTest::Loaded()
{
    m_store = std::make_unique<RecordingStore>();
    m_store->LoadDefaultNames();
    m_store->ReadToursFile();
    // The tour count comes from tours.dat, so that file has to be read before this loop.
    for (int32_t tour = 0; tour < m_store->TourCount(); ++tour) {
        m_store->ReadTourFile(tour);
    }
    return *m_store;
}

std::vector<std::string> Lines(const std::string& text)
{
    return ReadDataLines(text);
}

// Each text line holds one x with its 20 y values, so the cell {1, 2, 7} puts 7 third on the
// second line. For a repeated cell the last code wins, and cells outside 0 to 19 are ignored.
std::string PlainGrid(const std::vector<PlainCell>& cells)
{
    std::string text;
    for (int32_t x = 0; x < 20; ++x) {
        for (int32_t y = 0; y < 20; ++y) {
            int32_t code = 0;
            for (const PlainCell& cell : cells) {
                if (cell.x == x && cell.y == y) {
                    code = cell.code;
                }
            }
            text += std::to_string(code) + ",";
        }
        text += "\n";
    }
    return text;
}

std::string Keyed(const std::vector<std::string>& lines, char key)
{
    std::string value = "(none)";
    for (const std::string& line : lines) {
        // A line with nothing but the key gives an empty value, not "(none)". A level list can
        // match too: "a.map,b.map" as the last line gives ".map,b.map" for the key 'a'.
        if (!line.empty() && line[0] == key) {
            value = line.substr(1);
        }
    }
    return value;
}

void RemoveUserMaps()
{
    // With an error code remove_all doesn't throw on a file system error, which matters because
    // the fixture's destructor calls this.
    std::error_code ignored;
    for (const char* folder : {"Maps", "Cache", "Maps.part"}) {
        fs::remove_all(testenv::UserDataFolder() / folder, ignored);
    }
}

} // namespace maptest
