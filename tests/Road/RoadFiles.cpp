/*
 * Gives tests access to files on the disk, either as raw bytes or through the game's own
 * descrambling and level parsing. FirstLineOf is LineOf at index 0, and FileComesToHold polls it
 * until the text shows up or the time runs out. A missing file yields an empty string or no level.
 */
#include "Road/RoadFiles.h"

#include "App/KeScrambler.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace road {
namespace {
constexpr int kPollMs = 50;
} // namespace

std::string FirstLineOf(const std::filesystem::path& scrambledFile)
{
    return LineOf(scrambledFile, 0);
}

std::string LineOf(const std::filesystem::path& file, size_t index)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Each read replaces the line before it, so index 2 takes three reads; a file with fewer lines
    // gives "".
    for (size_t i = 0; i <= index; ++i) {
        if (!std::getline(in, line)) {
            return {};
        }
    }
    // Binary mode keeps the carriage return of a CRLF line end, so it is cut off before
    // descrambling.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return DescrambleText(kDataFileScrambleLevel, line);
}

std::string BytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileComesToHold(const std::filesystem::path& scrambledFile, const std::string& text, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Looks at least once, even with a timeout of 0, and opens the file anew each round, so a
    // replaced file is noticed.
    do {
        if (FirstLineOf(scrambledFile).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::optional<BvLevelFile> LevelOf(const std::filesystem::path& mapFile)
{
    std::ifstream in(mapFile, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return BvLevelFile::Parse(ReadDataLines(contents));
}

} // namespace road
