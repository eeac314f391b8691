#pragma once

#include "Core/BvTranslationTable.h"
#include "Environment/BvRaceLinks.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "Environment/CoreEnvironmentManager/BvStoreLinks.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace maptest {

// Text line n of the test language reads "Text n", but for the two default names.
inline const std::string kBackupName = "New Level";
inline const std::string kDefaultTourName = "New Tour";

// A map store that records what it asks of the popup, the sounds and the race.
class RecordingStore : public BvCoreEnvironmentManager {
public:
    struct Notice {
        std::string message;
        std::string title;
    };

    RecordingStore();

    std::vector<Notice> notices;
    std::vector<std::pair<std::string, float>> sounds;
    std::vector<std::pair<int32_t, int32_t>> playerPlacements;
    int32_t entityPreparations = 0;

private:
    // The popup and the sounds, written down.
    class Links : public BvStoreLinks {
    public:
        explicit Links(RecordingStore& store) : m_store(store) {}
        void ShowNotice(const std::string& message, const std::string& title) override;
        void PlaySound(const std::string& name, float volume) override;

    private:
        RecordingStore& m_store;
    };
    // The race, written down where the store places the player and spawns
    // the level's entities; it keeps no score table to save.
    class Race : public BvRaceLinks {
    public:
        explicit Race(RecordingStore& store) : m_store(store) {}
        void PlacePlayerAtCell(int32_t column, int32_t row) override;
        void SpawnLevelEntities(const std::vector<std::pair<float, float>>& enemyPositions, int32_t blockSize) override;

    private:
        RecordingStore& m_store;
    };

    Race m_race{*this};
};

// Every test starts without a user "Maps" or "Cache", inside a game folder of
// its own (where the shipped "Maps" would be), with a bare coordinator whose
// translations give the store its texts.
class MapStoreTest : public testing::Test {
protected:
    MapStoreTest();
    ~MapStoreTest() override;

    static std::filesystem::path User(const std::string& relative);
    // The game folder that holds the shipped "Maps".
    std::filesystem::path Game(const std::string& relative) const;

    static void WriteUser(const std::string& relative, const std::string& contents);
    static std::string ReadUser(const std::string& relative);
    static bool UserExists(const std::string& relative);
    // The file's logical lines, descrambled.
    static std::vector<std::string> UserLines(const std::string& relative);
    // Writes a file in its scrambled form.
    static void WriteScrambled(const std::string& relative, const std::vector<std::string>& lines);

    // A tour folder with its tour.dat (scrambled) and the given level files
    // (plain text, each named after its file's stem unless given).
    static void MakeTour(const std::string& folder, const std::string& name, const std::vector<std::string>& levels,
                         bool autoAdd = true, bool editable = true, bool locked = false, const std::string& id = "77");
    static void MakeLevel(const std::string& relative, const std::string& name, const std::string& extraLines = "");
    static void WriteToursDat(const std::vector<std::string>& folders);

    RecordingStore& Store() { return *m_store; }
    // A fresh store through its initialisation, as at a start.
    RecordingStore& Initialized();
    // A fresh store that has only read tours.dat and every tour.dat (nothing
    // renamed or written).
    RecordingStore& Loaded();

private:
    testenv::ScopedFolder m_game{"game"};
    std::filesystem::path m_oldDirectory;
    std::unique_ptr<BvTranslationTable> m_translations;
    std::unique_ptr<BvCoordinator> m_coordinator;
    std::unique_ptr<RecordingStore> m_store;
};

// The plain text of a level file: keyed lines, then 20 grid lines of Blank
// with the given cells set.
struct PlainCell {
    int32_t x;
    int32_t y;
    int32_t code;
};
std::string PlainGrid(const std::vector<PlainCell>& cells);

// The lines of a text, split at LF (a final line end adds no line).
std::vector<std::string> Lines(const std::string& text);

// Removes the user data folder's maps and cache (and an unfinished first-start copy).
void RemoveUserMaps();

// The value of the last line that starts with the key, "(none)" without one.
std::string Keyed(const std::vector<std::string>& lines, char key);

} // namespace maptest
