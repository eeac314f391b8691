#pragma once

#include "Core/BvLine.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines of the current language file: every interface text is looked up
// by its 1-based line number. Lines are Latin-1 byte strings, kept as they are.
class BvTranslationTable {
public:
    // folder is where the language files are ("Lang" in the game).
    BvTranslationTable(std::string folder, std::string fileName);

    // Reads folder/fileName in place of the current lines; a file that does not
    // open is fatal. Lines it lacks that the English file of the same folder
    // has are taken from that file, with one printed warning.
    void Load(std::string fileName);

    // Line n, counted from 1; a line that is not there is fatal.
    std::string GetTranslation(int32_t n) const;
    std::string GetTranslation(BvLine line) const { return GetTranslation(static_cast<int32_t>(line)); }

private:
    void FillFromFallback();

    std::string m_folder;
    std::string m_fileName;
    std::vector<std::string> m_lines;
};
