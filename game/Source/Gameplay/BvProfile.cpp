/*
 * Keeps the chosen skin index as text in a small user file. SaveSkin writes the number unchecked,
 * so LoadSkin does the checking: it takes the first line and falls back to 0 unless the tables
 * hold that character.
 */
#include "Gameplay/BvProfile.h"

#include "App/KeUtilities.h"
#include "Core/BvCharacterTables.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Platform/FileSystem.h"

#include <cstddef>

namespace {
// A profile is a few bytes; anything larger is not one.
constexpr size_t kMaxProfileBytes = 4096;

size_t TableLength(const auto& table, int32_t blockSize)
{
    const auto entry = table.find(blockSize);
    return entry == table.end() ? 0 : entry->second.size();
}
} // namespace

namespace BvProfile {

std::string FilePath()
{
    return GetUserDataPath() + "profile.dat";
}

bool IsLoadedSkin(int32_t skin, int32_t blockSize)
{
    // A negative skin becomes a huge index here; the skin >= 0 test below rejects it first.
    const auto index = static_cast<size_t>(skin);
    return skin >= 0 && index < TableLength(PlayerImageTable, blockSize) &&
           index < TableLength(PlayerTextureTable, kBigBlockSize);
}

int32_t LoadSkin(int32_t blockSize)
{
    std::string contents;
    int64_t skin = 0;
    if (platform::ReadUserFile(FilePath(), contents, kMaxProfileBytes) != platform::ReadOutcome::Read ||
        !LeadingInteger(contents.substr(0, contents.find('\n')), skin)) {
        return 0;
    }
    // Checked before narrowing: 4294967297 would otherwise turn into skin 1.
    const bool inRange = skin >= 0 && skin <= INT32_MAX;
    return inRange && IsLoadedSkin(static_cast<int32_t>(skin), blockSize) ? static_cast<int32_t>(skin) : 0;
}

bool SaveSkin(int32_t skin)
{
    return platform::WriteFileAtomically(FilePath(), std::to_string(skin));
}

} // namespace BvProfile
