#include "Environment/CoreEnvironmentManager/BvFileNames.h"

#include "App/KeUtilities.h"

namespace {
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Dropped(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || c == ',' || byte < 0x20 || byte == 0x7F;
}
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
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path.find('\\') != std::string::npos) {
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
