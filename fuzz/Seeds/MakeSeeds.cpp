// Writes every fuzz target's seed corpus with the game's own writers: the map
// store's file code, the options, the scrambler (also for score files), the
// packet framing, the data generators' WAV and PNG writers, and the fixed
// publisher key's signatures.
// Usage: blinkvale_fuzz_seeds <source folder> <corpus folder>
#include "App/KeScrambler.h"
#include "Core/BvOptions.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Gameplay/BvScoreFile.h"
#include "Network/WzPacketFraming.h"
#include "Platform/UserFolders.h"
#include "Support/FuzzSupport.h"
#include "Support/MapStoreHarness.h"
#include "Web/BvRaceMessages.h"

#include "tools/pictures/Canvas.h"
#include "tools/pictures/PngWriter.h"
#include "tools/sounds/Sound.h"
#include "tools/sounds/WavWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Set once in main before the seed functions run; each seed and temporary file path is built from
// it.
fs::path g_corpus;

// Puts the bytes in a file under the target's own folder, which is made on first use. Binary mode
// keeps bytes such as "\r\n" as they are, and a name used twice for one target keeps only the
// later bytes.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = g_corpus / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One raw byte, to stand before a seed as the choice its harness takes off first. The count
// constructor keeps a zero byte, which a C string would end at.
std::string Byte(int value)
{
    return std::string(1, static_cast<char>(value));
}

// Relies on the order of the small tour: index 2 holds a level file, so the tour must have at
// least three entries.
void LevelSeeds(const std::vector<fuzz::MapsFile>& tour)
{
    Seed("LevelFile", "first", tour[2].second);
    Seed("LevelFile", "empty", fuzz::DataFile(BvLevelFile{}.Lines()));
    BvLevelFile large;
    large.blockSize = 32;
    large.name = "Ice Cave";
    // Fills the last row across the full width of the grid, so the seed has a long run of set
    // tiles.
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        large.grid.Set(x, BvTileGrid::Size - 1, 1);
    }
    large.grid.Set(2, 18, 2);
    Seed("LevelFile", "large", fuzz::DataFile(large.Lines()));
    Seed("LevelFile", "plain", "i64\r\nnPlain\r\nl0\r\n1,2,0,\r\n");
}

// Here index 0 of the tour is the list of tours and index 1 the tour file; index 2 is again the
// level.
void MapStoreSeeds(const std::vector<fuzz::MapsFile>& tour)
{
    Seed("TourFile", "tour", tour[1].second);
    BvTourFile fixed;
    fixed.entry = {1, "Fixed", 1, 0, 0, "12"};
    fixed.levels = {"First.map", "Second.map"};
    Seed("TourFile", "fixed", FormatDataLines(fixed.Lines(), false));
    Seed("ToursFile", "one", tour[0].second);
    Seed("ToursFile", "two", FormatDataLines({"T", "Downloads"}, false));
    // An archive is a run of entries, each a name, a newline, the file's bytes and the closing
    // byte 0x1e.
    std::string archive;
    for (const auto& [name, bytes] : tour) {
        archive += name + "\n" + bytes + "\x1e";
    }
    Seed("MapStore", "tour", archive);
    // The literal is cut after "\x1e" because a hex escape takes every hex digit that follows, and
    // the D of "Downloads" is one.
    Seed("MapStore", "folders",
         "Downloads/a.map\n" + tour[2].second +
             "\x1e"
             "Downloads/a.dat\nscores");
}

// Goes through the real user data folder, so XDG_DATA_HOME must already point into the corpus;
// otherwise the options of whoever runs this would be overwritten.
void OptionsSeed()
{
    platform::CreateUserDataFolder();
    BvOptions options;
    options.Load();
    options.Set("Language", "Norwegian");
    options.Set("Username", "Player One");
    options.Set("Password", "p@ss word");
    options.Save();
    Seed("Options", "saved", ReadFile(platform::UserDataFolder() + "options.dat"));
    Seed("Options", "short", "Dutch\n0\n1");
}

void OnlineMessageSeeds()
{
    Seed("UserList", "two", "17,racer7,3,0;12,blue,1,1;");
    Seed("UserList", "failed", "0");
    // Mixes records with missing, negative, non-numeric and overlong fields, and leaves the last
    // one without its closing semicolon.
    Seed("UserList", "odd records", "1;;12x,a name of more than nineteen bytes,-3,1;7,,1000001,11;5,e,2");
    Seed("SharedMapList", "two", "Castle.map:1,Caves.map:0");
    Seed("SharedMapList", "unfit", "Castle.map:1,,sub/Castle.map:1,my level%.map: 1x,notes.txt:1,Castle.mapx:-1");
    Seed("WebReply", "login", "LOGIN11 42_session-string");
    Seed("WebReply", "maps", "REQUESTMAPS1Cave;12;Ice Cave;7|");
    Seed("WebReply", "version", "VERSION 120");
    Seed("RaceMessages", "position", FormatRaceMessage(kRacePosition, "1.320,128"));
    Seed("RaceMessages", "start", FormatRaceMessage(kRaceStart, ""));
    Seed("RaceMessages", "key", FormatRaceMessage(kRaceJump, "0"));
}

void LanguageSeeds(const fs::path& source)
{
    const std::string english = ReadFile(source / "Lang" / "English.lang");
    const std::string french = ReadFile(source / "Lang" / "French.lang");
    Seed("LanguageFile", "english", Byte(1) + english);
    size_t fifty = 0;
    // Steps from newline to newline, so that the cut below keeps 50 lines without the last
    // newline. The npos check matters: npos + 1 wraps to 0 and would start the search over. With
    // fewer newlines the whole file is kept.
    for (int line = 0; line < 50 && fifty != std::string::npos; ++line) {
        fifty = french.find('\n', fifty + 1);
    }
    Seed("LanguageFile", "short", Byte(1) + french.substr(0, fifty));
    Seed("LanguageFile", "alone", Byte(0) + french);
}

void WavSeeds()
{
    sounds::Sound sound(sounds::kEffectRate);
    for (int i = 0; i < 200; ++i) {
        // Half amplitude and about 31 samples to a cycle, so the 200 samples hold some six cycles.
        sound.Add(static_cast<size_t>(i), std::sin(i * 0.2) * 0.5);
    }
    const fs::path path = g_corpus / "blip.wav";
    sounds::WriteWav(path, sound);
    const std::string wav = ReadFile(path);
    // The writer only writes to a path, so its file is read back and removed, which leaves only
    // target folders in the corpus.
    fs::remove(path);
    Seed("Wav", "mono", Byte(4) + wav);
    Seed("Wav", "slow", Byte(2) + wav);
    // The same samples behind a chunk the reader passes over.
    const std::string list = std::string("LIST\x05\0\0\0INFOx\0", 14);
    // Offset 36 is the end of a 12-byte RIFF header and a 24-byte format chunk, where the data
    // chunk starts. The inserted chunk is 14 bytes: 8 of header, 5 of data, and a pad byte because
    // 5 is odd.
    Seed("Wav", "list", Byte(0x41) + wav.substr(0, 36) + list + wav.substr(36));
}

void PngSeeds()
{
    // At a tile size of 16 the 40 by 24 canvas holds two whole tiles, the two filled squares, with
    // 8 pixels over on the right and below.
    pictures::Canvas canvas(40, 24, {10, 20, 30});
    canvas.FillRect(0, 0, 16, 16, {255, 0, 255});
    canvas.FillRect(16, 0, 16, 16, {200, 180, 0});
    const fs::path path = g_corpus / "sheet.png";
    pictures::WritePng(path.string(), canvas);
    const std::string png = ReadFile(path);
    fs::remove(path);
    Seed("Png", "sheet", Byte(0) + png);
    // 0x81 has the top bit set, so the checksums stay as written, and its low bits pick tile size
    // 32, taller than the canvas. Byte 0 above picks 16 and has the checksums redone.
    Seed("Png", "sheet as it is", Byte(0x81) + png);
}

// The first byte gives 1 + byte % 4 characters and block size number (byte / 4) % 3. Byte 2 loads
// three, so skin 1 is kept; byte 11 loads four at block size 64, so "  +3 and more" reads as 3;
// "-1" falls back to 0.
void ProfileSeeds()
{
    Seed("Profile", "saved", Byte(2) + "1");
    Seed("Profile", "text after", Byte(11) + "  +3 and more\n7");
    Seed("Profile", "none", Byte(0));
    Seed("Profile", "negative", Byte(1) + "-1");
}

// The first byte is the number of signature bytes that follow it: 64 for a full one, 63 for one
// cut short, 0 for none.
void UpdateSignatureSeeds()
{
    const std::string installer = "MZ\x90\0 an installer of a few bytes";
    const std::string signature = fuzz::SignWithFixedKey(installer);
    Seed("UpdateSignature", "signed", Byte(64) + signature + installer);
    Seed("UpdateSignature", "empty signed", Byte(64) + fuzz::SignWithFixedKey(""));
    Seed("UpdateSignature", "short", Byte(63) + signature.substr(0, 63) + installer);
    Seed("UpdateSignature", "unsigned", Byte(0) + installer);
}

// An even first byte hands the file over as it is, so those lines are scrambled here; an odd one
// has the harness scramble the two plain lines. The harness loads level 123, so "u124@" belongs to
// another level.
void ScoreFileSeeds()
{
    int32_t count = 0;
    const auto scrambled = [&count](const std::string& line) {
        return ScrambleText(kDataFileScrambleLevel, count, line);
    };
    Seed("ScoreFile", "file",
         Byte(0) + scrambled("u123@ann:950.000000;bob:1200.000000;") + "\n" + scrambled("-1:3;0:2;900:0;916:3"));
    Seed("ScoreFile", "reset", Byte(0) + scrambled("u123@"));
    Seed("ScoreFile", "plain", Byte(1) + "u123@a:b:300;c;400;eve:500\n0:2;x:1;5;9999999999:1;16:0");
    Seed("ScoreFile", "other", Byte(1) + "u124@zed:10;\n0:1");
}

void TextSeeds()
{
    int32_t count = 0;
    Seed("Scrambler", "line", Byte(4) + ScrambleText(kDataFileScrambleLevel, count, "nIce Cave, 1,2,3,"));
    int32_t length = 0;
    Seed("Scrambler", "payload", Byte(2) + EncryptPayload(2, length, "LOGIN;42;ab"));
    Seed("PacketFraming", "frames", BuildFrame(2, 1, "4.1") + BuildFrame(8, 1, ""));
    int32_t sent = 0;
    // The frame's level, 4, is the level its payload was encrypted with.
    Seed("PacketFraming", "scrambled", BuildFrame(3, 4, EncryptPayload(4, sent, "RACE;7;0.5")));
    Seed("PacketFraming", "headerless", "HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\n[HP]LOGIN;42;ab[HP&]");
    // Split after "\xa7" because the "a" of "ais" would be read as part of the escape.
    Seed("Clipboard", "latin",
         "Fran\xc3\xa7"
         "ais \xc3\x98ye \xc3\xbf");
    // A three-byte and a four-byte UTF-8 character, then a lead byte whose second byte is missing.
    Seed("Clipboard", "beyond", "\xe2\x82\xac \xf0\x9f\x98\x80 \xc3 cut");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s <source folder> <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1];
    g_corpus = argv[2];
    // Whatever the corpus folder held is deleted, so it must not be a folder with anything worth
    // keeping. The argument check comes first, so a wrong call deletes nothing.
    fs::remove_all(g_corpus);
    fs::create_directories(g_corpus);
    // The options are written where the game keeps them: here, a folder of the seeds' own.
    const fs::path home = g_corpus / ".home";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::vector<fuzz::MapsFile> tour = fuzz::SmallTour();
    LevelSeeds(tour);
    MapStoreSeeds(tour);
    OptionsSeed();
    OnlineMessageSeeds();
    LanguageSeeds(source);
    WavSeeds();
    PngSeeds();
    TextSeeds();
    ScoreFileSeeds();
    ProfileSeeds();
    UpdateSignatureSeeds();
    // Removed last, once the options seed has been read out of it, so that it isn't left among the
    // target folders.
    fs::remove_all(home);
    return 0;
}
