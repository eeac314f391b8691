#include "Environment/CoreEnvironmentManager/BvFileNames.h"

#include "App/KeUtilities.h"

#include <algorithm>
#include <string_view>

namespace {
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A file name holds printable ASCII only: bytes from 0x80 up are no text of
// their own in a file name (names are Latin-1, file names UTF-8).
bool Dropped(char c)
{
    return c == '/' || c == '\\' || c == ':' || c == ',' || IsControlByte(c) || static_cast<unsigned char>(c) >= 0x80;
}

// A NUL would cut a path short where it is handed to the system.
constexpr std::string_view kSeparatorsAndNul{"/\\\0", 3};
constexpr std::string_view kBackslashAndNul{"\\\0", 2};
constexpr std::string_view kLevelExtension = ".map";
} // namespace

std::string ApplyNameRule(const std::string& name)
{
    std::string result;
    for (const std::string& word : SplitString(name, " ")) {
        if (word.empty()) {
            continue;
        }
        result += Upper(Lower(word[0]));
        for (size_t i = 1; i < word.size(); ++i) {
            result += Lower(word[i]);
        }
    }
    return result;
}

std::string FileStemOf(const std::string& name)
{
    std::string kept;
    bool started = false;
    for (const char c : name) {
        if (Dropped(c) || (c == '.' && !started)) {
            continue;
        }
        started = started || c != ' ';
        kept += c;
    }
    std::string stem = ApplyNameRule(kept);
    if (stem.size() > BvFileStemLength) {
        stem.resize(BvFileStemLength);
    }
    return stem;
}

bool IsSafeFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparatorsAndNul) == std::string::npos;
}

bool IsPlainLevelFileName(const std::string& name)
{
    return IsSafeFolderName(name) && std::none_of(name.begin(), name.end(), IsControlByte) &&
           name.size() > kLevelExtension.size() &&
           name.compare(name.size() - kLevelExtension.size(), kLevelExtension.size(), kLevelExtension) == 0;
}

bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path.find_first_of(kBackslashAndNul) != std::string::npos) {
        return false;
    }
    for (const std::string& part : SplitString(path, "/")) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    return true;
}

std::string ScoreFileOf(const std::string& levelFile)
{
    const size_t stem = levelFile.size() >= 4 ? levelFile.size() - 4 : 0;
    return levelFile.substr(0, stem) + ".dat";
}
