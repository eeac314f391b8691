// The floor check of tools/include-floors.sh on small trees of its own: an
// include up a floor is caught however the compiler would read its spelling,
// and the includes that stay on their floor or go down pass.
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A status of -1 means the script could not be started or did not exit normally. It matches
// neither the 0 nor the 1 the tests expect, so such a run cannot pass as a verdict.
struct CheckResult {
    int status = -1;
    std::string output;
};

// Headers on three floors of each tree, and another the case asks for, the
// source's lines in its file.
CheckResult CheckTree(const std::string& file, const std::string& lines, const std::string& extraHeader = "")
{
    // Each call builds a new tree, so a header added for one case cannot change how another case's
    // include is resolved.
    const testenv::ScopedFolder tree("floors");
    for (const char* header :
         {"game/Source/Core/Ground.h", "game/Source/Menus/Screen.h", "game/Source/Top/Coordinator.h",
          "engine/Source/App/Settings.h", "engine/Source/Screen/Surface.h", "engine/Source/Input/Keys.h",
          "engine/Source/EngineTop/App.h"}) {
        testenv::WriteTextFile(tree.Path() / header, "#pragma once\n");
    }
    if (!extraHeader.empty()) {
        testenv::WriteTextFile(tree.Path() / extraHeader, "#pragma once\n");
    }
    testenv::WriteTextFile(tree.Path() / file, lines);
    // BLINKVALE_SOURCE_DIR is a string literal that joins its neighbours at compile time. The
    // single quotes keep paths with blanks in one piece, and 2>&1 is needed because popen reads
    // standard output only and error text should appear in a failure message too.
    const std::string command =
        "'" BLINKVALE_SOURCE_DIR "/tools/include-floors.sh' --check --root '" + tree.Path().string() + "' 2>&1";
    CheckResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[512];
    // fgets returns at most 511 characters at a time, so a longer line arrives in pieces that the
    // appending joins again.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    // The output is read to its end before pclose waits for the script, so the script cannot block
    // on a full pipe. pclose returns a wait status and not the exit code itself, hence the macros;
    // a script ended by a signal gives -1.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The cases fill this by position, so one that names an extra header must also write out the line
// number before it, even when that is 1.
struct Spelling {
    const char* label;
    const char* file;
    const char* lines;
    int line = 1; // where the include begins
    const char* extraHeader = "";
};

} // namespace

TEST(IncludeFloors, AnIncludeUpAFloorFailsTheCheckHoweverItIsSpelled)
{
    const Spelling spellings[] = {
        {"plain", "game/Source/Core/Ground.cpp", "#include \"Top/Coordinator.h\"\n"},
        {"beside the file, then up", "game/Source/Core/Ground.cpp", "#include \"../Top/Coordinator.h\"\n"},
        {"from folders below, then up", "game/Source/Core/Deep/Er/Ground.cpp",
         "#include \"../../../Top/Coordinator.h\"\n"},
        {"through a root and back", "game/Source/Core/Ground.cpp", "#include \"Menus/../Top/Coordinator.h\"\n"},
        {"angle brackets", "game/Source/Core/Ground.cpp", "#include <Top/Coordinator.h>\n"},
        {"blanks after the hash", "game/Source/Core/Ground.cpp", "#  include \"Top/Coordinator.h\"\n"},
        {"blanks and tabs around the hash", "game/Source/Core/Ground.cpp", "  #\tinclude\t\"Top/Coordinator.h\"\n"},
        {"a comment in the line", "game/Source/Core/Ground.cpp", "#/* up */include \"Top/Coordinator.h\"\n"},
        {"a line continued", "game/Source/Core/Ground.cpp", "// A source.\n#inc\\\nlude \"Top/Coordinator.h\"\n", 2},
        {"the engine up a floor", "engine/Source/App/Settings.cpp", "#include \"../EngineTop/App.h\"\n"},
        {"the engine reaching into the game", "engine/Source/App/Settings.cpp",
         "#include \"../../../game/Source/Core/Ground.h\"\n"},
        {"a name in a macro", "game/Source/Core/Ground.cpp",
         "#define COORDINATOR \"Top/Coordinator.h\"\n#include COORDINATOR\n", 2},
    };
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.label);
        const CheckResult result = CheckTree(spelling.file, spelling.lines);
        EXPECT_EQ(result.status, 1) << result.output;
        // For the continued line the output must contain "game/Source/Core/Ground.cpp:2:
        // includes". The wording after that is left open, so the script may change the rest of its
        // message without breaking this test.
        EXPECT_NE(result.output.find(std::string(spelling.file) + ":" + std::to_string(spelling.line) + ": includes"),
                  std::string::npos)
            << result.output;
    }
}

TEST(IncludeFloors, IncludesOnTheirFloorOrBelowPass)
{
    const Spelling spellings[] = {
        {"down a floor", "game/Source/Top/Coordinator.cpp",
         "#include \"Core/Ground.h\"\n#include \"../Menus/Screen.h\"\n"},
        {"the engine from the game", "game/Source/Core/Ground.cpp", "#include \"EngineTop/App.h\"\n"},
        {"system headers", "game/Source/Core/Ground.cpp", "#include <vector>\n#include <SDL.h>\n"},
        // The compiler takes the file beside the source first: Core's own.
        {"a name beside the file that a root also has", "game/Source/Core/Ground.cpp",
         "#include \"Top/Coordinator.h\"\n", 1, "game/Source/Core/Top/Coordinator.h"},
        {"a pair the script allows", "engine/Source/Screen/Surface.cpp", "#include \"Input/Keys.h\"\n"},
        {"a line comment", "game/Source/Core/Ground.cpp", "// #include \"Top/Coordinator.h\"\n"},
    };
    for (const Spelling& spelling : spellings) {
        SCOPED_TRACE(spelling.label);
        const CheckResult result = CheckTree(spelling.file, spelling.lines, spelling.extraHeader);
        // Only a normal exit with 0 passes. A script that failed to start would give -1 and fail
        // here, so these cases also guard against a check that never ran.
        EXPECT_EQ(result.status, 0) << result.output;
    }
}
