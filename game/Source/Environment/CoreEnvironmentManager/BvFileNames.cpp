/*
 * Builds file and folder names from level and tour names, and checks or parses names going the
 * other way. FileStemOf filters the characters, passes what is left through ApplyNameRule and caps
 * the length; IsFileNamedAfter repeats that path to compare an existing file with a name. The
 * deleted-name functions come in pairs, the parsing one answering "" unless the name it recovers
 * passes the matching check here. The functions work on their arguments alone and touch no disk,
 * so a name that passes need not exist.
 */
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
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20
    // without this cast.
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
// The length is given because a view made from the pointer alone would end before the NUL.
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
        // Spaces do not count as a start: the name rule removes them later, and a dot behind them
        // would then lead the stem. " .ice" loses its dot here and gives "Ice".
        started = started || c != ' ';
        kept += c;
    }
    std::string stem = ApplyNameRule(kept);
    // Only ASCII is left by now, so the cut cannot split a multi-byte character.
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
    // A name shorter than four characters gives plain ".dat" instead of wrapping the unsigned
    // subtraction.
    const size_t stem = levelFile.size() >= 4 ? levelFile.size() - 4 : 0;
    return levelFile.substr(0, stem) + ".dat";
}

namespace {
constexpr std::string_view kDeletedSuffix = ".deleted";

bool EndsWith(const std::string& text, std::string_view end)
{
    // Strictly longer, so the suffix alone does not match and callers have something left in front
    // of it.
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

std::string DeletedTourName(const std::string& folder)
{
    return "." + folder + std::string(kDeletedSuffix);
}

std::string DeletedLevelName(const std::string& file)
{
    return file + std::string(kDeletedSuffix);
}

std::string TourOfDeletedName(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.' || !EndsWith(name, kDeletedSuffix)) {
        return "";
    }
    // ".IceCave.deleted" has 16 characters: 16 - 1 - 8 leaves the 7 of "IceCave".
    const std::string folder = name.substr(1, name.size() - 1 - kDeletedSuffix.size());
    return IsSafeFolderName(folder) && folder[0] != '.' ? folder : std::string();
}

std::string LevelOfDeletedName(const std::string& name)
{
    if (!EndsWith(name, kDeletedSuffix)) {
        return "";
    }
    const std::string file = name.substr(0, name.size() - kDeletedSuffix.size());
    return IsPlainLevelFileName(file) ? file : std::string();
}

bool IsFileNamedAfter(const std::string& file, const std::string& name, const std::string& fallback,
                      const std::string& suffix)
{
    std::string stem = FileStemOf(name);
    if (stem.empty()) {
        stem = FileStemOf(fallback);
    }
    if (stem.empty() || !EndsWith(file, suffix) || file.compare(0, stem.size(), stem) != 0) {
        // This can hold only for an empty stem, where the file must be the bare suffix.
        return file == stem + suffix;
    }
    // For stem "IceCave", "IceCave_12.map" leaves "_12", which matches; "_" alone or "2" does not.
    const std::string number = file.substr(stem.size(), file.size() - stem.size() - suffix.size());
    if (number.empty()) {
        return true;
    }
    return number.size() > 1 && number[0] == '_' &&
           std::all_of(number.begin() + 1, number.end(), [](char c) { return c >= '0' && c <= '9'; });
}
