// Checks the four language files in the data folder against the role table
// tools/languages/LineRoles.tsv: the same numbered lines in every language,
// only bytes the stroke font draws, and texts that fit where they are drawn.
#include "Core/BvTranslationTable.h"
#include "Text/KeStrokeFont.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kLanguages[] = {"Dutch", "English", "French", "Norwegian"};

struct LineRole {
    int line = 0;
    bool cited = false;
    bool mixedCase = false;
    size_t maxLength = 0; // 0: no limit of its own
    std::string role;
};

// The first count lines of a language file, read as the game reads them.
std::vector<std::string> ReadThroughTable(const std::string& language, int count)
{
    const BvTranslationTable table("Lang", language + ".lang");
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n) {
        lines.push_back(table.GetTranslation(n));
    }
    return lines;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<LineRole> ReadRoleTable()
{
    std::ifstream file(BLINKVALE_SOURCE_DIR "/tools/languages/LineRoles.tsv");
    EXPECT_TRUE(file.is_open());
    std::vector<LineRole> roles;
    std::string row;
    bool header = true;
    while (std::getline(file, row)) {
        if (row.empty() || row[0] == '#') {
            continue;
        }
        if (header) {
            EXPECT_EQ(row, "line\tcited\tcase\tmax\trole");
            header = false;
            continue;
        }
        const std::vector<std::string> cells = Split(row, '\t');
        if (cells.size() != 5) {
            ADD_FAILURE() << "malformed row: " << row;
            continue;
        }
        EXPECT_TRUE(cells[1] == "yes" || cells[1] == "no") << row;
        EXPECT_TRUE(cells[2] == "caps" || cells[2] == "mixed") << row;
        roles.push_back({std::stoi(cells[0]), cells[1] == "yes", cells[2] == "mixed",
                         static_cast<size_t>(std::stoul(cells[3])), cells[4]});
    }
    return roles;
}

bool IsDrawable(unsigned char c, bool mixedCase)
{
    return c == ' ' || KeStrokeFont::Find(c, mixedCase) != nullptr;
}

// Width in pixels of a one-line text: every character takes a cell of
// 4 * size + weight pixels, with the letter spacing between cells.
int TextWidth(const std::string& text, int size, int weight, int spacing)
{
    const int advance = 4 * size + weight + spacing;
    return text.empty() ? 0 : advance * static_cast<int>(text.size()) - spacing;
}

// Button labels are stored upper-cased and found by that label.
std::string ButtonLabel(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

class LanguageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        m_roles = ReadRoleTable();
        ASSERT_GE(m_roles.size(), 191u);
        for (const char* language : kLanguages) {
            m_files.push_back({language, ReadThroughTable(language, static_cast<int>(m_roles.size()))});
        }
    }

    static const std::string& Text(const std::vector<std::string>& lines, int line) { return lines.at(line - 1); }

    struct File {
        std::string language;
        std::vector<std::string> lines;
    };
    std::vector<LineRole> m_roles;
    std::vector<File> m_files;
};

// Death tests run first: a file that is too short fails here with its line
// number before the other tests halt on it as the game would.
TEST(LanguageFilesDeathTest, EndAfterTheLastRowOfTheRoleTable)
{
    const std::vector<LineRole> roles = ReadRoleTable();
    ASSERT_GE(roles.size(), 191u);
    const int last = static_cast<int>(roles.size());
    for (const char* language : kLanguages) {
        const BvTranslationTable table("Lang", std::string(language) + ".lang");
        EXPECT_EXIT(
            {
                (void)table.GetTranslation(last);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), "")
            << language << " lacks line " << last;
        EXPECT_EXIT((void)table.GetTranslation(last + 1), testing::ExitedWithCode(1),
                    "Could not find translation line " + std::to_string(last + 1))
            << language << " has more lines than the role table";
    }
}

TEST_F(LanguageFiles, NumberTheRoleTableRowsLikeTheLines)
{
    for (size_t i = 0; i < m_roles.size(); ++i) {
        EXPECT_EQ(m_roles[i].line, static_cast<int>(i) + 1) << "role table rows must run 1, 2, 3, ...";
    }
    EXPECT_TRUE(m_roles[193].cited) << "line 194 is the highest cited line";
}

TEST_F(LanguageFiles, LeaveNoLineEmpty)
{
    for (const File& file : m_files) {
        for (const LineRole& role : m_roles) {
            EXPECT_FALSE(Text(file.lines, role.line).empty())
                << file.language << " line " << role.line << (role.cited ? " (cited)" : "") << ": " << role.role;
        }
    }
}

TEST_F(LanguageFiles, UseOnlyBytesTheFontDraws)
{
    for (const File& file : m_files) {
        for (const LineRole& role : m_roles) {
            const std::string& text = Text(file.lines, role.line);
            for (const char c : text) {
                const unsigned char byte = static_cast<unsigned char>(c);
                EXPECT_TRUE(IsDrawable(byte, role.mixedCase))
                    << file.language << " line " << role.line << ": byte 0x" << std::hex << int(byte) << std::dec
                    << " in \"" << text << "\"" << (role.mixedCase ? "" : " (capitals only)");
            }
        }
    }
}

TEST_F(LanguageFiles, KeepEveryTextWithinItsLength)
{
    for (const File& file : m_files) {
        for (const LineRole& role : m_roles) {
            if (role.maxLength > 0) {
                EXPECT_LE(Text(file.lines, role.line).size(), role.maxLength)
                    << file.language << " line " << role.line << ": " << role.role;
            }
        }
    }
}

TEST_F(LanguageFiles, FitTheLevelEditorOptionsList)
{
    // Title at x 60 and description right-aligned at x 600, both at size 3,
    // weight 2, letter spacing 2. Three cells at least stay between them: with
    // one or two, a row reads as one sentence of title and description.
    constexpr int kColumnGap = 3 * 16;
    struct Entry {
        std::vector<int> titleLines;
        int descriptionLine;
    };
    const Entry entries[] = {
        {{91}, 5},  {{95}, 85},     {{90}, 4},   {{92}, 82},   {{105}, 104}, {{107}, 106}, {{93}, 83}, {{94}, 84},
        {{96}, 86}, {{96, 97}, 87}, {{100}, 99}, {{187}, 186}, {{189}, 188}, {{191}, 190}, {{98}, 88},
    };
    for (const File& file : m_files) {
        for (const Entry& entry : entries) {
            std::string title = Text(file.lines, entry.titleLines[0]);
            if (entry.titleLines.size() > 1) {
                title += " & " + Text(file.lines, entry.titleLines[1]);
            }
            const std::string& description = Text(file.lines, entry.descriptionLine);
            EXPECT_LE(TextWidth(title, 3, 2, 2) + kColumnGap + TextWidth(description, 3, 2, 2), 540)
                << file.language << ": \"" << title << "\" with \"" << description << "\"";
        }
    }
}

TEST_F(LanguageFiles, FitTheComposedPartyTexts)
{
    for (const File& file : m_files) {
        const auto line = [&](int n) { return Text(file.lines, n); };
        // Standings subtitle: size 4, weight 4, letter spacing 1 across the screen.
        const std::string subtitles[] = {
            line(28) + " " + line(71),
            line(71),
            line(28) + " " + line(74) + " " + line(71),
            line(74) + " " + line(71),
        };
        for (const std::string& subtitle : subtitles) {
            EXPECT_LE(TextWidth(subtitle, 4, 4, 1), 640) << file.language << ": " << subtitle;
        }
        // Players caption: size 4, weight 2, letter spacing 1, one per player.
        for (int ordinal = 51; ordinal <= 60; ++ordinal) {
            const std::string caption = line(61) + " " + line(ordinal);
            EXPECT_LE(TextWidth(caption, 4, 2, 1), 640) << file.language << ": " << caption;
        }
    }
}

TEST_F(LanguageFiles, GiveTheButtonsOfOneRowDistinctLabels)
{
    // Screens find a chosen button by its label, so two equal labels in one
    // row would make the second button unreachable.
    const std::vector<std::vector<int>> rows = {
        {27, 167, 38, 141, 65, 79, 16, 68}, // main menu
        {77, 7},                            // popup question
        {22, 24, 25, 26},                   // level browser
        {22, 25, 173, 97},                  // level browser on shared levels
        {22, 25, 176, 177},                 // level browser on own levels to upload
        {22, 67, 49, 26},                   // tour editor
        {43, 69, 50},                       // scores after a race
        {43, 45, 47},                       // party players screen
        {48, 49, 50},                       // party players screen, player row
        {22, 35},                           // party map sizes
        {43, 72},                           // party standings
        {43, 73},                           // party standings, round over
        {22, 67},                           // options and character select
        {22, 145, 140},                     // login screen
        {22, 182, 145},                     // register screen
        {22, 156, 175},                     // user list
        {153, 163, 164, 154, 22},           // online menu
    };
    for (const File& file : m_files) {
        for (const std::vector<int>& row : rows) {
            std::set<std::string> labels;
            for (const int line : row) {
                EXPECT_TRUE(labels.insert(ButtonLabel(Text(file.lines, line))).second)
                    << file.language << ": line " << line << " repeats a label of its row";
            }
        }
    }
}

TEST_F(LanguageFiles, GiveDefaultNamesThatMakeFileNames)
{
    // New levels and tours are named with lines 9 and 117, and their files and
    // folders are named after them.
    for (const File& file : m_files) {
        for (const int line : {9, 117}) {
            const std::string& name = Text(file.lines, line);
            bool hasLetterOrDigit = false;
            for (const char c : name) {
                EXPECT_TRUE(c >= 0x20 && c < 0x7F && c != '/' && c != '\\')
                    << file.language << " line " << line << ": \"" << name << "\"";
                hasLetterOrDigit = hasLetterOrDigit || std::isalnum(static_cast<unsigned char>(c));
            }
            EXPECT_TRUE(hasLetterOrDigit) << file.language << " line " << line;
        }
    }
}

} // namespace
