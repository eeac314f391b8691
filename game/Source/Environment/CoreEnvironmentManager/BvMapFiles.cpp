#include "Environment/CoreEnvironmentManager/BvMapFiles.h"

#include "App/KeUtilities.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <cerrno>
#include <cstring>

namespace {
// The copy is assembled here and moved into place whole, so that a start that
// is cut short never leaves a half-copied "Maps" that would then count as the
// user's own.
constexpr const char* kPartialMaps = "Maps.part";
constexpr const char* kTryAgain = "\n\nMake room there, or make it writable (or set XDG_DATA_HOME to a folder that "
                                  "is), and start the game again.";

std::string Reason(int error)
{
    return error != 0 ? std::strerror(error) : "reason unknown";
}

// Each step that fails leaves errno telling why.
bool CopyTree(const std::string& from, const std::string& to)
{
    if (!platform::MakeDirectory(to)) {
        return false;
    }
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(from)) {
        const std::string source = from + "/" + entry.name;
        const std::string target = to + "/" + entry.name;
        const bool copied = entry.isDirectory ? CopyTree(source, target)
                                              : !platform::IsRegularFile(source) ||
                                                    platform::CopyFile(source, target, BvMaxBytesOf(source));
        if (!copied) {
            return false;
        }
    }
    return true;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Without shipped maps the user's "Maps" starts empty. A copy that fails
// leaves no "Maps" at all, so that the next start makes it again.
BvStartProblem CopyShippedMaps(const std::string& shippedMaps)
{
    const std::string partial = UserPath(kPartialMaps);
    const std::string maps = UserPath("Maps");
    platform::RemoveTreeInsideUserData(partial);
    if (!platform::IsDirectory(shippedMaps)) {
        return platform::MakeDirectory(maps) ? BvStartProblem{} : FolderNotMade(maps, errno);
    }
    if (!platform::MakeDirectory(partial)) {
        return FolderNotMade(maps, errno);
    }
    errno = 0;
    if (CopyTree(shippedMaps, partial) && platform::MoveWithoutReplacing(partial, maps)) {
        return {};
    }
    const int error = errno;
    platform::RemoveTreeInsideUserData(partial);
    return {"Error: Could not copy the levels",
            "The game's levels could not be copied into " + maps + " (" + Reason(error) + ")." + kTryAgain};
}
} // namespace

size_t BvMaxBytesOf(const std::string& path)
{
    if (EndsWith(path, "/tours.dat")) {
        return BvMaxToursFileBytes;
    }
    if (EndsWith(path, "/tour.dat")) {
        return BvMaxTourFileBytes;
    }
    return EndsWith(path, ".dat") ? BvMaxScoreFileBytes : BvMaxLevelFileBytes;
}

BvStartProblem FolderNotMade(const std::string& folder, int error)
{
    return {"Error: Could not make the user folder",
            "The folder for the game's files could not be made: " + folder + " (" + Reason(error) + ")." + kTryAgain};
}

std::string UserPath(const std::string& relative)
{
    return GetUserDataPath() + relative;
}

BvReadResult ReadDataFile(const std::string& relative, std::vector<std::string>& lines, BvMarker* marker)
{
    lines.clear();
    if (marker != nullptr) {
        *marker = BvMarker::Absent;
    }
    std::string contents;
    const platform::ReadOutcome read = platform::ReadUserFile(UserPath(relative), contents, BvMaxBytesOf(relative));
    if (read != platform::ReadOutcome::Read) {
        return read == platform::ReadOutcome::Missing ? BvReadResult::Missing : BvReadResult::Failed;
    }
    if (marker != nullptr) {
        *marker = MarkerOf(contents);
    }
    lines = ReadDataLines(contents);
    return BvReadResult::Read;
}

bool WriteDataFile(const std::string& relative, const std::vector<std::string>& lines, bool endLastLine)
{
    return platform::WriteFileAtomically(UserPath(relative), FormatDataLines(lines, endLastLine));
}

BvStartProblem PrepareUserMaps(const std::string& shippedMaps)
{
    if (!platform::CreateUserDataFolder()) {
        return FolderNotMade(GetUserDataPath(), errno);
    }
    // What writes cut short by a kill left of the options and the profile.
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath(""))) {
        if (!entry.isDirectory && platform::IsAtomicWriteTemporary(entry.name)) {
            platform::RemoveFile(UserPath(entry.name));
        }
    }
    if (!platform::PathExists(UserPath("Maps"))) {
        BvStartProblem problem = CopyShippedMaps(shippedMaps);
        if (!problem.caption.empty()) {
            return problem;
        }
        // Only now: made earlier it would miss the shipped tour.dat, and made
        // at every start it would bring back a Downloads tour the player deleted.
        platform::MakeDirectory(UserPath("Maps/Downloads"));
    }
    platform::MakeDirectory(UserPath("Cache"));
    return {};
}
