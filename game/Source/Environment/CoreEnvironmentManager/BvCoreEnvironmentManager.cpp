// The map store's start-up: the default names, the first start that copies
// the shipped maps in, the tour lists built from the user's "Maps" (tidied
// and renamed after their names), and what the store asks of the rest of the
// game (notices, sounds, translations) with the path and range helpers.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeAssert.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Environment/BvRaceLinks.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvGameStoreLinks.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <cstdio>
#include <unordered_set>

namespace {
// Where the shipped maps are, relative to the data folder (the working directory).
constexpr const char* kShippedMaps = "Maps";
} // namespace

BvCoreEnvironmentManager::BvCoreEnvironmentManager() : m_links(std::make_unique<BvGameStoreLinks>()) {}

// ---- Virtual operations

// Steps: the first start's copy; the tours of tours.dat (a delete cut short
// finished or undone, a tour whose folder a rename cut short left under
// another name found there, one whose folder is gone left out), then every
// other folder of the user's "Maps" in name order; then, tour by tour, its
// tour.dat, the level files that deletes and renames cut short left found
// again, in an auto-add tour its new level files joined, score files put
// back beside their levels or (in an auto-add tour) deleted when no level
// has them, every level file named after its level, and its files written
// back. Each file is written once at most, and only when it changed, so that
// a start takes a time in proportion to the tours; tours.dat is written last.
bool BvCoreEnvironmentManager::Initialize()
{
    m_startProblem = PrepareUserMaps(kShippedMaps);
    if (!m_startProblem.caption.empty()) {
        std::printf("%s: %s\n", m_startProblem.caption.c_str(), m_startProblem.text.c_str());
        return false;
    }
    const int32_t savedTour = m_currentTour;
    std::vector<std::string> listed;
    ReadToursFile(listed);
    FinishCutShortTourDeletes();
    const bool tourLeftOut = FindMovedTours();
    AddFoldersAsTours();
    const auto writeToursFile = [&] {
        if (!m_listOnDisk || *m_listOnDisk != m_tourFolders) {
            WriteToursFile();
        }
    };
    if (m_tourFolders.empty()) {
        writeToursFile();
        m_currentTour = savedTour;
        std::printf("Critical error: Tour data was not found!\n");
        return false;
    }
    m_toursFileHeld = true;
    m_starting = true;
    std::vector<int32_t> levelLeftOut;
    for (int32_t tour = 0; tour < TourCount(); ++tour) {
        if (InitializeTour(tour)) {
            levelLeftOut.push_back(tour);
        }
    }
    // What is gone is gone as if deleted, and leaves a level to race as a
    // delete does.
    Opened opened;
    for (const int32_t tour : levelLeftOut) {
        OpenBeforeChange(Lists(), tour, opened);
    }
    if (tourLeftOut) {
        OpenBeforeChange(Lists(), -1, opened);
    }
    m_starting = false;
    m_toursFileHeld = false;
    writeToursFile();
    m_currentTour = savedTour;
    return true;
}

void BvCoreEnvironmentManager::ReportError(const std::string& message)
{
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    KeAssertFailed("BvCoreEnvironmentManager::ReportError", __FILE__, __LINE__);
}

// ---- Default names and start-up

void BvCoreEnvironmentManager::LoadDefaultNames()
{
    SetDefaultNames(LineText(BvLine::NewLevelName), LineText(BvLine::NewTourName));
}

void BvCoreEnvironmentManager::SetDefaultNames(std::string backupLevelName, std::string defaultTourName)
{
    m_backupLevelName = std::move(backupLevelName);
    m_defaultTourName = std::move(defaultTourName);
}

void BvCoreEnvironmentManager::ResetToFirstLevel()
{
    m_noPlayer = true;
    m_blockSize = kBigBlockSize;
    m_gridSize = kBigBlockCells;
    m_currentTour = 0;
    m_currentLevel = 0;
    m_locked = false;
    m_editable = true;
    m_gatesFlag = false;
    Initialize();
    // A first tour without levels shows an empty level: a start makes
    // nothing the player did not make.
    if (LevelInRange(0, 0)) {
        ReadLevelFile(0, false);
    } else {
        BeginLevelRead(0, false);
        ReadLevelFrom("", false);
    }
    m_noPlayer = false;
}

// ---- What the map store asks of the race

// The race's hooks do nothing while there is no race.
void BvCoreEnvironmentManager::PlacePlayerOnStart(int32_t x, int32_t y)
{
    if (m_race != nullptr) {
        m_race->PlacePlayerAtCell(x, y);
    }
}

void BvCoreEnvironmentManager::SpawnLevelEntities()
{
    if (m_race != nullptr) {
        m_race->SpawnLevelEntities(EnemySpawnPositions(), m_blockSize);
    }
}

bool BvCoreEnvironmentManager::SaveScoreFromMemory(const std::string& oldScorePath, const std::string& newScorePath)
{
    return m_race != nullptr && m_race->SaveScoreAfterRename(oldScorePath, newScorePath);
}

// ---- Helpers

bool BvCoreEnvironmentManager::TourInRange(int32_t tour) const
{
    return tour >= 0 && tour < TourCount();
}

bool BvCoreEnvironmentManager::LevelInRange(int32_t tour, int32_t level) const
{
    return TourInRange(tour) && level >= 0 &&
           level < static_cast<int32_t>(m_tourLevels[static_cast<size_t>(tour)].size());
}

std::string BvCoreEnvironmentManager::TourPath(int32_t tour) const
{
    return "Maps/" + m_tourFolders[static_cast<size_t>(tour)];
}

std::string BvCoreEnvironmentManager::LevelPath(int32_t tour, int32_t level) const
{
    return TourPath(tour) + "/" + m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(level)];
}

// A folder in place of tours.dat, and the copies of it kept aside, are no
// tour: the write of the list moves such a folder aside as it moves any user
// file that could not be read, and no tour's folder is named so (tour folders
// begin with a capital).
void BvCoreEnvironmentManager::AddFoldersAsTours()
{
    const std::unordered_set<std::string> known(m_tourFolders.begin(), m_tourFolders.end());
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath("Maps"))) {
        const bool toursFile = entry.name == "tours.dat" || entry.name.starts_with("tours.dat.");
        const bool deleted = !TourOfDeletedName(entry.name).empty();
        if (entry.isDirectory && !toursFile && !deleted && IsSafeFolderName(entry.name) &&
            known.count(entry.name) == 0) {
            AppendTour(entry.name);
        } else if (!entry.isDirectory && platform::IsAtomicWriteTemporary(entry.name)) {
            // Left by a write that was cut short.
            platform::RemoveFile(UserPath("Maps/" + entry.name));
        }
    }
}

bool BvCoreEnvironmentManager::InitializeTour(int32_t tour)
{
    const std::string folder = UserPath(TourPath(tour));
    if (!platform::IsDirectory(folder)) {
        return false;
    }
    std::vector<std::string> read;
    const BvReadResult tourRead = ReadTourFile(tour, read);
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder)) {
        if (!entry.isDirectory && platform::IsAtomicWriteTemporary(entry.name)) {
            platform::RemoveFile(folder + "/" + entry.name);
        }
    }
    if (tourRead == BvReadResult::Failed) {
        return false;
    }
    FinishCutShortLevelDeletes(tour);
    const bool leftOut = FindMovedLevels(tour);
    TidyTourFolder(tour, platform::ListDirectory(folder));
    const bool written = RenameLevelsAfterNames(tour, read);
    UpdateTourFile(tour, false, tourRead == BvReadResult::Read || written ? &read : nullptr);
    return leftOut;
}

// In an auto-add tour, level files found in the folder join the tour. A
// score file whose level file is gone goes back beside the level that has
// its level id and no score file, where a rename cut short left it; in an
// auto-add tour one that no level has is deleted. A stem reaches up to the
// last ".", so "v1.5.dat" belongs to "v1.5.map".
void BvCoreEnvironmentManager::TidyTourFolder(int32_t tour, const std::vector<platform::DirectoryEntry>& listing)
{
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const bool autoAdd = m_tours[static_cast<size_t>(tour)].autoAdd;
    std::unordered_set<std::string> listed(levels.begin(), levels.end());
    const std::string folder = TourPath(tour) + "/";
    for (const platform::DirectoryEntry& entry : listing) {
        const size_t dot = entry.name.rfind('.');
        if (entry.isDirectory || entry.name == "tours.dat" || entry.name == "tour.dat" || dot == std::string::npos) {
            continue;
        }
        const std::string extension = entry.name.substr(dot);
        if (extension == ".map" && autoAdd && listed.insert(entry.name).second) {
            levels.push_back(entry.name);
        } else if (extension == ".dat" &&
                   !platform::PathExists(UserPath(folder + entry.name.substr(0, dot) + ".map")) &&
                   !ReuniteScoreFile(tour, entry.name) && autoAdd) {
            platform::RemoveFile(UserPath(folder + entry.name));
        }
    }
}

// Every level file ends up named after its level; a file keeps its old name
// when it cannot be moved, and one that could not be read keeps it too: its
// name is unknown. The tour's file names the new files before any is moved:
// cut short, the next start finds each by the name it holds.
bool BvCoreEnvironmentManager::RenameLevelsAfterNames(int32_t tour, std::vector<std::string>& read)
{
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string folder = TourPath(tour) + "/";
    m_currentTour = tour;
    const std::vector<std::string> old = levels;
    std::unordered_set<std::string> claimed;
    for (std::string& file : levels) {
        std::vector<std::string> lines;
        if (ReadDataFile(folder + file, lines) != BvReadResult::Failed) {
            std::string name = KeyedValue(lines, 'n');
            file = MakeUniqueName(false, name.empty() ? m_backupLevelName : name, folder, ".map", file, &claimed);
        }
        claimed.insert(file);
    }
    if (levels == old) {
        return false;
    }
    const std::vector<std::string> lines = BvTourFile{m_tours[static_cast<size_t>(tour)], levels}.Lines();
    if (platform::IsBehindUserLink(UserPath(folder)) || !WriteStoreFile(folder + "tour.dat", lines, false)) {
        levels = old;
        return false;
    }
    read = lines;
    for (size_t level = 0; level < levels.size(); ++level) {
        if (levels[level] == old[level]) {
            continue;
        }
        if (!platform::MoveWithoutReplacing(UserPath(folder + old[level]), UserPath(folder + levels[level]))) {
            levels[level] = old[level];
            continue;
        }
        platform::MoveWithoutReplacing(UserPath(folder + ScoreFileOf(old[level])),
                                       UserPath(folder + ScoreFileOf(levels[level])));
    }
    return true;
}
