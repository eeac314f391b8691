#include "Core/BvTranslationTable.h"

#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Platform/FileSystem.h"

#include <cstdio>
#include <utility>

namespace {
// The game's texts are written in English first: its file has every line.
constexpr const char* kFallbackFile = "English.lang";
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
        KeFatalHalt("Error: Could not load language file",
                    "Unable to load language file: '" + m_fileName + "'." + BvErrorMessageSuffix);
    }
    m_lines = SplitTextLines(contents);
    FillFromFallback();
}

// A short file would otherwise end the game at the first missing line, in
// the middle of whatever the player was doing.
void BvTranslationTable::FillFromFallback()
{
    std::string contents;
    if (m_fileName == kFallbackFile || !platform::ReadWholeFile(m_folder + "/" + kFallbackFile, contents)) {
        return;
    }
    const std::vector<std::string> fallback = SplitTextLines(contents);
    if (fallback.size() <= m_lines.size()) {
        return;
    }
    std::printf("Warning: language file 'Lang/%s' has %zu of %zu lines; the missing ones are shown in English.\n",
                m_fileName.c_str(), m_lines.size(), fallback.size());
    std::fflush(stdout);
    m_lines.insert(m_lines.end(), fallback.begin() + static_cast<std::ptrdiff_t>(m_lines.size()), fallback.end());
}

std::string BvTranslationTable::GetTranslation(int32_t n) const
{
    // Unsigned, so that 0 and negative numbers fall outside as well.
    const uint32_t index = static_cast<uint32_t>(n) - 1u;
    if (index >= m_lines.size()) {
        KeFatalHalt("Error: Could not find translation", "Could not find translation line " + std::to_string(n) +
                                                             " in file: 'Lang/" + m_fileName + "'." +
                                                             BvErrorMessageSuffix);
    }
    return m_lines[index];
}
