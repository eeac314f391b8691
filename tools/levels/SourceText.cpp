/*
 * Reads a whole text file and splits it into lines trimmed of trailing spaces; lines is emptied
 * first, so a failed read leaves it empty.
 */
#include "SourceText.h"

#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"

namespace levels {

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) {
        return false;
    }
    lines = SplitTextLines(contents);
    for (std::string& line : lines) {
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
    }
    return true;
}

} // namespace levels
