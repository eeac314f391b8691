#include "Core/BvTranslationTable.h"

#include "App/KeMessageBox.h"
#include "Platform/FileSystem.h"

#include <utility>

namespace {
constexpr const char* kErrorSuffix = "\n\nPlease download the latest version or contact Mossgrove.";

// One text per line; LF or CR LF ends a line, and a line end after the last
// line adds no empty line.
std::vector<std::string> SplitLines(const std::string& contents)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}
} // namespace

BvTranslationTable::BvTranslationTable(std::string folder, std::string fileName) : m_folder(std::move(folder))
{
    Load(std::move(fileName));
}

void BvTranslationTable::Load(std::string fileName)
{
    m_fileName = std::move(fileName);
    m_lines.clear();
    std::string contents;
    if (!platform::ReadWholeFile(m_folder + "/" + m_fileName, contents)) {
        KeMessageBox("Error: Could not load language file",
                     "Unable to load language file: '" + m_fileName + "'." + kErrorSuffix, KeMessageBox::Fatal);
    }
    m_lines = SplitLines(contents);
}

std::string BvTranslationTable::GetTranslation(int32_t n) const
{
    // Unsigned, so that 0 and negative numbers fall outside as well.
    const uint32_t index = static_cast<uint32_t>(n) - 1u;
    if (index >= m_lines.size()) {
        KeMessageBox("Error: Could not find translation",
                     "Could not find translation line " + std::to_string(n) + " in file: 'Lang/" + m_fileName +
                         "'." + kErrorSuffix,
                     KeMessageBox::Fatal);
    }
    return m_lines[index];
}
