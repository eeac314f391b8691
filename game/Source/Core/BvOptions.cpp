#include "Core/BvOptions.h"

#include "App/KeMessageBox.h"
#include "App/KeScrambler.h"
#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {
constexpr int32_t kScrambleLevel = 4;
// The file holds the remembered password: only its owner may read it.
constexpr unsigned kFileMode = 0600;
// Eight short lines; anything much larger is not an options file.
constexpr size_t kMaxFileBytes = size_t{64} << 10;

struct SavedKey {
    const char* key;
    bool scrambled;
};

// The lines of options.dat, in file order.
constexpr SavedKey kSavedKeys[] = {
    {"Language", false},
    {"Fullscreen", false},
    {"Music", false},
    {"Username", true},
    {"Password", true},
    {"3DGraphics", false},
    {"AnimatedMenuBackground", false},
    {"AutoUpdates", false},
};

// Reads the file line by line into one buffer, as the game always has: a read
// that starts at the end empties the buffer, and once the end has been reached
// a read leaves it as it was. So a short file without a final line end hands its
// last line to every key after it. LF and CR LF both end a line.
class LineReader {
public:
    explicit LineReader(const std::string& contents) : m_contents(contents) {}

    void Next(std::string& buffer)
    {
        if (m_endReached) {
            return;
        }
        const size_t end = m_contents.find('\n', m_position);
        if (end == std::string::npos) {
            buffer = m_contents.substr(m_position);
            m_position = m_contents.size();
            m_endReached = true;
        } else {
            buffer = m_contents.substr(m_position, end - m_position);
            m_position = end + 1;
        }
        if (!buffer.empty() && buffer.back() == '\r') {
            buffer.pop_back();
        }
    }

private:
    const std::string& m_contents;
    size_t m_position = 0;
    bool m_endReached = false;
};
} // namespace

std::string BvOptions::Get(std::string key)
{
    return m_values[std::move(key)];
}

void BvOptions::Set(std::string key, std::string value)
{
    m_values[std::move(key)] = std::move(value);
}

void BvOptions::Load()
{
    m_values.clear();
    SetDefaults();
    std::string contents;
    if (platform::ReadUserFile(FilePath(), contents, kMaxFileBytes) != platform::ReadOutcome::Read) {
        return;
    }
    ReadLines(contents);
    Set("ShadowsEnabled", Get("3DGraphics") == "1" ? "1" : "0");
}

bool BvOptions::Save()
{
    // A line end after every line but the last.
    std::string contents;
    bool first = true;
    for (const SavedKey& saved : kSavedKeys) {
        if (!first) {
            contents += '\n';
        }
        first = false;
        std::string value = Get(saved.key);
        if (saved.scrambled) {
            int32_t count = 0;
            value = ScrambleText(kScrambleLevel, count, value);
        }
        contents += value;
    }
    if (!platform::WriteFileAtomically(FilePath(), contents, kFileMode)) {
        KeMessageBox box("Warning: Options not saved", "Could not save options file.", KeMessageBox::Warning);
        std::printf("Could not save options.\n");
        return false;
    }
    return true;
}

std::string BvOptions::FilePath()
{
    return GetUserDataPath() + "options.dat";
}

void BvOptions::SetDefaults()
{
    Set("Language", "English");
    Set("Fullscreen", "0");
    Set("Music", "1");
    Set("Username", "");
    Set("Password", "");
    Set("FPS", "0");
    Set("VSYNC", "1");
    Set("HUD", "1");
    Set("UI", "1");
    Set("3DGraphics", "1");
    Set("AnimatedMenuBackground", "1");
    Set("AutoUpdates", "1");
}

void BvOptions::ReadLines(const std::string& contents)
{
    LineReader reader(contents);
    std::string buffer;
    for (const SavedKey& saved : kSavedKeys) {
        reader.Next(buffer);
        Set(saved.key, saved.scrambled ? DescrambleText(kScrambleLevel, buffer) : buffer);
    }
}
