/*
 * Gathers the tours in memory and then writes them out as the game's map files. The constructor
 * seeds the random generator, each Add turns one source into a tour with ids and filled grids, and
 * Write puts everything on disk. Add keeps a tour even when it has faults, so the caller must
 * check the problems before calling Write. The order of the Add calls matters: it decides the ids
 * and the order in tours.dat.
 */
#include "ShippedMaps.h"

#include "App/KeRandom.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/FileSystem.h"

#include <algorithm>

namespace levels {
namespace {
// Fixed, so that the same sources in the same order draw the same ids on each run.
constexpr uint32_t kIdSeed = 534064;

// The path is set only on failure, so that the caller can name what could not be written.
bool WriteFile(const std::string& path, const std::string& contents, std::string& failedPath)
{
    if (!platform::WriteFileAtomically(path, contents)) {
        failedPath = path;
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& path, std::string& failedPath)
{
    if (!platform::MakeDirectory(path)) {
        failedPath = path;
        return false;
    }
    return true;
}
} // namespace

ShippedMaps::ShippedMaps(const Legend& legend) : m_legend(legend)
{
    // KeRand draws from shared state, so any other draw between here and the last Add would change
    // the ids.
    KeSeedRandom(kIdSeed);
}

void ShippedMaps::Add(const TourSource& source, Problems& problems)
{
    Tour tour;
    tour.folder = FileStemOf(source.entry.name);
    tour.entry = source.entry;
    // Compares the folders, not the tour names, because the folder is what would be overwritten.
    const bool taken =
        std::any_of(m_tours.begin(), m_tours.end(), [&tour](const Tour& other) { return other.folder == tour.folder; });
    if (taken) {
        problems.Add(source.file, "a second tour named into the folder \"" + tour.folder + "\"");
    }
    // Has to be drawn before the levels are added, as each level copies it.
    tour.entry.tourId = NewId();
    for (const LevelSource& level : source.levels) {
        AddLevel(source, level, tour, problems);
    }
    m_tours.push_back(std::move(tour));
}

bool ShippedMaps::Write(const std::string& dataFolder, std::string& failedPath) const
{
    const std::string maps = dataFolder + "/Maps/";
    if (!MakeFolder(maps, failedPath)) {
        return false;
    }
    std::vector<std::string> folders;
    for (const Tour& tour : m_tours) {
        folders.push_back(tour.folder);
        const std::string folder = maps + tour.folder + "/";
        std::vector<std::string> files;
        if (!MakeFolder(folder, failedPath)) {
            return false;
        }
        for (const Level& level : tour.levels) {
            // Collected in level order for tour.dat, which is written after the maps it names.
            files.push_back(level.file);
            if (!WriteFile(folder + level.file, FormatDataLines(level.content.Lines(), true), failedPath)) {
                return false;
            }
        }
        const std::string tourFile = FormatDataLines(BvTourFile{tour.entry, files}.Lines(), false);
        if (!WriteFile(folder + "tour.dat", tourFile, failedPath)) {
            return false;
        }
    }
    // Written last, so the list of tours appears only once all their files are in place. A failure
    // before this leaves the files already written where they are.
    return WriteFile(maps + "tours.dat", FormatDataLines(folders, false), failedPath);
}

// As the game makes them, but never twice.
std::string ShippedMaps::NewId()
{
    for (;;) {
        // Drawn in a statement of its own because C++ does not fix the order in which the operands
        // of + are evaluated; two draws in one expression could swap between compilers.
        const int32_t first = KeRand();
        std::string id = std::to_string(first) + std::to_string(KeRand());
        // The joined text is what must be unique: 1 and 23 give the same id as 12 and 3. A repeat
        // is dropped and both numbers are drawn again.
        if (m_ids.insert(id).second) {
            return id;
        }
    }
}

void ShippedMaps::AddLevel(const TourSource& source, const LevelSource& level, Tour& tour, Problems& problems)
{
    Level added;
    added.file = FileStemOf(level.name) + ".map";
    const bool taken = std::any_of(tour.levels.begin(), tour.levels.end(),
                                   [&added](const Level& other) { return other.file == added.file; });
    if (taken) {
        problems.Add(source.file, level.line, "a second level named into the file \"" + added.file + "\"");
    }
    BvLevelFile& content = added.content;
    // Ten rows get blocks of 64, any other number gets 32; 10 x 64 and 20 x 32 both span 640.
    content.blockSize = level.rows.size() == 10 ? 64 : 32;
    content.name = level.name;
    content.levelId = NewId();
    // Only the first level of a tour starts unlocked. This works because the level joins the tour
    // at the end of this method.
    content.locked = !tour.levels.empty();
    content.editable = tour.entry.editable;
    content.tourId = tour.entry.tourId;
    FillGrid(source, level, content, problems);
    tour.levels.push_back(std::move(added));
}

void ShippedMaps::FillGrid(const TourSource& source, const LevelSource& level, BvLevelFile& content,
                           Problems& problems) const
{
    // The number of rows serves as the width too, so the grid is square. Characters beyond that
    // width are ignored, and a short row leaves its remaining cells as they were.
    const auto size = static_cast<int32_t>(level.rows.size());
    int32_t starts = 0;
    int32_t finishes = 0;
    for (int32_t y = 0; y < size; ++y) {
        const std::string& row = level.rows[static_cast<size_t>(y)];
        for (int32_t x = 0; x < size && x < static_cast<int32_t>(row.size()) && x < BvTileGrid::Size; ++x) {
            const std::optional<BvTileCode> code = m_legend.Code(row[static_cast<size_t>(x)]);
            if (!code) {
                problems.Add(source.file, level.line + 1 + y,
                             std::string("'") + row[static_cast<size_t>(x)] + "' is not in the legend");
                continue;
            }
            starts += *code == BvTile::Start ? 1 : 0;
            finishes += *code == BvTile::Finish ? 1 : 0;
            content.grid.Set(x, y, *code);
        }
    }
    // Checked after the whole grid, so none and several are both caught by one message.
    if (starts != 1 || finishes != 1) {
        problems.Add(source.file, level.line, "the level \"" + level.name + "\" needs one Start and one Finish");
    }
}

} // namespace levels
