// The level builder run as the build runs it, on the repository's sources and
// on faulty ones.
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the level builder as a separate program through the shell, handing it a source folder, an
// output folder and a file that catches its standard error. The tests judge it from outside: by
// its exit status, by the Maps folder it leaves and by the text of its errors. One test builds the
// repository's sources again and compares them with the build's own result; the other writes a
// faulty tour, using Grid for the rows, and looks for a message per fault. Each works in its own
// scoped folder.
int RunBuilder(const fs::path& sources, const fs::path& data, const fs::path& errors)
{
    const fs::path program = fs::path(BLINKVALE_DATA_DIR) / "blinkvale_levels";
    const std::string command =
        "'" + program.string() + "' '" + sources.string() + "' '" + data.string() + "' 2>'" + errors.string() + "'";
    return std::system(command.c_str());
}

// Starts from a valid ten by ten level, with Start and Finish in row 8 over a solid row 9, and
// overwrites rows from the top, so a test spoils just what it means to. At most ten changed rows
// fit. Each row takes 11 characters with its newline.
std::string Grid(const std::vector<std::string>& changedRows)
{
    std::vector<std::string> rows(10, "..........");
    rows[8] = "S........F";
    rows[9] = "oooooooooo";
    for (size_t i = 0; i < changedRows.size(); ++i) {
        rows[i] = changedRows[i];
    }
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

} // namespace

// The build's own run wrote the data folder's Maps/; another run writes the
// very same bytes.
TEST(LevelBuilder, WritesTheSameFilesOnEveryRun)
{
    testenv::ScopedFolder folder("levels");
    ASSERT_EQ(RunBuilder(fs::path(BLINKVALE_SOURCE_DIR) / "Levels", folder.Path(), folder.Path() / "errors"), 0)
        << testenv::ReadTextFile(folder.Path() / "errors");

    const fs::path built = fs::path(BLINKVALE_DATA_DIR) / "Maps";
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path() / "Maps")) {
        if (entry.is_regular_file()) {
            ++files;
            const fs::path relative = fs::relative(entry.path(), folder.Path() / "Maps");
            // Comparing inside EXPECT_TRUE keeps whole map files out of a failure's output; the
            // relative path is enough.
            EXPECT_TRUE(testenv::ReadTextFile(entry.path()) == testenv::ReadTextFile(built / relative))
                << relative.string();
        }
    }
    // The loop above walks the new files alone, so a file that only the build's run wrote would
    // show up just in this count.
    std::size_t builtFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        builtFiles += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, builtFiles);
}

TEST(LevelBuilder, ReportsEveryFaultOfTheSourcesAndWritesNothing)
{
    testenv::ScopedFolder folder("levels");
    const fs::path sources = folder.Path() / "Levels";
    fs::create_directories(sources);
    fs::copy_file(fs::path(BLINKVALE_SOURCE_DIR) / "Levels" / "Legend.txt", sources / "Legend.txt");
    // Each level below takes its keyed line and ten rows.
    std::string tour = "tour Lower Case\n"               // line 1
                       "locked 2\n"                      // 2
                       "colour 1\n";                     // 3
    tour += "level NAMES OF SIXTEEN\n" + Grid({});       // 4
    // Cutting 11 characters drops the first row and its newline. This level therefore takes 10
    // lines instead of 11, and the next begins at 25, not 26.
    tour += "level SHORT\n" + Grid({}).substr(11);       // 15, one row short
    tour += "level ODD\n" + Grid({"...@......"});        // 25
    tour += "level TWO STARTS\n" + Grid({"S........."}); // 36
    tour += "level CAVE 2\n" + Grid({});                 // 47
    tour += "level CAVE  2\n" + Grid({});                // 58
    testenv::WriteTextFile(sources / "Bad.tour", tour);

    const fs::path data = folder.Path() / "data";
    EXPECT_NE(RunBuilder(sources, data, folder.Path() / "errors"), 0);
    const std::string errors = testenv::ReadTextFile(folder.Path() / "errors");
    const std::string file = (sources / "Bad.tour").string() + ":";
    const char* const expected[] = {
        "1: the tour name \"Lower Case\" must be capitals and digits in single-spaced words",
        "2: a flag is 0 or 1",
        "3: unknown key \"colour\"",
        "4: the level name \"NAMES OF SIXTEEN\" is longer than 15 characters",
        "15: the level \"SHORT\" is not a square of 10 or 20 rows of as many cells",
        "26: '@' is not in the legend",
        "36: the level \"TWO STARTS\" needs one Start and one Finish",
        "58: the level name \"CAVE  2\" must be capitals and digits in single-spaced words",
        "58: a second level named into the file \"Cave2.map\"",
    };
    for (const char* message : expected) {
        EXPECT_NE(errors.find(file + message), std::string::npos) << message << "\n" << errors;
    }
    // One bad tour must keep the whole output from being written, not just its own levels.
    EXPECT_FALSE(fs::exists(data / "Maps"));
}
