/*
 * Replays the game's map store start-up over made-up files and compares everything outside "Maps"
 * and "Cache" before and after. A run clears the user data folder, plants known files, writes the
 * given ones and takes a snapshot, then starts the store twice and takes another. The coordinator
 * is made once per process and shared by later runs, because the store reaches its texts through
 * it. Its language file lies in the scratch folder, so it must be written before the first
 * snapshot or it would count as a new file.
 */
#include "Support/MapStoreHarness.h"

#include "Core/BvTranslationTable.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"
#include "Top/BvCoordinator.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace fuzz {
namespace {
constexpr int32_t kLanguageLines = 191;

// The coordinator the store reaches through C(), with texts of its own.
void PublishCoordinator()
{
    static bool published = false;
    if (published) {
        return;
    }
    published = true;
    std::string lines;
    // Line numbers count from 1, so the file reads "Text 8", "New Level", "Text 10" around its
    // ninth line.
    for (int32_t n = 1; n <= kLanguageLines; ++n) {
        lines += (n == 9 ? std::string("New Level") : n == 117 ? std::string("New Tour") : "Text " + std::to_string(n));
        lines += "\n";
    }
    const std::string folder = ScratchFolder() + "/Lang";
    WriteFile(folder + "/Fuzz.lang", lines);
    auto* translations = new BvTranslationTable(folder, "Fuzz.lang");
    auto* coordinator = new BvCoordinator(nullptr, BvCoordinator::BareForTests{});
    coordinator->SetTranslationsForTests(translations);
}

// Cuts the last character, taken to be the '/' that ends the platform's folder, so that callers
// can append "/Maps"; the platform's path must not be empty.
std::string UserFolder()
{
    std::string folder = platform::UserDataFolder();
    folder.pop_back();
    return folder;
}

// Everything in the scratch folder but the user's "Maps" and "Cache": each
// path with its kind and bytes.
std::map<std::string, std::string> Outside()
{
    const fs::path maps = UserFolder() + "/Maps";
    const fs::path cache = UserFolder() + "/Cache";
    std::map<std::string, std::string> found;
    std::error_code error;
    // With an error code the walk does not throw: a failed step turns the iterator into the end,
    // and the map keeps what was found so far.
    for (auto it = fs::recursive_directory_iterator(ScratchFolder(), error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->path() == maps || it->path() == cache) {
            // Neither the folder nor its contents are recorded, so the store may create "Cache"
            // without causing a difference.
            it.disable_recursion_pending();
            continue;
        }
        // The link test comes first because is_directory follows links. A file's bytes are
        // appended to "file ", as in "file canary options", so no content can make a file look
        // like a link or a folder.
        std::string kind = it->is_symlink() ? "link" : it->is_directory() ? "folder" : "file ";
        if (kind == "file ") {
            std::ifstream in(it->path(), std::ios::binary);
            kind.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        found[it->path().string()] = kind;
    }
    return found;
}

// "Outside" has the shape of a tour folder, so a name such as "../Outside" resolved from "Maps"
// would lead to real files.
void PlantCanaries()
{
    const std::string user = UserFolder();
    WriteFile(user + "/options.dat", "canary options");
    WriteFile(user + "/Outside/x.map", DataFile(BvLevelFile{}.Lines()));
    WriteFile(user + "/Outside/x.dat", "canary scores");
    WriteFile(user + "/Outside/tour.dat", DataFile({"nOutside", "x.map"}));
    WriteFile(ScratchFolder() + "/xdg/beside.map", "canary beside the user data folder");
}

// Only paths that name a file below "Maps" are written; the store's reading
// of any other name is what the run looks at.
bool IsWritable(const std::string& relative)
{
    // Refusing the empty string here is also what makes the back() at the end valid.
    if (relative.empty() || relative.size() > 120 || relative.find('\0') != std::string::npos) {
        return false;
    }
    int parts = 0;
    for (const auto& part : fs::path(relative)) {
        // "T/a/b" has three parts and passes, "T/a/b/c" fails on its fourth, and "/x" fails on its
        // root part.
        if (part.empty() || part == "." || part == ".." || part == "/" || ++parts > 3) {
            return false;
        }
    }
    return relative.back() != '/';
}

void WriteMaps(const std::vector<MapsFile>& files)
{
    for (const auto& [relative, bytes] : files) {
        if (!IsWritable(relative)) {
            continue;
        }
        const fs::path path = UserFolder() + "/Maps/" + relative;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        // Entries are written in order and a repeated path replaces the earlier bytes. One that
        // needs a folder where a file stands, or the reverse, is dropped silently.
        if (!error && !fs::is_directory(path)) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
}

void StartOnce()
{
    // A new store for each start, so the second begins from what the first left on disk.
    BvCoreEnvironmentManager store;
    Refusable([&] {
        store.LoadDefaultNames();
        store.ResetToFirstLevel();
    });
}
} // namespace

void RunMapStoreStartUp(const std::vector<MapsFile>& files)
{
    PublishCoordinator();
    std::error_code error;
    fs::remove_all(UserFolder(), error);
    fs::create_directories(UserFolder() + "/Maps");
    PlantCanaries();
    WriteMaps(files);
    // Taken after all of the run's own writes, so that a difference can only come from the two
    // starts.
    const std::map<std::string, std::string> before = Outside();
    StartOnce();
    StartOnce();
    const std::map<std::string, std::string> after = Outside();
    if (after != before) {
        for (const auto& [path, kind] : before) {
            if (after.count(path) == 0 || after.at(path) != kind) {
                std::fprintf(stderr, "changed or gone: %s\n", path.c_str());
            }
        }
        for (const auto& [path, kind] : after) {
            if (before.count(path) == 0) {
                std::fprintf(stderr, "appeared: %s\n", path.c_str());
            }
        }
        Broken("the map store changed files outside Maps and Cache");
    }
}

std::string DataFile(const std::vector<std::string>& lines)
{
    return FormatDataLines(lines, true);
}

// "tours.dat" must stay first, as the tour list target replaces the front entry; the tour file
// target finds "T/tour.dat" by its name.
std::vector<MapsFile> SmallTour()
{
    BvLevelFile first;
    first.name = "First";
    first.levelId = "101";
    first.tourId = "77";
    first.grid.Set(0, 0, 1);
    // Copied after the grid and tour id are set, so both levels carry tour id "77", the same as
    // the tour's entry.
    BvLevelFile second = first;
    second.name = "Second";
    second.levelId = "102";
    second.locked = true;
    BvTourFile tour;
    tour.entry.name = "Tour";
    tour.entry.tourId = "77";
    tour.entry.autoAdd = true;
    tour.levels = {"First.map", "Second.map"};
    return {
        {"tours.dat", FormatDataLines({"T"}, false)},
        {"T/tour.dat", FormatDataLines(tour.Lines(), false)},
        {"T/First.map", DataFile(first.Lines())},
        {"T/Second.map", DataFile(second.Lines())},
        {"T/Second.dat", "scores"},
    };
}

} // namespace fuzz
