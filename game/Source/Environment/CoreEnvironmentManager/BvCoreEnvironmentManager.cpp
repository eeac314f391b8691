#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeRandom.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvCoordinator.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Core/BvPopup.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaApp.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvLevelGenerator.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Menus/BvUiContainer.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <algorithm>
#include <cstdio>

namespace {
// Where the shipped maps are, relative to the data folder (the working directory).
constexpr const char* kShippedMaps = "Maps";
constexpr const char* kToursFile = "Maps/tours.dat";
constexpr int32_t kFirstRandomSuffix = 20;
constexpr float kNoticeVolume = 0.8f;

// Text lines of the notices.
constexpr int32_t kTextLevelUnlocked = 113;
constexpr int32_t kTextUnlockedTitle = 114;
constexpr int32_t kTextNotAllowedTitle = 120;
constexpr int32_t kTextTourIsFixed = 128;
constexpr int32_t kTextTourNotEditable = 129;
constexpr int32_t kTextTourUnlocked = 130;
constexpr int32_t kTextBackupLevelName = 9;
constexpr int32_t kTextDefaultTourName = 117;

std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// Two pseudo-random values written one after the other.
std::string NewId()
{
    const int32_t first = KeRand();
    return std::to_string(first) + std::to_string(KeRand());
}

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

constexpr const char* kEmptyFileNameCaption = "Error: Cannot generate empty filename";
constexpr const char* kEmptyFileNameText = "An unknown error occured while generating filename.";
} // namespace

// ---- Virtual operations

void BvCoreEnvironmentManager::SaveMap(bool asNew)
{
    if (m_levelFromDownloads && !asNew) {
        SaveDownloadedLevel();
        return;
    }
    if (!TourInRange(m_currentTour) || !IsSafeFolderName(m_tourFolders[m_currentTour])) {
        return;
    }
    const bool isNew = asNew || !LevelInRange(m_currentTour, m_currentLevel);
    NewLevelId();
    if (isNew) {
        AddNewLevelToTour();
    }
    platform::MakeDirectory(UserPath(TourPath(m_currentTour)));
    WriteMapFile(LevelPath(m_currentTour, m_currentLevel));
}

// Steps: the first start's copy; the tours of tours.dat, then every other
// folder of the user's "Maps" in name order; then, tour by tour, its tour.dat,
// in an auto-add tour its new level files joined and orphaned score files
// deleted, every level file named after its level, and its files written back.
bool BvCoreEnvironmentManager::Initialize()
{
    PrepareUserMaps(kShippedMaps);
    const int32_t savedTour = m_currentTour;
    ReadToursFile();
    AddFoldersAsTours();
    WriteToursFile();
    if (m_tourFolders.empty()) {
        m_currentTour = savedTour;
        std::printf("Critical error: Tour data was not found!\n");
        return false;
    }
    for (int32_t tour = 0; tour < TourCount(); ++tour) {
        if (!platform::IsDirectory(UserPath(TourPath(tour)))) {
            continue;
        }
        ReadTourFile(tour);
        if (m_tours[static_cast<size_t>(tour)].autoAdd) {
            TidyTourFolder(tour);
        }
        RenameLevelsAfterNames(tour);
        WriteToursFile();
        WriteTourFile(tour, false);
    }
    m_currentTour = savedTour;
    return true;
}

void BvCoreEnvironmentManager::ClearGrid()
{
    m_grid.Fill(BvTile::Blank);
}

void BvCoreEnvironmentManager::SetBlockSize(int32_t size)
{
    m_blockSize = size;
    m_gridSize = size == 64 ? 10 : 20;
}

int32_t BvCoreEnvironmentManager::GeneratedBlockType()
{
    return 1;
}

void BvCoreEnvironmentManager::OpenRedGates()
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) == BvTile::RedGate) {
                m_grid.Set(x, y, BvTile::Blank);
            }
        }
    }
}

void BvCoreEnvironmentManager::ReportError(std::string message)
{
    std::printf("%s\n", message.c_str());
    std::fflush(stdout);
    KeAssertFailed("BvCoreEnvironmentManager::ReportError", __FILE__, __LINE__);
}

BvTileCode BvCoreEnvironmentManager::GetCell(int32_t x, int32_t y) const
{
    return m_grid.Get(x, y);
}

void BvCoreEnvironmentManager::SetCell(int32_t x, int32_t y, BvTileCode code)
{
    m_grid.Set(x, y, code);
}

// ---- Default names and start-up

void BvCoreEnvironmentManager::LoadDefaultNames()
{
    SetDefaultNames(Text(kTextBackupLevelName), Text(kTextDefaultTourName));
}

void BvCoreEnvironmentManager::SetDefaultNames(std::string backupLevelName, std::string defaultTourName)
{
    m_backupLevelName = std::move(backupLevelName);
    m_defaultTourName = std::move(defaultTourName);
}

void BvCoreEnvironmentManager::ResetToFirstLevel()
{
    m_noPlayer = 1;
    m_blockSize = 64;
    m_gridSize = 10;
    m_currentTour = 0;
    m_currentLevel = 0;
    m_locked = 0;
    m_editable = 1;
    m_gatesFlag = 0;
    Initialize();
    ReadLevelFile(0, false);
    m_noPlayer = 0;
}

// ---- The grid

void BvCoreEnvironmentManager::ToggleBlockSize()
{
    SetBlockSize(m_blockSize == 32 ? 64 : 32);
}

bool BvCoreEnvironmentManager::IsPassable(int32_t x, int32_t y, bool strict) const
{
    if (x < 0 || y < 0 || x >= m_gridSize || y >= m_gridSize) {
        return false;
    }
    const BvTileCode code = m_grid.Get(x, y);
    if (BvTile::IsSolid(code)) {
        return false;
    }
    if (code != BvTile::RedGate) {
        return true;
    }
    return !strict && m_gatesFlag != 0;
}

std::vector<std::pair<float, float>> BvCoreEnvironmentManager::EnemySpawnPositions() const
{
    std::vector<std::pair<float, float>> positions;
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) == BvTile::Enemy) {
                positions.emplace_back(static_cast<float>(m_blockSize * x), static_cast<float>(m_blockSize * y));
            }
        }
    }
    return positions;
}

bool BvCoreEnvironmentManager::AllCellsEqual(BvTileCode code) const
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            if (m_grid.Get(x, y) != code) {
                return false;
            }
        }
    }
    return true;
}

void BvCoreEnvironmentManager::FillGrid(BvTileCode code)
{
    for (int32_t x = 0; x < m_gridSize; ++x) {
        for (int32_t y = 0; y < m_gridSize; ++y) {
            SetCell(x, y, code);
        }
    }
}

void BvCoreEnvironmentManager::ClearStartCells()
{
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            if (m_grid.Get(x, y) == BvTile::Start) {
                SetCell(x, y, BvTile::Blank);
            }
        }
    }
}

void BvCoreEnvironmentManager::GenerateLevel()
{
    BvLevelGenerator(*this).Generate();
}

// ---- The current level

void BvCoreEnvironmentManager::NewLevelId()
{
    m_levelId = NewId();
}

std::string BvCoreEnvironmentManager::CurrentLevelPath() const
{
    if (m_levelFromDownloads) {
        return m_downloadedLevelPath;
    }
    return LevelInRange(m_currentTour, m_currentLevel) ? LevelPath(m_currentTour, m_currentLevel) : std::string();
}

void BvCoreEnvironmentManager::SetLocked(bool locked)
{
    m_locked = locked ? 1 : 0;
    SetMapProperty('l', -1, -1, Flag(locked), "");
}

void BvCoreEnvironmentManager::SetEditable(bool editable)
{
    m_editable = editable ? 1 : 0;
    SetMapProperty('e', -1, -1, Flag(editable), "");
}

void BvCoreEnvironmentManager::SetLevelName()
{
    if (m_levelName.empty()) {
        m_levelName = m_backupLevelName;
    }
    SetMapProperty('n', -1, -1, m_levelName, "");
}

void BvCoreEnvironmentManager::ReloadLevel()
{
    if (!m_levelFromDownloads) {
        ReadLevelFile(m_currentLevel, false);
        return;
    }
    const std::string path = m_downloadedLevelPath;
    BeginLevelRead(m_currentLevel, true);
    m_downloadedLevelPath = path;
    ReadLevelFrom(path, true);
}

// ---- The files

void BvCoreEnvironmentManager::ReadToursFile()
{
    m_tourFolders.clear();
    m_tourLevels.clear();
    m_tours.clear();
    std::vector<std::string> lines;
    if (ReadDataFile(kToursFile, lines) != BvReadResult::Read) {
        return;
    }
    for (std::string& folder : lines) {
        // A name that is not one folder inside "Maps" would let a later
        // delete or rename reach elsewhere.
        if (IsSafeFolderName(folder)) {
            AppendTour(std::move(folder));
        }
    }
}

void BvCoreEnvironmentManager::WriteToursFile()
{
    WriteDataFile(kToursFile, m_tourFolders, false);
}

void BvCoreEnvironmentManager::ReadTourFile(int32_t tour)
{
    if (!TourInRange(tour)) {
        return;
    }
    const auto index = static_cast<size_t>(tour);
    m_tours[index] = BvTourEntry{};
    m_tourLevels[index].clear();
    std::vector<std::string> lines;
    if (ReadDataFile(TourPath(tour) + "/tour.dat", lines) != BvReadResult::Read) {
        return;
    }
    BvTourFile file = BvTourFile::Parse(lines);
    m_tours[index] = std::move(file.entry);
    m_tourLevels[index] = std::move(file.levels);
}

void BvCoreEnvironmentManager::WriteTourFile(int32_t tour, bool stampIds)
{
    if (!TourInRange(tour)) {
        return;
    }
    const auto index = static_cast<size_t>(tour);
    BvTourEntry& entry = m_tours[index];
    if (entry.tourId.empty()) {
        entry.tourId = NewId();
        stampIds = true;
    }
    const bool rename = !(entry.name.empty() && entry.fixed) && m_tourFolders[index] != ".";
    if (entry.name.empty() && !entry.fixed) {
        entry.name = m_defaultTourName;
    }
    if (stampIds) {
        const std::vector<std::string>& levels = m_tourLevels[index];
        for (size_t level = 0; level < levels.size(); ++level) {
            SetMapProperty('t', tour, static_cast<int32_t>(level), entry.tourId, levels[level]);
        }
    }
    if (IsSafeFolderName(m_tourFolders[index])) {
        platform::MakeDirectory(UserPath(TourPath(tour)));
    }
    if (rename) {
        RenameTourFolder(tour);
        WriteToursFile();
    }
    if (IsSafeFolderName(m_tourFolders[index])) {
        WriteDataFile(TourPath(tour) + "/tour.dat", BvTourFile{entry, m_tourLevels[index]}.Lines(), false);
    }
}

void BvCoreEnvironmentManager::ReadLevelFile(int32_t index, bool fromDownloads)
{
    BeginLevelRead(index, fromDownloads);
    if (fromDownloads) {
        if (index >= 0 && index < static_cast<int32_t>(m_downloadedMaps.size())) {
            m_downloadedLevelPath = "Cache/" + m_downloadedMaps[static_cast<size_t>(index)];
        }
        ReadLevelFrom(m_downloadedLevelPath, true);
        return;
    }
    if (!TourInRange(m_currentTour)) {
        ReadLevelFrom("", false);
        return;
    }
    if (!LevelInRange(m_currentTour, index)) {
        SaveMap(false);
        return;
    }
    ReadLevelFrom(LevelPath(m_currentTour, index), false);
}

void BvCoreEnvironmentManager::WriteMapFile(std::string relativePath)
{
    BvLevelFile level;
    level.blockSize = m_blockSize;
    level.name = m_levelName;
    level.levelId = m_levelId;
    level.locked = m_locked != 0;
    level.editable = m_editable != 0;
    level.tourId = TourInRange(m_currentTour) ? m_tours[static_cast<size_t>(m_currentTour)].tourId : std::string();
    level.grid = m_grid;
    if (WriteDataFile(relativePath, level.Lines(), true)) {
        for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
            for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
                if (m_grid.Get(x, y) == BvTile::Start) {
                    SetStart(x, y);
                }
            }
        }
    }
    PrepareLevelEntities();
}

std::string BvCoreEnvironmentManager::SetMapProperty(char key, int32_t tour, int32_t level, std::string value,
                                                     std::string file)
{
    // A downloaded level belongs to no tour: its level index is not one.
    if (level == -1 && m_levelFromDownloads) {
        return "";
    }
    tour = tour == -1 ? m_currentTour : tour;
    level = level == -1 ? m_currentLevel : level;
    if (!LevelInRange(tour, level)) {
        return "";
    }
    const std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    if (file.empty()) {
        file = levels[static_cast<size_t>(level)];
    }
    std::vector<std::string> lines;
    const BvReadResult read = ReadDataFile(TourPath(tour) + "/" + file, lines);
    if (read == BvReadResult::Failed) {
        return "";
    }
    std::string old;
    bool found = false;
    for (std::string& line : lines) {
        if (!line.empty() && line[0] == key) {
            old = line.substr(1);
            line = key + value;
            found = true;
        }
    }
    if (!found && read == BvReadResult::Read) {
        lines.push_back(key + value);
    }
    if (key == 'n' && value != old) {
        const std::string newFile = MakeUniqueFileName(false, value, TourPath(tour) + "/", ".map", "");
        RenameLevel(tour, level, newFile, lines);
        return old;
    }
    WriteDataFile(LevelPath(tour, level), lines, true);
    return old;
}

std::string BvCoreEnvironmentManager::GetMapProperty(char key, std::string file) const
{
    std::string path;
    if (!file.empty()) {
        path = TourInRange(m_currentTour) ? TourPath(m_currentTour) + "/" + file : std::string();
    } else {
        path = CurrentLevelPath();
    }
    std::vector<std::string> lines;
    if (path.empty() || ReadDataFile(path, lines) != BvReadResult::Read) {
        return "";
    }
    std::string value;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == key) {
            value = line.substr(1);
        }
    }
    return value;
}

std::string BvCoreEnvironmentManager::MakeUniqueFileName(bool isFolder, std::string name, std::string prefix,
                                                         std::string suffix, std::string current) const
{
    if (name.empty()) {
        KeFatalHalt(kEmptyFileNameCaption, std::string(kEmptyFileNameText) + BvErrorMessageSuffix);
    }
    // This is the one place where names become file names, and names come
    // from shared levels: nothing may make the name reach another folder.
    std::string base = FileStemOf(name);
    if (base.empty()) {
        base = FileStemOf(isFolder ? m_defaultTourName : m_backupLevelName);
    }
    if (base.empty()) {
        KeFatalHalt(kEmptyFileNameCaption, std::string(kEmptyFileNameText) + BvErrorMessageSuffix);
    }
    for (int32_t counter = 1;; ++counter) {
        std::string number;
        if (counter > 1) {
            number = "_" + std::to_string(counter < kFirstRandomSuffix ? counter : KeRand());
        }
        const std::string candidate = base + number + suffix;
        const std::string path = UserPath(prefix + candidate);
        const bool taken = isFolder ? platform::IsDirectory(path) : platform::PathExists(path);
        if (candidate == current || !taken) {
            return candidate;
        }
    }
}

// ---- The tours

std::vector<std::string> BvCoreEnvironmentManager::CurrentTourLevels() const
{
    return TourInRange(m_currentTour) ? m_tourLevels[static_cast<size_t>(m_currentTour)] : std::vector<std::string>();
}

std::string BvCoreEnvironmentManager::CurrentTourFolder() const
{
    return TourInRange(m_currentTour) ? m_tourFolders[static_cast<size_t>(m_currentTour)] : std::string();
}

void BvCoreEnvironmentManager::SelectTour(int32_t index)
{
    if (TourInRange(index)) {
        m_currentTour = index;
    }
}

BvTourEntry BvCoreEnvironmentManager::GetTour(int32_t index) const
{
    KE_ASSERT(TourInRange(index));
    return m_tours[static_cast<size_t>(index)];
}

void BvCoreEnvironmentManager::SetTour(int32_t index, BvTourEntry entry)
{
    KE_ASSERT(TourInRange(index));
    m_tours[static_cast<size_t>(index)] = std::move(entry);
}

void BvCoreEnvironmentManager::AddTour()
{
    AppendTour("");
    WriteTourFile(TourCount() - 1, true);
    WriteToursFile();
}

void BvCoreEnvironmentManager::DeleteTour(int32_t index)
{
    if (!TourInRange(index)) {
        return;
    }
    const std::string folder = m_tourFolders[static_cast<size_t>(index)];
    std::printf("Deleting Tour: '%s'\n", ("Maps/" + folder).c_str());
    // Only ever one folder directly inside the user's "Maps".
    const std::string path = UserPath("Maps/" + folder);
    const bool deleted =
        IsSafeFolderName(folder) && platform::IsDirectory(path) && platform::RemoveTreeInsideUserData(path);
    std::printf("ret %i\n", deleted ? 0 : 1);
    EraseTour(index);
    WriteToursFile();
}

bool BvCoreEnvironmentManager::MoveTourDown()
{
    return TourInRange(m_currentTour) && TourInRange(m_currentTour + 1) && SwapTourWith(m_currentTour + 1);
}

bool BvCoreEnvironmentManager::MoveTourUp()
{
    return TourInRange(m_currentTour) && TourInRange(m_currentTour - 1) && SwapTourWith(m_currentTour - 1);
}

bool BvCoreEnvironmentManager::MoveLevelDown(bool toEnd)
{
    if (!TourInRange(m_currentTour)) {
        return false;
    }
    const auto count = static_cast<int32_t>(m_tourLevels[static_cast<size_t>(m_currentTour)].size());
    return MoveLevel(toEnd ? count - 1 : m_currentLevel + 1);
}

bool BvCoreEnvironmentManager::MoveLevelUp(bool toFirst)
{
    if (m_currentLevel <= 0) {
        return false;
    }
    return MoveLevel(toFirst ? 0 : m_currentLevel - 1);
}

void BvCoreEnvironmentManager::UnlockNextLevel()
{
    const int32_t tour = m_currentTour;
    if (!TourInRange(tour)) {
        return;
    }
    const auto count = static_cast<int32_t>(m_tourLevels[static_cast<size_t>(tour)].size());
    const int32_t next = m_currentLevel + 1;
    if (LevelInRange(tour, next)) {
        const std::string name = GetMapProperty('n', m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(next)]);
        if (SetMapProperty('l', tour, next, "0", "") == "1") {
            ShowNotice(Text(kTextLevelUnlocked) + ": " + name, Text(kTextUnlockedTitle));
            PlaySound("Unlocked", kNoticeVolume);
        }
    } else if (m_currentLevel == count - 1 && TourInRange(tour + 1)) {
        UnlockNextTour(tour + 1);
    }
}

bool BvCoreEnvironmentManager::DeleteLevelFiles(int32_t tour, int32_t level, bool dropFromList)
{
    if (!LevelInRange(tour, level)) {
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string file = levels[static_cast<size_t>(level)];
    if (!platform::RemoveFile(UserPath(LevelPath(tour, level)))) {
        return false;
    }
    platform::RemoveFile(UserPath(TourPath(tour) + "/" + ScoreFileOf(file)));
    if (dropFromList) {
        levels.erase(levels.begin() + level);
        WriteTourFile(tour, false);
    }
    return true;
}

// ---- The downloaded levels

void BvCoreEnvironmentManager::MoveDownloadedMapDown(int32_t index, bool toEnd)
{
    const auto count = static_cast<int32_t>(m_downloadedMaps.size());
    if (index >= 0 && index < count - 1) {
        std::swap(m_downloadedMaps[static_cast<size_t>(index)],
                  m_downloadedMaps[static_cast<size_t>(toEnd ? count - 1 : index + 1)]);
    }
}

void BvCoreEnvironmentManager::MoveDownloadedMapUp(int32_t index, bool toFirst)
{
    const auto count = static_cast<int32_t>(m_downloadedMaps.size());
    if (index > 0 && index < count) {
        std::swap(m_downloadedMaps[static_cast<size_t>(index)],
                  m_downloadedMaps[static_cast<size_t>(toFirst ? 0 : index - 1)]);
    }
}

// ---- What the map store asks of the rest of the game

void BvCoreEnvironmentManager::ShowNotice(const std::string& message, const std::string& title)
{
    const BvUiContainer* container = C()->UiContainer();
    if (BvPopup* popup = container ? container->Popup() : nullptr) {
        popup->Show(1, false, 0, "", message, title);
    } else {
        std::printf("%s: %s\n", title.c_str(), message.c_str());
    }
}

void BvCoreEnvironmentManager::PlaySound(const std::string& name, float volume)
{
    const KaApp* app = C()->App();
    if (KeAudioManager* audio = app ? app->AudioManager() : nullptr) {
        audio->PlaySingle(name, false, false, 0.0f, 0.0f, 0.0f, volume, 1.0f);
    }
}

void BvCoreEnvironmentManager::PlacePlayerOnStart(int32_t /*x*/, int32_t /*y*/) {}

void BvCoreEnvironmentManager::SpawnLevelEntities() {}

bool BvCoreEnvironmentManager::SaveScoreFromMemory()
{
    return false;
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

std::string BvCoreEnvironmentManager::Text(int32_t line)
{
    const BvTranslationTable* translations = C()->Translations();
    KE_ASSERT(translations != nullptr);
    return translations->GetTranslation(line);
}

void BvCoreEnvironmentManager::AppendTour(std::string folder)
{
    m_tourFolders.push_back(std::move(folder));
    m_tourLevels.emplace_back();
    m_tours.emplace_back();
}

void BvCoreEnvironmentManager::EraseTour(int32_t tour)
{
    m_tourFolders.erase(m_tourFolders.begin() + tour);
    m_tourLevels.erase(m_tourLevels.begin() + tour);
    m_tours.erase(m_tours.begin() + tour);
}

void BvCoreEnvironmentManager::BeginLevelRead(int32_t index, bool fromDownloads)
{
    ClearGrid();
    if (m_blockSize == 32) {
        SetBlockSize(64);
    }
    m_currentLevel = index;
    m_levelName.clear();
    m_levelId.clear();
    m_locked = 0;
    m_editable = 1;
    m_levelFromDownloads = fromDownloads;
    m_downloadedLevelPath.clear();
}

void BvCoreEnvironmentManager::ReadLevelFrom(const std::string& path, bool fromDownloads)
{
    std::vector<std::string> lines;
    if (!path.empty() && ReadDataFile(path, lines) == BvReadResult::Read) {
        ApplyLevelFile(BvLevelFile::Parse(lines), fromDownloads, path);
    }
    if (m_levelName.empty()) {
        m_levelName = m_backupLevelName;
    }
    PrepareLevelEntities();
}

void BvCoreEnvironmentManager::ApplyLevelFile(const BvLevelFile& level, bool fromDownloads, const std::string& path)
{
    if (level.blockSize == 32 && m_blockSize == 64) {
        SetBlockSize(32);
    }
    if (level.hasName) {
        m_levelName = level.name;
    }
    m_levelId = level.levelId;
    m_locked = level.locked ? 1 : 0;
    m_editable = level.editable ? 1 : 0;
    if (level.hasTourId) {
        m_levelTourId = level.tourId;
        const bool foreign = !fromDownloads && TourInRange(m_currentTour) &&
            !m_tours[static_cast<size_t>(m_currentTour)].autoAdd &&
            m_tours[static_cast<size_t>(m_currentTour)].tourId != level.tourId;
        // One inconsistent local file is no reason to stop the game.
        if (foreign) {
            std::printf("Unknown Level added to tour: %s\n", path.c_str());
        }
    }
    m_grid = level.grid;
    if (level.hasStart) {
        SetStart(level.startX, level.startY);
    }
}

void BvCoreEnvironmentManager::PrepareLevelEntities()
{
    if (!m_noPlayer) {
        SpawnLevelEntities();
    }
}

void BvCoreEnvironmentManager::SetStart(int32_t x, int32_t y)
{
    m_startX = static_cast<float>(x);
    m_startY = static_cast<float>(y);
    if (!m_noPlayer) {
        PlacePlayerOnStart(x, y);
    }
}

void BvCoreEnvironmentManager::SaveDownloadedLevel()
{
    // Only back into the file it was read from, inside "Cache".
    if (!IsPlainRelativePath(m_downloadedLevelPath) || m_downloadedLevelPath.rfind("Cache/", 0) != 0) {
        return;
    }
    NewLevelId();
    WriteMapFile(m_downloadedLevelPath);
}

void BvCoreEnvironmentManager::AddNewLevelToTour()
{
    m_levelName = m_backupLevelName;
    m_locked = 0;
    m_editable = 1;
    const std::string file = MakeUniqueFileName(false, m_levelName, TourPath(m_currentTour) + "/", ".map", "");
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(m_currentTour)];
    levels.push_back(file);
    m_currentLevel = static_cast<int32_t>(levels.size()) - 1;
    m_levelFromDownloads = false;
    m_downloadedLevelPath.clear();
    WriteTourFile(m_currentTour, true);
}

void BvCoreEnvironmentManager::AddFoldersAsTours()
{
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath("Maps"))) {
        if (entry.isDirectory && IsSafeFolderName(entry.name) && !Contains(m_tourFolders, entry.name)) {
            AppendTour(entry.name);
        }
    }
}

// Level files found in the folder join the tour; a score file whose level
// file is gone is deleted. A stem reaches up to the last ".", so "v1.5.dat"
// belongs to "v1.5.map".
void BvCoreEnvironmentManager::TidyTourFolder(int32_t tour)
{
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string folder = TourPath(tour) + "/";
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath(TourPath(tour)))) {
        const size_t dot = entry.name.rfind('.');
        if (entry.isDirectory || entry.name == "tours.dat" || entry.name == "tour.dat" || dot == std::string::npos) {
            continue;
        }
        const std::string extension = entry.name.substr(dot);
        if (extension == ".map" && !Contains(levels, entry.name)) {
            levels.push_back(entry.name);
        } else if (extension == ".dat" && !platform::PathExists(UserPath(folder + entry.name.substr(0, dot) + ".map"))) {
            platform::RemoveFile(UserPath(folder + entry.name));
        }
    }
}

// Every level file ends up named after its level; a file keeps its old name
// when it cannot be moved.
void BvCoreEnvironmentManager::RenameLevelsAfterNames(int32_t tour)
{
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string folder = TourPath(tour) + "/";
    m_currentTour = tour;
    for (std::string& file : levels) {
        std::string name = GetMapProperty('n', file);
        if (name.empty()) {
            name = m_backupLevelName;
        }
        const std::string renamed = MakeUniqueFileName(false, name, folder, ".map", file);
        if (renamed != file && platform::MoveWithoutReplacing(UserPath(folder + file), UserPath(folder + renamed))) {
            platform::MoveWithoutReplacing(UserPath(folder + ScoreFileOf(file)), UserPath(folder + ScoreFileOf(renamed)));
            file = renamed;
        }
    }
}

// A new tour (no folder yet) gets its folder made; an existing one is moved.
// The new name is taken only once it is there.
void BvCoreEnvironmentManager::RenameTourFolder(int32_t tour)
{
    std::string& folder = m_tourFolders[static_cast<size_t>(tour)];
    const std::string renamed =
        MakeUniqueFileName(true, m_tours[static_cast<size_t>(tour)].name, "Maps/", "", folder);
    if (renamed == folder) {
        return;
    }
    const std::string target = UserPath("Maps/" + renamed);
    const bool done = IsSafeFolderName(folder) ? platform::MoveWithoutReplacing(UserPath("Maps/" + folder), target)
                                               : platform::MakeDirectory(target);
    if (done) {
        folder = renamed;
    }
}

// The new ".map" is written before anything of the old level is removed, so
// a failure on the way never loses the level or its best times.
void BvCoreEnvironmentManager::RenameLevel(int32_t tour, int32_t level, const std::string& newFile,
                                           const std::vector<std::string>& lines)
{
    const std::string oldFile = m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(level)];
    if (!WriteDataFile(TourPath(tour) + "/" + newFile, lines, true) || newFile == oldFile) {
        return;
    }
    m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(level)] = newFile;
    WriteTourFile(tour, false);
    // The tour's folder may have been renamed on the way.
    const std::string folder = TourPath(tour) + "/";
    const std::string oldScore = UserPath(folder + ScoreFileOf(oldFile));
    if (!SaveScoreFromMemory() && platform::PathExists(oldScore)) {
        platform::CopyFile(oldScore, UserPath(folder + ScoreFileOf(newFile)));
    }
    platform::RemoveFile(UserPath(folder + oldFile));
    platform::RemoveFile(oldScore);
}

bool BvCoreEnvironmentManager::MoveLevel(int32_t target)
{
    const int32_t tour = m_currentTour;
    if (!LevelInRange(tour, m_currentLevel) || !LevelInRange(tour, target)) {
        return false;
    }
    if (!m_tours[static_cast<size_t>(tour)].editable) {
        ShowNotice(Text(kTextTourNotEditable), Text(kTextNotAllowedTitle));
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    std::swap(levels[static_cast<size_t>(m_currentLevel)], levels[static_cast<size_t>(target)]);
    WriteTourFile(tour, false);
    return true;
}

// The level lists move with their tours, so that the three lists stay
// parallel whatever is written before the tours are read again.
bool BvCoreEnvironmentManager::SwapTourWith(int32_t other)
{
    const auto a = static_cast<size_t>(m_currentTour);
    const auto b = static_cast<size_t>(other);
    if (m_tours[a].fixed || m_tours[b].fixed) {
        ShowNotice(Text(kTextTourIsFixed), Text(kTextNotAllowedTitle));
        return false;
    }
    std::swap(m_tourFolders[a], m_tourFolders[b]);
    std::swap(m_tours[a], m_tours[b]);
    std::swap(m_tourLevels[a], m_tourLevels[b]);
    WriteToursFile();
    return true;
}

void BvCoreEnvironmentManager::UnlockNextTour(int32_t tour)
{
    BvTourEntry& entry = m_tours[static_cast<size_t>(tour)];
    const bool wasLocked = entry.locked != 0;
    entry.locked = 0;
    std::string previous;
    if (!m_tourLevels[static_cast<size_t>(tour)].empty()) {
        previous = SetMapProperty('l', tour, 0, "0", "");
    }
    WriteTourFile(tour, false);
    if (wasLocked || previous == "1") {
        ShowNotice(Text(kTextTourUnlocked) + ": " + m_tours[static_cast<size_t>(tour)].name, Text(kTextUnlockedTitle));
        PlaySound("UnlockedTour", kNoticeVolume);
    }
}
