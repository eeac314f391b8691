// The map store's current level: saving it, its flags and name, and reading
// it in from a tour or the downloads.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Platform/FileSystem.h"

#include <cstdio>

namespace {
std::string Flag(bool value)
{
    return value ? "1" : "0";
}
} // namespace

// ---- Virtual operations

bool BvCoreEnvironmentManager::SaveMap(bool asNew)
{
    // A downloaded level is saved through its own path, unless it is saved as new: then it is
    // added to the current tour like any other level.
    if (m_levelFromDownloads && !asNew) {
        return SaveDownloadedMap();
    }
    // The range test must stay first, because the tests after it use m_currentTour as an index.
    if (!TourInRange(m_currentTour) || !IsSafeFolderName(m_tourFolders[m_currentTour]) ||
        RefuseUnreadTour(m_currentTour)) {
        return false;
    }
    // A current level index outside the tour's list has no file to overwrite, so that save also
    // adds a level.
    const bool isNew = asNew || !LevelInRange(m_currentTour, m_currentLevel);
    // A save that fails leaves the level as it was, its id included: the
    // best times of its file still belong to it.
    const std::string keptId = m_levelId;
    // The id changes on every save that gets this far, overwrites included, and is set before the
    // write so that a failure can put the old one back.
    NewLevelId();
    platform::MakeDirectory(UserPath(TourPath(m_currentTour)));
    const bool written = isNew ? AddNewLevelToTour() : WriteMapFile(LevelPath(m_currentTour, m_currentLevel));
    if (!written) {
        m_levelId = keptId;
    }
    return written;
}

// ---- The current level

std::string BvCoreEnvironmentManager::CurrentLevelPath() const
{
    if (m_levelFromDownloads) {
        return m_downloadedMapPath;
    }
    // Without a valid level the path is empty, which ReadLevelFrom takes as nothing to read.
    return LevelInRange(m_currentTour, m_currentLevel) ? LevelPath(m_currentTour, m_currentLevel) : std::string();
}

bool BvCoreEnvironmentManager::SetLocked(bool locked)
{
    m_locked = locked;
    // The result tells only whether the file was written; m_locked has its new value by then.
    return ChangeMapProperty('l', -1, -1, Flag(locked), "").written;
}

bool BvCoreEnvironmentManager::SetEditable(bool editable)
{
    m_editable = editable;
    return ChangeMapProperty('e', -1, -1, Flag(editable), "").written;
}

bool BvCoreEnvironmentManager::SetLevelName()
{
    // An empty name is replaced by the backup name before it is written, so the file does not get
    // a blank one.
    if (m_levelName.empty()) {
        m_levelName = m_backupLevelName;
    }
    return ChangeMapProperty('n', -1, -1, m_levelName, "").written;
}

void BvCoreEnvironmentManager::ReloadLevel()
{
    if (!m_levelFromDownloads) {
        ReadLevelFile(m_currentLevel, false);
        return;
    }
    // The path is copied first because BeginLevelRead clears m_downloadedMapPath; it is then
    // restored for later saves and reloads.
    const std::string path = m_downloadedMapPath;
    BeginLevelRead(m_currentLevel, true);
    m_downloadedMapPath = path;
    ReadLevelFrom(path, true);
}

// ---- Helpers

void BvCoreEnvironmentManager::BeginLevelRead(int32_t index, bool fromDownloads)
{
    ClearGrid();
    // Every read starts from big blocks, whatever the previous level used. ApplyLevelFile relies
    // on this, as it only ever switches to small ones.
    if (m_blockSize == kSmallBlockSize) {
        SetBlockSize(kBigBlockSize);
    }
    m_currentLevel = index;
    m_levelName.clear();
    m_levelId.clear();
    m_locked = false;
    m_editable = true;
    m_levelFromDownloads = fromDownloads;
    m_downloadedMapPath.clear();
}

void BvCoreEnvironmentManager::ReadLevelFrom(const std::string& path, bool fromDownloads)
{
    std::vector<std::string> lines;
    // If the path is empty or the read fails, the blank grid and defaults from BeginLevelRead
    // stay, and the level still gets the backup name and its entities.
    if (!path.empty() && ReadDataFile(path, lines) == BvReadResult::Read) {
        ApplyLevelFile(BvLevelFile::Parse(lines), fromDownloads, path);
    }
    if (m_levelName.empty()) {
        m_levelName = m_backupLevelName;
    }
    // Runs last, once the grid, block size and start from the file are in place.
    PrepareLevelEntities();
}

BvLevelOutline BvCoreEnvironmentManager::LevelOutline(int32_t tour, int32_t level) const
{
    std::vector<std::string> lines;
    BvLevelOutline outline;
    // The range test guards LevelPath, and a level that cannot be read returns the default
    // outline.
    if (!LevelInRange(tour, level) || ReadDataFile(LevelPath(tour, level), lines) != BvReadResult::Read) {
        return outline;
    }
    const BvLevelFile file = BvLevelFile::Parse(lines);
    // As ReadLevelFrom: every level starts at 64, and only a 32 in the file changes it.
    outline.blockSize = file.blockSize == kSmallBlockSize ? kSmallBlockSize : outline.blockSize;
    // Only the cells in play at this block size are searched, so a Start or Finish stored beyond
    // the big-block area does not count.
    const int32_t n = outline.blockSize == kSmallBlockSize ? BvTileGrid::Size : kBigBlockCells;
    bool start = false;
    bool finish = false;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            start = start || file.grid.Get(x, y) == BvTile::Start;
            finish = finish || file.grid.Get(x, y) == BvTile::Finish;
        }
    }
    // A level needs at least one Start and one Finish cell to be raceable.
    outline.raceable = start && finish;
    return outline;
}

void BvCoreEnvironmentManager::ApplyLevelFile(const BvLevelFile& level, bool fromDownloads, const std::string& path)
{
    if (level.blockSize == kSmallBlockSize && m_blockSize == kBigBlockSize) {
        SetBlockSize(kSmallBlockSize);
    }
    // Without a name in the file, m_levelName stays as it was, empty after BeginLevelRead, and
    // ReadLevelFrom then fills in the backup name.
    if (level.hasName) {
        m_levelName = level.name;
    }
    m_levelId = level.levelId;
    m_locked = level.locked;
    m_editable = level.editable;
    if (level.hasTourId) {
        m_levelTourId = level.tourId;
        // A level is foreign when it was read locally into a listed tour that has autoAdd off and
        // a different tour id. The mismatch is only logged, and loading goes on.
        const bool foreign = !fromDownloads && TourInRange(m_currentTour) &&
                             !m_tours[static_cast<size_t>(m_currentTour)].autoAdd &&
                             m_tours[static_cast<size_t>(m_currentTour)].tourId != level.tourId;
        // One inconsistent local file is no reason to stop the game.
        if (foreign) {
            std::printf("Unknown Level added to tour: %s\n", path.c_str());
        }
    }
    // The grid is replaced before SetStart, which also places the player unless m_noPlayer is set.
    m_grid = level.grid;
    if (level.hasStart) {
        SetStart(level.startX, level.startY);
    }
}
