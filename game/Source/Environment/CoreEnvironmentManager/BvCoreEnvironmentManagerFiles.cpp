// The map store's files: "Maps/tours.dat", each tour's "tour.dat", the level
// files with their properties, the unique file names made from level and
// tour names, and the renames that follow a changed name.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeFatalHalt.h"
#include "App/KeRandom.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Core/BvLine.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
constexpr const char* kToursFile = "Maps/tours.dat";
constexpr int32_t kFirstRandomSuffix = 20;
// Far more than a folder of the player's own levels needs.
constexpr int32_t kMostNameTries = 5000;

// Two pseudo-random values written one after the other.
std::string NewId()
{
    const int32_t first = KeRand();
    return std::to_string(first) + std::to_string(KeRand());
}

constexpr const char* kEmptyFileNameCaption = "Error: Cannot generate empty filename";
constexpr const char* kEmptyFileNameText = "An unknown error occured while generating filename.";
constexpr const char* kNoFreeNameCaption = "Error: Cannot generate filename";
} // namespace

// ---- The current level

void BvCoreEnvironmentManager::NewLevelId()
{
    m_levelId = NewId();
}

// ---- The files

void BvCoreEnvironmentManager::ReadToursFile()
{
    std::vector<std::string> lines;
    ReadToursFile(lines);
}

bool BvCoreEnvironmentManager::WriteToursFile()
{
    // A start writes the list once, when it has gone through every tour; a
    // new tour, once it is made.
    if (m_toursFileHeld) {
        return true;
    }
    const bool written = WriteStoreFile(kToursFile, m_tourFolders, false);
    m_listOnDisk.reset();
    if (written) {
        m_listOnDisk = m_tourFolders;
    }
    return written;
}

void BvCoreEnvironmentManager::ReadTourFile(int32_t tour)
{
    std::vector<std::string> lines;
    ReadTourFile(tour, lines);
}

bool BvCoreEnvironmentManager::WriteTourFile(int32_t tour, bool stampIds)
{
    return UpdateTourFile(tour, stampIds, nullptr);
}

void BvCoreEnvironmentManager::ReadLevelFile(int32_t index, bool fromDownloads)
{
    BeginLevelRead(index, fromDownloads);
    if (fromDownloads) {
        if (index >= 0 && index < static_cast<int32_t>(m_downloadedMaps.size())) {
            m_downloadedMapPath = "Cache/" + m_downloadedMaps[static_cast<size_t>(index)];
        }
        ReadLevelFrom(m_downloadedMapPath, true);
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

bool BvCoreEnvironmentManager::WriteMapFile(const std::string& relativePath)
{
    BvLevelFile level;
    level.blockSize = m_blockSize;
    level.name = m_levelName;
    level.levelId = m_levelId;
    level.locked = m_locked;
    level.editable = m_editable;
    level.tourId = TourInRange(m_currentTour) ? m_tours[static_cast<size_t>(m_currentTour)].tourId : std::string();
    level.grid = m_grid;
    const bool written = WriteStoreFile(relativePath, level.Lines(), true);
    if (written) {
        for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
            for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
                if (m_grid.Get(x, y) == BvTile::Start) {
                    SetStart(x, y);
                }
            }
        }
    }
    PrepareLevelEntities();
    return written;
}

std::string BvCoreEnvironmentManager::SetMapProperty(char key, int32_t tour, int32_t level, const std::string& value,
                                                     std::string file)
{
    return ChangeMapProperty(key, tour, level, value, std::move(file)).old;
}

std::string BvCoreEnvironmentManager::WriteErrorLine() const
{
    if (m_failedWrite.empty()) {
        return "";
    }
    return LineText(BvLine::NotSaved) + ": " + m_failedWrite.substr(m_failedWrite.rfind('/') + 1);
}

std::string BvCoreEnvironmentManager::GetMapProperty(char key, const std::string& file) const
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
    return KeyedValue(lines, key);
}

std::string BvCoreEnvironmentManager::MakeUniqueFileName(bool isFolder, const std::string& name,
                                                         const std::string& prefix, const std::string& suffix,
                                                         const std::string& current) const
{
    return MakeUniqueName(isFolder, name, prefix, suffix, current, nullptr);
}

// Claimed: names given out already that are not on disk yet.
std::string BvCoreEnvironmentManager::MakeUniqueName(bool isFolder, const std::string& name, const std::string& prefix,
                                                     const std::string& suffix, const std::string& current,
                                                     const std::unordered_set<std::string>* claimed) const
{
    if (name.empty()) {
        KeFatalHalt(kEmptyFileNameCaption, std::string(kEmptyFileNameText) + BvErrorMessageSuffix);
    }
    // This is the one place where names become file names, and names come
    // from shared maps: nothing may make the name reach another folder.
    std::string base = FileStemOf(name);
    if (base.empty()) {
        base = FileStemOf(isFolder ? m_defaultTourName : m_backupLevelName);
    }
    if (base.empty()) {
        KeFatalHalt(kEmptyFileNameCaption, std::string(kEmptyFileNameText) + BvErrorMessageSuffix);
    }
    for (int32_t counter = 1; counter <= kMostNameTries; ++counter) {
        std::string number;
        if (counter > 1) {
            number = "_" + std::to_string(counter < kFirstRandomSuffix ? counter : KeRand());
        }
        const std::string candidate = base + number + suffix;
        const std::string path = UserPath(prefix + candidate);
        const bool taken = (isFolder ? platform::IsDirectory(path) : platform::PathExists(path)) ||
                           (claimed != nullptr && claimed->count(candidate) != 0);
        if (candidate == current || !taken) {
            return candidate;
        }
    }
    KeFatalHalt(kNoFreeNameCaption, "No free name for '" + base + suffix + "' in '" + prefix + "' after " +
                                        std::to_string(kMostNameTries) + " tries." + BvErrorMessageSuffix);
}

// ---- Helpers

BvReadResult BvCoreEnvironmentManager::ReadToursFile(std::vector<std::string>& lines)
{
    m_unreadTours.clear();
    m_tourFolders.clear();
    m_tourLevels.clear();
    m_tours.clear();
    m_listOnDisk.reset();
    BvMarker marker = BvMarker::Absent;
    const BvReadResult read = ReadDataFile(kToursFile, lines, &marker);
    // Read plain, the lines of a list whose marker was damaged name folders
    // that are not there: the list is one that could not be read, kept
    // beside once a list is written in its place.
    const auto namesAFolder = [](const std::string& folder) {
        return IsSafeFolderName(folder) && platform::IsDirectory(UserPath("Maps/" + folder));
    };
    if (read == BvReadResult::Read && (marker == BvMarker::Damaged || (marker == BvMarker::Absent && !lines.empty() &&
                                                                       std::ranges::none_of(lines, namesAFolder)))) {
        platform::MarkUnreadable(UserPath(kToursFile));
        std::printf("Not read: %s does not read as a tour list; the tours are taken in name order.\n",
                    UserPath(kToursFile).c_str());
        lines.clear();
        return BvReadResult::Failed;
    }
    if (read == BvReadResult::Read) {
        m_listOnDisk = lines;
    }
    for (const std::string& folder : lines) {
        // A name that is not one folder inside "Maps" would let a later
        // delete or rename reach elsewhere.
        if (IsSafeFolderName(folder)) {
            AppendTour(folder);
        }
    }
    return read;
}

BvReadResult BvCoreEnvironmentManager::ReadTourFile(int32_t tour, std::vector<std::string>& lines)
{
    lines.clear();
    if (!TourInRange(tour)) {
        return BvReadResult::Missing;
    }
    const auto index = static_cast<size_t>(tour);
    m_tours[index] = BvTourEntry{};
    m_tourLevels[index].clear();
    BvMarker marker = BvMarker::Absent;
    const BvReadResult read = ReadDataFile(TourPath(tour) + "/tour.dat", lines, &marker);
    if (read == BvReadResult::Failed) {
        KeepUnreadTour(tour, "its tour.dat could not be read");
    }
    if (read != BvReadResult::Read) {
        return read;
    }
    // A tour.dat always names its tour: without a name line, or behind a
    // damaged marker (whose lines, read plain, may start like keys by chance),
    // it is one that could not be read.
    if (marker == BvMarker::Damaged ||
        std::ranges::none_of(lines, [](const std::string& line) { return !line.empty() && line[0] == 'n'; })) {
        platform::MarkUnreadable(UserPath(TourPath(tour) + "/tour.dat"));
        KeepUnreadTour(tour, "its tour.dat does not read as a tour");
        lines.clear();
        return BvReadResult::Failed;
    }
    m_unreadTours.erase(m_tourFolders[index]);
    BvTourFile file = BvTourFile::Parse(lines);
    m_tours[index] = std::move(file.entry);
    // Every start renames the levels' files and their score files after their
    // names: an entry naming anything but a level file directly inside the
    // tour's folder would move, rewrite or delete some other file.
    for (std::string& level : file.levels) {
        if (IsPlainLevelFileName(level)) {
            m_tourLevels[index].push_back(std::move(level));
        } else {
            std::printf("Skipped level '%s' of tour '%s': not a level file name.\n", level.c_str(),
                        m_tourFolders[index].c_str());
        }
    }
    return read;
}

BvCoreEnvironmentManager::PropertyChange BvCoreEnvironmentManager::ChangeMapProperty(char key, int32_t tour,
                                                                                     int32_t level,
                                                                                     const std::string& value,
                                                                                     std::string file)
{
    // A downloaded map belongs to no tour: its level index is not one.
    if (level == -1 && m_levelFromDownloads) {
        return {};
    }
    tour = tour == -1 ? m_currentTour : tour;
    level = level == -1 ? m_currentLevel : level;
    if (!LevelInRange(tour, level) || RefuseUnreadTour(tour)) {
        return {};
    }
    const std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    if (file.empty()) {
        file = levels[static_cast<size_t>(level)];
    }
    std::vector<std::string> lines;
    const BvReadResult read = ReadDataFile(TourPath(tour) + "/" + file, lines);
    if (read == BvReadResult::Failed) {
        NoteFailedWrite(TourPath(tour) + "/" + file);
        return {};
    }
    const std::vector<std::string> before = lines;
    PropertyChange change;
    bool found = false;
    for (std::string& line : lines) {
        if (!line.empty() && line[0] == key) {
            change.old = line.substr(1);
            line = key + value;
            found = true;
        }
    }
    if (!found && read == BvReadResult::Read) {
        lines.push_back(key + value);
    }
    if (key == 'n' && value != change.old) {
        const std::string newFile = MakeUniqueFileName(false, value, TourPath(tour) + "/", ".map", "");
        change.written = RenameLevel(tour, level, newFile, lines);
        return change;
    }
    // A file that already says so is not written again: each write is a
    // place to fail.
    change.written =
        (read == BvReadResult::Read && lines == before) || WriteStoreFile(LevelPath(tour, level), lines, true);
    return change;
}

bool BvCoreEnvironmentManager::WriteStoreFile(const std::string& relative, const std::vector<std::string>& lines,
                                              bool endLastLine)
{
    if (WriteDataFile(relative, lines, endLastLine)) {
        return true;
    }
    NoteFailedWrite(relative);
    return false;
}

void BvCoreEnvironmentManager::NoteFailedWrite(const std::string& relative)
{
    const int error = errno;
    m_failedWrite = relative;
    std::printf("Not saved: %s (%s).\n", UserPath(relative).c_str(), std::strerror(error));
}

// The steps of WriteTourFile; the file itself is not written again when it
// would hold what it was last read with (read, when given).
bool BvCoreEnvironmentManager::UpdateTourFile(int32_t tour, bool stampIds, const std::vector<std::string>* read)
{
    if (!TourInRange(tour)) {
        return false;
    }
    const auto index = static_cast<size_t>(tour);
    if (RefuseUnreadTour(tour)) {
        return false;
    }
    BvTourEntry& entry = m_tours[index];
    if (entry.tourId.empty()) {
        entry.tourId = NewId();
        stampIds = true;
    }
    const bool rename = !(entry.name.empty() && entry.fixed) && m_tourFolders[index] != ".";
    if (entry.name.empty() && !entry.fixed) {
        entry.name = m_defaultTourName;
    }
    bool written = true;
    if (stampIds) {
        const std::vector<std::string>& levels = m_tourLevels[index];
        for (size_t level = 0; level < levels.size(); ++level) {
            written = ChangeMapProperty('t', tour, static_cast<int32_t>(level), entry.tourId, levels[level]).written &&
                      written;
        }
    }
    if (IsSafeFolderName(m_tourFolders[index])) {
        platform::MakeDirectory(UserPath(TourPath(tour)));
    }
    // A new name moves the folder, then the list names it, then its
    // tour.dat holds the name: cut short, the start finds the folder by the
    // name its tour.dat still holds (and names it back), and a list that
    // could not be written is undone by moving the folder back. At the start
    // the tour.dat holds the new name already, and the list comes first.
    std::string movedFrom;
    if (rename && RenameTourFolder(tour, movedFrom) && !m_starting && !movedFrom.empty() && !WriteToursFile()) {
        UndoTourRename(tour, movedFrom, false);
        return false;
    }
    if (!IsSafeFolderName(m_tourFolders[index])) {
        return false;
    }
    const std::vector<std::string> lines = BvTourFile{entry, m_tourLevels[index]}.Lines();
    // By what it means: a tour without levels reads without its empty last
    // line, and a file without some keys means their defaults.
    if (read != nullptr && BvTourFile::Parse(*read).Lines() == lines) {
        return written;
    }
    if (!WriteStoreFile(TourPath(tour) + "/tour.dat", lines, false)) {
        if (!m_starting && !movedFrom.empty()) {
            UndoTourRename(tour, movedFrom, true);
        }
        return false;
    }
    return written;
}

// A tour whose file is there but cannot be read keeps everything of it where
// it is, tour file, folder and level files, until that file reads again:
// written anew it would lose the order of its levels, its name and its id.
// Meanwhile it shows what can be known without it: the level files of its
// folder in name order, its folder's name and the tour id its levels carry.
void BvCoreEnvironmentManager::KeepUnreadTour(int32_t tour, const char* why)
{
    const auto index = static_cast<size_t>(tour);
    m_unreadTours.insert(m_tourFolders[index]);
    BvTourEntry& entry = m_tours[index];
    entry.name = m_tourFolders[index];
    for (const platform::DirectoryEntry& file : platform::ListDirectory(UserPath(TourPath(tour)))) {
        if (file.isDirectory || !IsPlainLevelFileName(file.name)) {
            continue;
        }
        m_tourLevels[index].push_back(file.name);
        std::vector<std::string> lines;
        if (entry.tourId.empty() && ReadDataFile(TourPath(tour) + "/" + file.name, lines) == BvReadResult::Read) {
            entry.tourId = KeyedValue(lines, 't');
        }
    }
    std::printf("Kept tour %s as it is: %s.\n", TourPath(tour).c_str(), why);
}

// A new tour (no folder yet) gets its folder made; an existing one is moved.
// The new name is taken only once it is there. At the start the list names
// the new folder before it is moved: cut short, the next start finds the
// folder by the name its tour.dat holds.
bool BvCoreEnvironmentManager::RenameTourFolder(int32_t tour, std::string& movedFrom)
{
    std::string& folder = m_tourFolders[static_cast<size_t>(tour)];
    const std::string renamed = MakeUniqueFileName(true, m_tours[static_cast<size_t>(tour)].name, "Maps/", "", folder);
    if (renamed == folder) {
        return false;
    }
    const std::string target = UserPath("Maps/" + renamed);
    if (!IsSafeFolderName(folder)) {
        if (!platform::MakeDirectory(target)) {
            NoteFailedWrite("Maps/" + renamed);
            return false;
        }
        folder = renamed;
        return true;
    }
    const std::string old = folder;
    if (m_starting) {
        // What would only fail is not tried: a start would write the list twice for it every time.
        if (platform::PathExists(target) || platform::IsBehindUserLink(UserPath("Maps/" + old))) {
            return false;
        }
        folder = renamed;
        const bool listed = WriteStoreFile(kToursFile, m_tourFolders, false);
        if (listed) {
            m_listOnDisk = m_tourFolders;
        }
        folder = old;
        if (!listed) {
            return false;
        }
    }
    if (!MoveTourFolder(tour, renamed)) {
        folder = old;
        if (m_starting && WriteStoreFile(kToursFile, m_tourFolders, false)) {
            m_listOnDisk = m_tourFolders;
        }
        return false;
    }
    movedFrom = old;
    return true;
}

void BvCoreEnvironmentManager::UndoTourRename(int32_t tour, const std::string& oldFolder, bool listed)
{
    const std::string renamed = m_tourFolders[static_cast<size_t>(tour)];
    const std::string failed = m_failedWrite;
    // A folder that cannot go back stays where the list names it; its
    // tour.dat still holds the old name, and the next start names it back.
    // So does one whose list cannot be written back.
    const bool undone =
        MoveTourFolder(tour, oldFolder) && (!listed || WriteToursFile() || !MoveTourFolder(tour, renamed));
    m_failedWrite = failed;
    if (m_tourFolders[static_cast<size_t>(tour)] == oldFolder) {
        std::printf("Renamed Maps/%s back to Maps/%s: the new name could not be saved.\n", renamed.c_str(),
                    oldFolder.c_str());
    } else if (!undone) {
        std::printf("Left Maps/%s as it is: the new name could not be saved, and the next start names it back.\n",
                    renamed.c_str());
    }
}

// The folder's new name is taken only once it is there.
bool BvCoreEnvironmentManager::MoveTourFolder(int32_t tour, const std::string& to)
{
    std::string& folder = m_tourFolders[static_cast<size_t>(tour)];
    if (!platform::MoveWithoutReplacing(UserPath("Maps/" + folder), UserPath("Maps/" + to))) {
        return false;
    }
    const bool unread = m_unreadTours.erase(folder) != 0;
    folder = to;
    if (unread) {
        m_unreadTours.insert(folder);
    }
    return true;
}

// The file moves under its new name first, still holding the old one, with
// its best times; then the tour lists it; then it takes the new name. Cut
// short, the start finds a file the list misses by the name it holds, and
// names it after that name again; nothing is removed before the new name is
// written. A step that fails puts the files back where the list has them.
bool BvCoreEnvironmentManager::RenameLevel(int32_t tour, int32_t level, const std::string& newFile,
                                           const std::vector<std::string>& lines)
{
    std::string& entry = m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(level)];
    const std::string oldFile = entry;
    const std::string folder = TourPath(tour) + "/";
    if (newFile == oldFile) {
        return WriteStoreFile(folder + newFile, lines, true);
    }
    const std::string oldScore = UserPath(folder + ScoreFileOf(oldFile));
    const std::string newScore = UserPath(folder + ScoreFileOf(newFile));
    if (!platform::MoveWithoutReplacing(UserPath(folder + oldFile), UserPath(folder + newFile))) {
        NoteFailedWrite(folder + newFile);
        return false;
    }
    entry = newFile;
    // The score file goes along unread where it can: it may be far larger
    // than any read of it would take. One that can neither be moved nor
    // written anew stays where it is, and the start puts it beside its level.
    const bool hadScore = platform::PathExists(oldScore);
    const bool scoreMoved = hadScore && platform::MoveWithoutReplacing(oldScore, newScore);
    const bool scoreWritten = hadScore && !scoreMoved &&
                              (SaveScoreFromMemory(folder + ScoreFileOf(oldFile), folder + ScoreFileOf(newFile)) ||
                               platform::CopyFile(oldScore, newScore, BvMaxScoreFileBytes));
    if (!WriteTourFile(tour, false)) {
        if (scoreMoved) {
            platform::MoveWithoutReplacing(newScore, oldScore);
        } else if (scoreWritten) {
            platform::RemoveFile(newScore);
        }
        if (platform::MoveWithoutReplacing(UserPath(folder + newFile), UserPath(folder + oldFile))) {
            entry = oldFile;
        }
        return false;
    }
    // From here on the files are as the list has them whatever fails: a
    // name that could not be written is given back by the next start. The
    // tour's folder may have been renamed on the way.
    const std::string now = TourPath(tour) + "/";
    if (!WriteStoreFile(now + newFile, lines, true)) {
        return false;
    }
    // The race keeps the table and the best run of the level it read, which
    // go into the moved file as they are kept.
    if (scoreMoved) {
        SaveScoreFromMemory(now + ScoreFileOf(oldFile), now + ScoreFileOf(newFile));
    }
    if (scoreWritten) {
        platform::RemoveFile(UserPath(now + ScoreFileOf(oldFile)));
    }
    return true;
}
