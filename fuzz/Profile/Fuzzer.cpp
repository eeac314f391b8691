// profile.dat over any bytes, with as many characters loaded as the first
// byte says for the block size it picks: a read never writes and gives the
// stored skin exactly when it is a loaded character, else the default 0; what
// is read writes back as itself.
#include "Core/BvCharacterTables.h"
#include "Gameplay/BvProfile.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"

#include <cstdio>

namespace {
constexpr int32_t kMostCharacters = 4;
constexpr int64_t kOutOfRange = int64_t{1} << 40;

// The skin the first line stores, by its leading spaces, sign and digits,
// or -1 for none.
int64_t StoredSkin(const std::string& contents)
{
    const std::string line = contents.substr(0, contents.find('\n'));
    size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) {
        return -1;
    }
    const bool negative = line[i] == '-';
    i += line[i] == '-' || line[i] == '+' ? 1 : 0;
    int64_t value = 0;
    bool digits = false;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        digits = true;
        value = value < kOutOfRange ? value * 10 + (line[i] - '0') : value;
    }
    if (!digits || (negative && value != 0)) {
        return -1;
    }
    return value;
}

// Character tables of that many entries, which only their sizes are read of.
void LoadCharacters(int32_t blockSize, int32_t count)
{
    PlayerImageTable.clear();
    PlayerTextureTable.clear();
    PlayerImageTable[blockSize].assign(static_cast<size_t>(count), nullptr);
    PlayerTextureTable[64].assign(static_cast<size_t>(count), nullptr);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    platform::CreateUserDataFolder();
    // The logs of every refused read would bury the fuzzer's own report.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const uint8_t choice = fuzz::TakeByte(bytes);
    const int32_t blockSizes[] = {16, 32, 64};
    const int32_t blockSize = blockSizes[(choice / kMostCharacters) % 3];
    const int32_t characters = 1 + choice % kMostCharacters;
    LoadCharacters(blockSize, characters);
    fuzz::WriteFile(BvProfile::FilePath(), bytes);

    const int32_t skin = BvProfile::LoadSkin(blockSize);
    std::string after;
    if (!platform::ReadWholeFile(BvProfile::FilePath(), after) || after != bytes) {
        fuzz::Broken("a read changed the profile");
    }
    const int64_t stored = StoredSkin(bytes);
    const int32_t expected = stored >= 0 && stored < characters ? static_cast<int32_t>(stored) : 0;
    if (skin != expected) {
        fuzz::Broken("the skin read is " + std::to_string(skin) + ", not " + std::to_string(expected));
    }
    if (!BvProfile::SaveSkin(skin) || BvProfile::LoadSkin(blockSize) != skin ||
        !platform::ReadWholeFile(BvProfile::FilePath(), after) || after != std::to_string(skin)) {
        fuzz::Broken("a skin does not read back as it was written");
    }
    return 0;
}
