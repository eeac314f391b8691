// Score files over any bytes: a read never halts, and what it takes from a
// file the game writes back so that it reads the same again.
#include "Gameplay/BvScoreFile.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"

namespace {
const std::string kLevelId = "77";
const std::string kRead = "Maps/T/Read.dat";
const std::string kWritten = "Maps/T/Written.dat";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    platform::CreateUserDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteFile(platform::UserDataFolder() + kRead, fuzz::Bytes(data, size));
    BvScoreFile read;
    read.Load(kRead, kLevelId);
    if (read.Table().size() > BvScoreFile::MaxEntries) {
        fuzz::Broken("a score table holds more than ten entries");
    }
    if (!read.Write(kWritten, kLevelId, BvScoreFile::Save{})) {
        fuzz::Broken("a score table that was read cannot be written");
    }
    BvScoreFile again;
    again.Load(kWritten, kLevelId);
    if (again.Table() != read.Table() || again.StoredLine() != read.StoredLine()) {
        fuzz::Broken("a score file changes when it is written again");
    }
    return 0;
}
