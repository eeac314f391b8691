/*
 * Runs the sound program as a separate process and judges it by its exit status and by the files
 * it leaves. Both tests take the program from the data folder and hand it a scratch folder, so the
 * built sounds are only read.
 */
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, so a missing counterpart shows up as
    // a difference in contents.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// The build's own run wrote the data folder's Audio/; a second run from
// scratch must write the very same files, byte for byte.
TEST(SoundSynthesiser, WritesTheSameFilesOnEveryRun)
{
    testenv::ScopedFolder folder("sounds");
    const fs::path program = fs::path(BLINKVALE_DATA_DIR) / "blinkvale_sounds";
    const std::string command = "'" + program.string() + "' '" + folder.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const fs::path built = fs::path(BLINKVALE_DATA_DIR) / "Audio";
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path() / "Audio")) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), folder.Path() / "Audio");
        SCOPED_TRACE(relative.string());
        // A plain comparison keeps a failure from printing both binary files; the trace names the
        // path.
        EXPECT_TRUE(Contents(entry.path()) == Contents(built / relative));
    }
    // Without the count, an empty folder would pass. It matches the 26 effects and 2 music files
    // of SoundTableTest.cpp.
    EXPECT_EQ(files, 28u);
}

TEST(SoundSynthesiser, FailsWhenItCannotWrite)
{
    testenv::ScopedFolder folder("sounds");
    // A plain file of that name stops the folder from being created.
    testenv::WriteTextFile(folder.Path() / "Audio", "a file where the folder should be");
    const fs::path program = fs::path(BLINKVALE_DATA_DIR) / "blinkvale_sounds";
    const std::string command = "'" + program.string() + "' '" + folder.Path().string() + "' 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}
