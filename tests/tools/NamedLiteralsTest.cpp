// The named-literals check run as the lint runs it, on a tree of its own:
// each spelling of a plain colour or a block size it must find, and the
// numbers beside them it must leave alone.
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The code may hold several lines separated by \n, and an empty list says that nothing on them may
// be reported.
struct Case {
    const char* code;
    // The literals reported on the case's lines, in order.
    std::vector<std::string> found;
};

// Many cases come in pairs that mark a boundary. Six-digit 0xFFFFFF is reported but eight-digit
// 0xFFFFFFFF is not, and "case 32" counts under switch (size) but not under switch (key). In the
// Places case only the compared 64 is expected, although a 16 stands further along the same line.
// New spellings can be added anywhere, because line numbers are worked out when the cases are
// written.
const Case kGameCases[] = {
    {"uint32_t c = 0xFFFFFF;", {"0xFFFFFF"}},
    {"Draw(0xffffff);", {"0xffffff"}},
    {"Draw(0xFf0000u);", {"0xFf0000u"}},
    {"Draw(0X00FF00);", {"0X00FF00"}},
    {"Draw(0x00'FF'FF);", {"0x00'FF'FF"}},
    {"Draw(0x000000UL, 0x0000FF);", {"0x000000UL", "0x0000FF"}},
    {"Draw(0xFFFFFFFF); mask = pixel & 0x00FFFFFFu;", {}},
    {"Draw(0xFFD700);", {}},
    {"Say(\"0xFFFFFF\", '0'); // 0xFF0000", {}},
    {"/* 0xFF0000\n   0x00FF00 */ x = 1;", {}},
    {"if (size == 32) {", {"32"}},
    {"if (64 == blockSize) {", {"64"}},
    {"environment.SetBlockSize(16);", {"16"}},
    {"const int32_t side = level != nullptr ? level->BlockSize() : 64;", {"64"}},
    {"const KeImage* image = Sprites().Background(32);", {"32"}},
    {"auto sheet = std::make_unique<BvSpriteSheet>(name, 64);", {"64"}},
    {"BvFallingBlock falling(x, -32.0f);", {"32.0f"}},
    {"m_blockTop = 64.f;", {"64.f"}},
    {"for (const int32_t size : {16, 32, 64}) {", {"16", "32", "64"}},
    {"constexpr int32_t kBlockSide = 64;", {"64"}},
    {"switch (size) {\ncase 32: return small;", {"32"}},
    {"switch (key) {\ncase 32: return space;", {}},
    {"return size == 64 ? Places{3, 16, 42} : Places{1, 8, 22};", {"64"}},
    {"char text[64];", {}},
    {"const uint32_t packed = size << 16;", {}},
    {"KeText text(kWhite, {.size = 16}, \"\");", {}},
    {"if (names.size() == 32) {", {}},
    {"static constexpr int32_t kButtonSize = 32;", {}},
    {"Load(\"Sheet_32.png\", kSmallBlockSize); // size 32", {}},
    {"const float third = 1.0f / 16.0f;", {}},
};

// The engine writes plain colours by name too, but has no block sizes.
const Case kEngineCases[] = {
    {"m_border = 0xFF0000;", {"0xFF0000"}},
    {"if (size == 32) {", {}},
};

// The headers that define the names write them as numbers.
const std::pair<const char*, const char*> kDefiningHeaders[] = {
    {"engine/Source/Screen/KeColours.h", "inline constexpr uint32_t kWhite = 0xFFFFFF;\n"},
    {"game/Source/Environment/CoreEnvironmentManager/BvBlockSize.h", "return size == 32 ? 64 : 32;\n"},
};

// The status stays -1 unless the script exits normally, which neither test accepts.
struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun RunCheck(const fs::path& tree)
{
    const fs::path script = fs::path(BLINKVALE_SOURCE_DIR) / "tools" / "named-literals.sh";
    const fs::path output = tree / "output.txt";
    // Only standard output goes to the file, so error text from the script is not part of what the
    // tests compare. The file lies in the tree's root, so the tree must exist before the shell
    // opens it.
    const std::string command = "'" + script.string() + "' --root '" + tree.string() + "' >'" + output.string() + "'";
    const int status = std::system(command.c_str());
    // Braced initialisers are evaluated from left to right, and the file is read only after
    // std::system has returned, when the script has finished writing.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testenv::ReadTextFile(output)};
}

// One case after another, each on lines of its own; the first line of each.
std::vector<int> WriteCases(const fs::path& file, const std::vector<Case>& cases)
{
    std::string text;
    std::vector<int> firstLines;
    int line = 1;
    for (const Case& c : cases) {
        firstLines.push_back(line);
        const std::string code = std::string(c.code) + "\n";
        text += code;
        for (const char ch : code) {
            line += ch == '\n' ? 1 : 0;
        }
    }
    testenv::WriteTextFile(file, text);
    return firstLines;
}

// The literals reported per file and line, in the order reported.
std::map<std::pair<std::string, int>, std::vector<std::string>> Findings(const std::string& output)
{
    std::map<std::pair<std::string, int>, std::vector<std::string>> findings;
    // A line such as "game/Source/Menus/Sample.cpp:1: 0xFFFFFF is the plain colour kWhite (...)"
    // yields the path, the line number and the literal. The kind is matched but not kept.
    const std::regex finding(R"(^(\S+):(\d+): (\S+) is the (plain colour|block size) k\w+ \(.+\)$)");
    std::istringstream lines(output);
    std::string text;
    while (std::getline(lines, text)) {
        std::smatch m;
        // The whole line must match, so stray output fails the test instead of being skipped.
        // Without a match m is empty, and its groups must not be read.
        EXPECT_TRUE(std::regex_match(text, m, finding)) << text;
        if (!m.empty()) {
            // Literals on one line collect under one key in the order reported, so the case with
            // 0x000000UL and 0x0000FF gets both in a single list.
            findings[{m[1].str(), std::stoi(m[2].str())}].push_back(m[3].str());
        }
    }
    return findings;
}

// The first lines must come from writing these same cases, as the two lists are read by the same
// index. Comparing full lists catches a missed literal, an extra one and a wrong order alike.
void ExpectFound(const std::map<std::pair<std::string, int>, std::vector<std::string>>& findings,
                 const std::string& file, const std::vector<Case>& cases, const std::vector<int>& firstLines)
{
    for (size_t i = 0; i < cases.size(); ++i) {
        // A case reaches up to the first line of the next. The last has no next, so it takes 100
        // lines from its start, which also catches reports with a line number just past the end of
        // the file.
        const int end = i + 1 < cases.size() ? firstLines[i + 1] : firstLines[i] + 100;
        std::vector<std::string> found;
        for (int line = firstLines[i]; line < end; ++line) {
            const auto it = findings.find({file, line});
            if (it != findings.end()) {
                found.insert(found.end(), it->second.begin(), it->second.end());
            }
        }
        EXPECT_EQ(found, cases[i].found) << file << ": " << cases[i].code;
    }
}

} // namespace

TEST(NamedLiterals, FindsEachSpellingByFileAndLineAndLeavesTheOtherNumbers)
{
    testenv::ScopedFolder tree("named-literals");
    const std::string gameFile = "game/Source/Menus/Sample.cpp";
    const std::string engineFile = "engine/Source/Forms/Sample.h";
    const std::vector<Case> gameCases(std::begin(kGameCases), std::end(kGameCases));
    const std::vector<Case> engineCases(std::begin(kEngineCases), std::end(kEngineCases));
    const std::vector<int> gameLines = WriteCases(tree.Path() / gameFile, gameCases);
    const std::vector<int> engineLines = WriteCases(tree.Path() / engineFile, engineCases);
    // These headers hold the very numbers the check looks for, so they show that the places
    // defining the names are left alone.
    for (const auto& [path, text] : kDefiningHeaders) {
        testenv::WriteTextFile(tree.Path() / path, text);
    }

    const CheckRun run = RunCheck(tree.Path());
    EXPECT_EQ(run.status, 1) << run.output;
    const auto findings = Findings(run.output);
    ExpectFound(findings, gameFile, gameCases, gameLines);
    ExpectFound(findings, engineFile, engineCases, engineLines);
    // ExpectFound looks only at the file it is given, so a report about a defining header would go
    // unnoticed without this loop over all findings.
    for (const auto& [where, literals] : findings) {
        EXPECT_TRUE(where.first == gameFile || where.first == engineFile) << where.first << ":" << where.second;
    }
}

TEST(NamedLiterals, PassesATreeThatNamesThemAll)
{
    testenv::ScopedFolder tree("named-literals");
    // The sample is only read by the script and never compiled, so the open brace does no harm.
    // The 2 given as a text size shows that a number beside the names may stay.
    testenv::WriteTextFile(tree.Path() / "game/Source/Menus/Sample.cpp",
                           "target.DrawText(kWhite, x, y, {.size = 2}, text);\n"
                           "if (size == kSmallBlockSize) {\n");

    const CheckRun run = RunCheck(tree.Path());
    EXPECT_EQ(run.status, 0);
    // Empty output is required as well as status 0, so even a harmless message on standard output
    // fails the test.
    EXPECT_EQ(run.output, "");
}
