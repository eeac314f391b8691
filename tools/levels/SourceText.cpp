#include "SourceText.h"

#include "Platform/FileSystem.h"

namespace levels {

bool ReadSourceLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) {
        return false;
    }
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

} // namespace levels
