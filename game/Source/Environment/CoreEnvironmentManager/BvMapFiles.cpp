#include "Environment/CoreEnvironmentManager/BvMapFiles.h"

#include "App/KeUtilities.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

namespace {
// The copy is assembled here and moved into place whole, so that a start that
// is cut short never leaves a half-copied "Maps" that would then count as the
// user's own.
constexpr const char* kPartialMaps = "Maps.part";

bool CopyTree(const std::string& from, const std::string& to)
{
    if (!platform::MakeDirectory(to)) {
        return false;
    }
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(from)) {
        const std::string source = from + "/" + entry.name;
        const std::string target = to + "/" + entry.name;
        const bool copied = entry.isDirectory ? CopyTree(source, target)
                                              : !platform::IsRegularFile(source) || platform::CopyFile(source, target);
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

size_t MaxBytesOf(const std::string& relative)
{
    if (EndsWith(relative, "/tours.dat")) {
        return BvMaxToursFileBytes;
    }
    return EndsWith(relative, "/tour.dat") ? BvMaxTourFileBytes : BvMaxLevelFileBytes;
}

void CopyShippedMaps(const std::string& shippedMaps)
{
    const std::string partial = UserPath(kPartialMaps);
    platform::RemoveTreeInsideUserData(partial);
    if (platform::IsDirectory(shippedMaps) && CopyTree(shippedMaps, partial) &&
        platform::MoveWithoutReplacing(partial, UserPath("Maps"))) {
        return;
    }
    platform::RemoveTreeInsideUserData(partial);
    platform::MakeDirectory(UserPath("Maps"));
}
} // namespace

std::string UserPath(const std::string& relative)
{
    return GetUserDataPath() + relative;
}

BvReadResult ReadDataFile(const std::string& relative, std::vector<std::string>& lines)
{
    lines.clear();
    std::string contents;
    const platform::ReadOutcome read = platform::ReadUserFile(UserPath(relative), contents, MaxBytesOf(relative));
    if (read != platform::ReadOutcome::Read) {
        return read == platform::ReadOutcome::Missing ? BvReadResult::Missing : BvReadResult::Failed;
    }
    lines = ReadDataLines(contents);
    return BvReadResult::Read;
}

bool WriteDataFile(const std::string& relative, const std::vector<std::string>& lines, bool endLastLine)
{
    return platform::WriteFileAtomically(UserPath(relative), FormatDataLines(lines, endLastLine));
}

void PrepareUserMaps(const std::string& shippedMaps)
{
    platform::CreateUserDataFolder();
    // What writes cut short by a kill left of the options and the profile.
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath(""))) {
        if (!entry.isDirectory && platform::IsAtomicWriteTemporary(entry.name)) {
            platform::RemoveFile(UserPath(entry.name));
        }
    }
    if (!platform::PathExists(UserPath("Maps"))) {
        CopyShippedMaps(shippedMaps);
        // Only now: made earlier it would miss the shipped tour.dat, and made
        // at every start it would bring back a Downloads tour the player deleted.
        platform::MakeDirectory(UserPath("Maps/Downloads"));
    }
    platform::MakeDirectory(UserPath("Cache"));
}
