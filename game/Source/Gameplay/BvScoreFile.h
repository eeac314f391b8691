#pragma once

#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/BvScoreEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// A level's score file below the user data folder, beside its level file: the
// ten best times and the recording of the best run, as two lines scrambled at
// level 4. Line 1 is "u" + level id + "@" and "name:time;" per entry, line 2
// the recording's stored form (empty without one); only line 1 ends with a
// newline, and a file reset to an empty table holds line 1 alone.
//
// This holds what the race keeps of the file: the table, the best-time text,
// the loaded recording and line 2 as read (written back unchanged when no new
// recording is saved). Score files are copied, pasted and downloaded, so a
// read trusts nothing in them: it never writes and never halts, and a file it
// cannot use reads as an empty table without a recording.
class BvScoreFile {
public:
    static constexpr size_t MaxEntries = 10;
    static constexpr size_t NameLength = 15;
    static constexpr size_t MaxFileBytes = BvMaxScoreFileBytes;
    static constexpr size_t MaxPathLength = 127;

    // Whether a relative path may be read or written: relative, with no ".."
    // or empty part, at most 127 characters.
    static bool IsUsablePath(const std::string& relativePath);
    // The score file of a level file (both relative to the user data folder);
    // "" for no level, or when the result would not be usable.
    static std::string PathOfLevel(const std::string& levelPath);

    // Reads the file at relativePath; levelId is the current level's. A path
    // that is not usable, a file that does not open, is larger than 4 MiB,
    // has no table line, holds a record that is not whole (cut short, without
    // a name, a time that is not a whole number of milliseconds, a control
    // byte; or a level id that is not digits) or belongs to another level
    // leaves everything empty. Every such file that is there, whatever the
    // reason its times were not taken, is kept beside by the write that next
    // replaces it (platform::ReadUserFile, platform::MarkUnreadable).
    void Load(const std::string& relativePath, const std::string& levelId);
    // Empty, as after a missing file.
    void Clear();

    struct Save {
        const BvInputRecording* recording = nullptr;
        // Writes recording as line 2, else the stored line.
        bool saveRecording = false;
        // Empties the table first.
        bool fresh = false;
        std::string name = {};
        // Inserts finalTime under name first (unless fresh).
        bool insert = false;
        int64_t finalTime = 0;
    };
    // Changes the table as asked, then writes it under the current level's id
    // (whatever level relativePath belongs to). Names lose ":", ";" and control
    // bytes on the way, so that they read back as written. False when nothing
    // was written; a failed write leaves the old file, and the table as it was.
    bool Write(const std::string& relativePath, const std::string& levelId, const Save& save);
    // Line 1 of an empty table alone, without a newline.
    static bool WriteEmpty(const std::string& relativePath, const std::string& levelId);

    const BvScoreTable& Table() const { return m_table; }
    std::string BestTime() const { return m_bestTime; }
    void SetBestTime(std::string text) { m_bestTime = std::move(text); }
    // The badge threshold of a place in seconds: the whole milliseconds of its
    // entry (place 1: of the best-time text) / 1000; 0 when there is none.
    float ThresholdSeconds(size_t place) const;
    const BvInputRecording& LoadedRecording() const { return m_loadedRecording; }
    std::string StoredLine() const { return m_storedLine; }
    // A table, recording and line 2 from elsewhere (a pasted level).
    void SetData(BvScoreTable table, BvInputRecording recording, std::string line);
    // Whether what is held was read from that file (and not changed since
    // from elsewhere).
    bool WasReadFrom(const std::string& relativePath) const;

    // The table with an entry {name, "%Lf" of the time} after every entry of
    // the same or a faster time, at most ten entries; a full table the time
    // does not enter comes back unchanged.
    static BvScoreTable InsertScore(BvScoreTable table, int64_t timeMs, const std::string& name);
    // The 1-based place the time would take, or -1 when it takes none.
    static int32_t RankOfTime(const BvScoreTable& table, int64_t timeMs);

private:
    bool WriteTable(const std::string& relativePath, const std::string& levelId, const Save& save);
    bool ReadTable(const std::string& line);
    void ReadRecording(const std::string& line);

    BvScoreTable m_table;
    std::string m_bestTime;
    BvInputRecording m_loadedRecording;
    std::string m_storedLine;
    std::string m_readFrom;
};
