#include "Gameplay/BvScoreFile.h"

#include "App/KeScrambler.h"
#include "App/KeUtilities.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Line index of the file's text (LF or CR LF ends a line); "" past the end.
std::string LineOf(const std::string& contents, size_t index)
{
    size_t start = 0;
    for (size_t i = 0; i < index; ++i) {
        const size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            return {};
        }
        start = end + 1;
    }
    const size_t end = std::min(contents.find('\n', start), contents.size());
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// The most digits of a whole number of milliseconds that fits 64 bits.
constexpr size_t kMostTimeDigits = 18;

bool IsDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool HasControlByte(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A time as the game writes it ("%Lf" of the milliseconds, or whole ones),
// 0 included: a race whose Finish is met as it starts ends at 0 ms, and the
// file keeps what the race measured.
bool IsRecordTime(const std::string& time)
{
    const size_t dot = time.find('.');
    const std::string whole = time.substr(0, dot);
    return IsDigits(whole) && whole.size() <= kMostTimeDigits &&
           (dot == std::string::npos || IsDigits(time.substr(dot + 1)));
}

bool HasTableForm(const std::string& line)
{
    return !line.empty() && line[0] == 'u' && line.find('@') != std::string::npos;
}

// The level id of line 1: between its leading "u" and its first "@"; empty
// when the line has not that form.
std::string LevelIdOf(const std::string& line)
{
    return HasTableForm(line) ? line.substr(1, line.find('@') - 1) : std::string();
}

// A field as it can be written and read back: the delimiters of line 1 and
// the bytes the scrambler drops are left out.
std::string WritableField(const std::string& text)
{
    std::string field;
    for (const char c : text) {
        if (c != ':' && c != ';' && static_cast<unsigned char>(c) >= 0x20) {
            field.push_back(c);
        }
    }
    return field;
}

std::string Scrambled(const std::string& line)
{
    int32_t count = 0;
    return ScrambleText(kDataFileScrambleLevel, count, line);
}

// A time that could not be kept is told on screen by the caller, and in the
// log here, as every other save of the player's files is.
bool WriteScoreText(const std::string& relativePath, const std::string& text)
{
    const std::string path = GetUserDataPath() + relativePath;
    if (platform::WriteFileAtomically(path, text)) {
        return true;
    }
    const int error = errno;
    std::printf("Not saved: %s (%s).\n", path.c_str(), std::strerror(error));
    errno = error;
    return false;
}
} // namespace

bool BvScoreFile::IsUsablePath(const std::string& relativePath)
{
    return relativePath.size() <= MaxPathLength && IsPlainRelativePath(relativePath);
}

std::string BvScoreFile::PathOfLevel(const std::string& levelPath)
{
    if (levelPath.empty()) {
        return {};
    }
    std::string path = ScoreFileOf(levelPath);
    return IsUsablePath(path) ? path : std::string();
}

// ---- Reading

void BvScoreFile::Clear()
{
    m_table.clear();
    m_bestTime.clear();
    m_loadedRecording.Clear();
    m_storedLine.clear();
    m_readFrom.clear();
}

void BvScoreFile::Load(const std::string& relativePath, const std::string& levelId)
{
    Clear();
    std::string contents;
    const std::string path = GetUserDataPath() + relativePath;
    if (!IsUsablePath(relativePath) ||
        platform::ReadUserFile(path, contents, MaxFileBytes) != platform::ReadOutcome::Read) {
        return;
    }
    const std::string table = DescrambleText(kDataFileScrambleLevel, LineOf(contents, 0));
    // A table line without its "u" and "@" holds no times of any level:
    // whatever is left of it is kept when the file is next written.
    if (!contents.empty() && !HasTableForm(table)) {
        std::printf("Not read: %s is not a score file.\n", path.c_str());
        platform::MarkUnreadable(path);
        return;
    }
    if (contents.empty()) {
        return;
    }
    const std::string fileId = LevelIdOf(table);
    // The times of another level (or of this one before its last save, or
    // under an id that damage turned into other digits) are not this level's,
    // but they are nobody's to lose: the file goes aside before the next
    // write replaces it. An id that is not digits is a damaged line.
    if (fileId != levelId && IsDigits(fileId)) {
        std::printf("Not read: %s holds the times of another level.\n", path.c_str());
        platform::MarkUnreadable(path);
        return;
    }
    // The game ends line 1 whenever it holds times: without its end it was
    // cut short, maybe right after a whole record.
    const bool lineEnded = contents.find('\n') != std::string::npos;
    if (fileId != levelId || !ReadTable(table) || (!lineEnded && !m_table.empty())) {
        std::printf("Not read: %s holds a damaged record.\n", path.c_str());
        platform::MarkUnreadable(path);
        Clear();
        return;
    }
    m_storedLine = DescrambleText(kDataFileScrambleLevel, LineOf(contents, 1));
    ReadRecording(m_storedLine);
    m_readFrom = relativePath;
}

// Entries follow the "@", each "name:time;" as the game writes them. One that
// is not whole (cut short, without its name, a time that is not one, a control
// byte) is no record, and the table is not read at all: a table that drops it
// or takes part of it would replace the real times at the next write.
bool BvScoreFile::ReadTable(const std::string& line)
{
    size_t start = line.find('@') + 1;
    while (start < line.size()) {
        const size_t end = line.find(';', start);
        const size_t colon = line.find(':', start);
        if (end == std::string::npos || colon == std::string::npos || colon > end) {
            m_table.clear();
            return false;
        }
        const std::string name = line.substr(start, colon - start);
        const std::string time = line.substr(colon + 1, end - colon - 1);
        if (HasControlByte(name) || !IsRecordTime(time)) {
            m_table.clear();
            return false;
        }
        if (m_table.size() < MaxEntries) {
            m_table.emplace_back(name.substr(0, NameLength), time);
        }
        start = end + 1;
    }
    if (!m_table.empty()) {
        m_bestTime = m_table.front().GetTime();
    }
    return true;
}

void BvScoreFile::ReadRecording(const std::string& line)
{
    if (line.empty()) {
        std::printf("No Highscore Recording found.\n");
        return;
    }
    // The log says what was read, never the plain text the file scrambles.
    std::printf("Highscore Recording loaded.\n");
    m_loadedRecording = BvInputRecording::FromLine(line);
}

float BvScoreFile::ThresholdSeconds(size_t place) const
{
    if (place == 1) {
        int64_t best = 0;
        LeadingInteger(m_bestTime, best);
        return static_cast<float>(best) / 1000.0f;
    }
    return place >= 1 && place <= m_table.size() ? static_cast<float>(m_table[place - 1].TimeMs()) / 1000.0f : 0.0f;
}

void BvScoreFile::SetData(BvScoreTable table, BvInputRecording recording, std::string line)
{
    m_table = std::move(table);
    m_loadedRecording = std::move(recording);
    m_storedLine = std::move(line);
    m_readFrom.clear();
}

bool BvScoreFile::WasReadFrom(const std::string& relativePath) const
{
    return !m_readFrom.empty() && m_readFrom == relativePath;
}

// ---- Writing

bool BvScoreFile::Write(const std::string& relativePath, const std::string& levelId, const Save& save)
{
    BvScoreTable kept = m_table;
    if (!WriteTable(relativePath, levelId, save)) {
        m_table = std::move(kept);
        return false;
    }
    return true;
}

bool BvScoreFile::WriteTable(const std::string& relativePath, const std::string& levelId, const Save& save)
{
    if (save.fresh) {
        m_table.clear();
        std::printf("New Highscore File\n");
    } else if (save.insert) {
        m_table = InsertScore(std::move(m_table), save.finalTime, save.name);
    }
    if (!IsUsablePath(relativePath)) {
        return false;
    }
    std::string recordingLine = m_storedLine;
    if (save.saveRecording) {
        recordingLine = save.recording != nullptr ? save.recording->ToLine() : std::string();
        std::printf("Saving Highscore Recording.\n");
    }
    std::string tableLine = "u" + levelId + "@";
    for (const BvScoreEntry& entry : m_table) {
        tableLine += WritableField(entry.GetName()) + ":" + WritableField(entry.GetTime()) + ";";
    }
    std::printf("Saving %zu Highscores.\n", m_table.size());
    return WriteScoreText(relativePath, Scrambled(tableLine) + "\n" + Scrambled(recordingLine));
}

bool BvScoreFile::WriteEmpty(const std::string& relativePath, const std::string& levelId)
{
    return IsUsablePath(relativePath) && WriteScoreText(relativePath, Scrambled("u" + levelId + "@"));
}

// ---- Ranking

BvScoreTable BvScoreFile::InsertScore(BvScoreTable table, int64_t timeMs, const std::string& name)
{
    BvScoreEntry entry(name, FormatScoreTime(timeMs));
    const auto slower =
        std::find_if(table.begin(), table.end(), [timeMs](const BvScoreEntry& e) { return e.TimeMs() > timeMs; });
    if (slower == table.end()) {
        if (table.size() < MaxEntries) {
            table.push_back(std::move(entry));
        }
        return table;
    }
    const auto index = slower - table.begin();
    if (table.size() >= MaxEntries) {
        table.pop_back();
    }
    table.insert(table.begin() + index, std::move(entry));
    return table;
}

int32_t BvScoreFile::RankOfTime(const BvScoreTable& table, int64_t timeMs)
{
    const int64_t last = table.empty() ? 0 : table.back().TimeMs();
    if (table.size() >= MaxEntries && last != 0 && timeMs >= last) {
        return -1;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].TimeMs() > timeMs) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return table.size() < MaxEntries ? static_cast<int32_t>(table.size()) + 1 : -1;
}
