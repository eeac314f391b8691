#include "Core/BvOptions.h"

#include "App/KeScrambler.h"
#include "App/KeUtilities.h"
#include "Core/BvLine.h"
#include "Platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {
// The file holds the remembered password: only its owner may read it.
constexpr unsigned kFileMode = 0600;
// Eight short lines; anything much larger is not an options file.
constexpr size_t kMaxFileBytes = size_t{64} << 10;

constexpr const char* kLanguageKey = "Language";
constexpr const char* kUsernameKey = "Username";
constexpr const char* kPasswordKey = "Password";

// Each flag's key, as options.dat and the defaults spell it.
constexpr const char* KeyOf(BvOptions::Flag flag)
{
    switch (flag) {
    case BvOptions::Flag::Fullscreen: return "Fullscreen";
    case BvOptions::Flag::Music: return "Music";
    case BvOptions::Flag::ShowFps: return "FPS";
    case BvOptions::Flag::Vsync: return "VSYNC";
    case BvOptions::Flag::ShowHud: return "HUD";
    case BvOptions::Flag::ShowUi: return "UI";
    case BvOptions::Flag::ThreeD: return "3DGraphics";
    case BvOptions::Flag::Shadows: return "ShadowsEnabled";
    case BvOptions::Flag::AnimatedBackground: return "AnimatedMenuBackground";
    case BvOptions::Flag::AutoUpdates: return "AutoUpdates";
    }
    return "";
}

struct SavedKey {
    const char* key;
    bool scrambled;
};

// The lines of options.dat, in file order.
constexpr SavedKey kSavedKeys[] = {
    {kLanguageKey, false},
    {KeyOf(BvOptions::Flag::Fullscreen), false},
    {KeyOf(BvOptions::Flag::Music), false},
    {kUsernameKey, true},
    {kPasswordKey, true},
    {KeyOf(BvOptions::Flag::ThreeD), false},
    {KeyOf(BvOptions::Flag::AnimatedBackground), false},
    {KeyOf(BvOptions::Flag::AutoUpdates), false},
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

std::string BvOptions::Text(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : std::string();
}

bool BvOptions::IsOn(Flag flag) const
{
    return Text(KeyOf(flag)) == "1";
}

void BvOptions::SetOn(Flag flag, bool on)
{
    Set(KeyOf(flag), on ? "1" : "0");
}

std::string BvOptions::Language() const
{
    return Text(kLanguageKey);
}

void BvOptions::SetLanguage(std::string name)
{
    Set(kLanguageKey, std::move(name));
}

std::string BvOptions::Username() const
{
    return Text(kUsernameKey);
}

void BvOptions::SetUsername(std::string name)
{
    Set(kUsernameKey, std::move(name));
}

std::string BvOptions::Password() const
{
    return Text(kPasswordKey);
}

void BvOptions::SetPassword(std::string password)
{
    Set(kPasswordKey, std::move(password));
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
    SetOn(Flag::Shadows, ThreeDChosen());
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
        std::string value = Text(saved.key);
        if (saved.scrambled) {
            int32_t count = 0;
            value = ScrambleText(kDataFileScrambleLevel, count, value);
        }
        contents += value;
    }
    if (!platform::WriteFileAtomically(FilePath(), contents, kFileMode)) {
        // The caller tells the player, in the game's own notice: a window of
        // the system's would stop the game's frames behind it.
        std::printf("Could not save options.\n");
        return false;
    }
    return true;
}

std::string BvOptions::NotSavedLine()
{
    return LineText(BvLine::NotSaved) + ": options.dat";
}

std::string BvOptions::FilePath()
{
    return GetUserDataPath() + "options.dat";
}

void BvOptions::SetDefaults()
{
    SetLanguage("English");
    SetOn(Flag::Fullscreen, false);
    SetOn(Flag::Music, true);
    SetUsername("");
    SetPassword("");
    SetOn(Flag::ShowFps, false);
    SetOn(Flag::Vsync, true);
    SetOn(Flag::ShowHud, true);
    SetOn(Flag::ShowUi, true);
    SetOn(Flag::ThreeD, true);
    SetOn(Flag::AnimatedBackground, true);
    SetOn(Flag::AutoUpdates, true);
}

void BvOptions::ReadLines(const std::string& contents)
{
    LineReader reader(contents);
    std::string buffer;
    for (const SavedKey& saved : kSavedKeys) {
        reader.Next(buffer);
        Set(saved.key, saved.scrambled ? DescrambleText(kDataFileScrambleLevel, buffer) : buffer);
    }
}
