// Score files over any bytes: the first byte chooses between the bytes as the
// file itself and two plain lines that the harness scrambles as the game
// does. A read never writes and never halts, keeps ten entries of names of at
// most 15 characters, ranks any time at a place of the table or none, and
// what it took the game writes back so that it reads the same again; that
// write leaves the score file and, of one whose times it did not take
// (whatever the reason), the copy it kept beside, and nothing else. And
// whatever time a finish inserts, 0 ms included, reads back with the table.
#include "App/KeScrambler.h"
#include "Gameplay/BvScoreFile.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"

#include <algorithm>
#include <cstdio>

namespace {
const std::string kFile = "Maps/T/Level.dat";
const std::string kLevelId = "123";

std::string Scrambled(const std::string& line)
{
    int32_t count = 0;
    return ScrambleText(kDataFileScrambleLevel, count, line);
}

// The file from the input: as it is, or its two plain lines scrambled.
std::string FileBytes(std::string bytes)
{
    if (fuzz::TakeByte(bytes) % 2 == 0) {
        return bytes;
    }
    const size_t end = std::min(bytes.find('\n'), bytes.size());
    const std::string rest = end < bytes.size() ? bytes.substr(end + 1) : std::string();
    return Scrambled(bytes.substr(0, end)) + "\n" + Scrambled(rest);
}

void RequireSound(const BvScoreFile& file)
{
    const BvScoreTable& table = file.Table();
    if (table.size() > BvScoreFile::MaxEntries) {
        fuzz::Broken("a read keeps more than ten entries");
    }
    for (const BvScoreEntry& entry : table) {
        if (entry.GetName().size() > BvScoreFile::NameLength) {
            fuzz::Broken("a read keeps a name of more than 15 characters");
        }
    }
    for (const int64_t time : {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{950}, int64_t{1} << 40, INT64_MAX}) {
        const int32_t rank = BvScoreFile::RankOfTime(table, time);
        if (rank != -1 && (rank < 1 || rank > static_cast<int32_t>(BvScoreFile::MaxEntries))) {
            fuzz::Broken("a time ranks at a place no table has");
        }
        if (BvScoreFile::InsertScore(table, time, "x").size() > BvScoreFile::MaxEntries) {
            fuzz::Broken("an insertion leaves more than ten entries");
        }
    }
}

bool Readable(const BvScoreFile& file)
{
    return std::none_of(file.Table().begin(), file.Table().end(), [](const BvScoreEntry& entry) {
        return fuzz::HasControlByte(entry.GetName()) || fuzz::HasControlByte(entry.GetTime());
    });
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    platform::CreateUserDataFolder();
    platform::MakeDirectory(platform::UserDataFolder() + "Maps");
    platform::MakeDirectory(platform::UserDataFolder() + "Maps/T");
    // The logs of every read would bury the fuzzer's own report.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = platform::UserDataFolder() + "Maps/T";
    const std::string kept = folder + "/Level.dat.unreadable";
    // The copies that the last input's writes kept beside.
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder)) {
        if (entry.name != "Level.dat") {
            platform::RemoveFile(folder + "/" + entry.name);
        }
    }
    const std::string stored = FileBytes(fuzz::Bytes(data, size));
    fuzz::WriteFile(folder + "/Level.dat", stored);
    BvScoreFile file;
    file.Load(kFile, kLevelId);
    const bool taken = file.WasReadFrom(kFile);
    if (platform::ListDirectory(folder).size() != 1) {
        fuzz::Broken("a read wrote a file");
    }
    RequireSound(file);
    if (!file.Write(kFile, kLevelId, {})) {
        fuzz::Broken("a score file that was read could not be written back");
    }
    // The write may keep what it replaced beside it, and nothing else.
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(folder)) {
        if (entry.name != "Level.dat" && folder + "/" + entry.name != kept) {
            fuzz::Broken("a write left a file other than the score file and its kept copy");
        }
    }
    std::string copy;
    if (!taken && !stored.empty() && (!platform::ReadWholeFile(kept, copy) || copy != stored)) {
        fuzz::Broken("a score file whose times were not taken was replaced unseen");
    }
    BvScoreFile again;
    again.Load(kFile, kLevelId);
    if (Readable(file) && (again.Table() != file.Table() || again.StoredLine() != file.StoredLine() ||
                           again.LoadedRecording().EventMap() != file.LoadedRecording().EventMap())) {
        fuzz::Broken("a score file reads differently once it is written back");
    }
    // A finish whose Finish was met as it started.
    if (!again.Write(kFile, kLevelId, {.name = "zero", .insert = true, .finalTime = 0})) {
        fuzz::Broken("a finish could not be written");
    }
    BvScoreFile finished;
    finished.Load(kFile, kLevelId);
    if (Readable(again) && (!finished.WasReadFrom(kFile) || finished.Table() != again.Table())) {
        fuzz::Broken("a table the writer wrote is not the one the reader reads");
    }
    return 0;
}
