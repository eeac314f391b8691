#include "Core/BvTranslationTable.h"

#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Platform/FileSystem.h"

#include <utility>

namespace {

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
