/*
 * Writes small language files to a folder of its own and checks how the table splits them into
 * numbered lines, fills up short files and ends the program when a line or file is missing. A
 * table reads a file when it is built and can load another from the same folder later. The fatal
 * cases run as death tests in a child process, where both the exit code of 1 and the text on the
 * error output are matched.
 */
#include "Core/BvTranslationTable.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

namespace {
class BvTranslationTableTest : public testing::Test {
protected:
    void Write(const std::string& fileName, const std::string& contents)
    {
        testenv::WriteTextFile(m_folder.Path() / fileName, contents);
    }

    std::string Folder() const { return m_folder.Path().string(); }

private:
    testenv::ScopedFolder m_folder{"lang"};
};

using BvTranslationTableDeathTest = BvTranslationTableTest;
} // namespace

TEST_F(BvTranslationTableTest, LinesAreNumberedFromOneWithEmptyLinesKept)
{
    Write("Test.lang", "First\n\nThird\n");
    const BvTranslationTable table(Folder(), "Test.lang");
    EXPECT_EQ(table.GetTranslation(1), "First");
    EXPECT_EQ(table.GetTranslation(2), "");
    EXPECT_EQ(table.GetTranslation(3), "Third");
}

TEST_F(BvTranslationTableTest, DropsTheCarriageReturnAndKeepsLatin1Bytes)
{
    // The literal is split after \xe7 because the "a" that follows is a hexadecimal digit and
    // would be read as part of the escape. The G after \xc9 is none, so no split is needed there.
    Write("Test.lang", "Fran\xe7"
                       "ais\r\nR\xc9GLAGES \x86\r\nlast");
    const BvTranslationTable table(Folder(), "Test.lang");
    EXPECT_EQ(table.GetTranslation(1), "Fran\xe7"
                                       "ais");
    EXPECT_EQ(table.GetTranslation(2), "R\xc9GLAGES \x86");
    // The last line counts even without a line end.
    EXPECT_EQ(table.GetTranslation(3), "last");
}

TEST_F(BvTranslationTableDeathTest, LoadReplacesTheLinesInPlace)
{
    Write("Long.lang", "Play\nQuit\n");
    Write("Short.lang", "JOUER\n");
    BvTranslationTable table(Folder(), "Long.lang");
    table.Load("Short.lang");
    EXPECT_EQ(table.GetTranslation(1), "JOUER");
    EXPECT_EXIT(table.GetTranslation(2), testing::ExitedWithCode(1),
                "Could not find translation line 2 in file: 'Lang/Short\\.lang'\\.");
}

TEST_F(BvTranslationTableTest, AShortFileTakesItsMissingLinesFromEnglishWithOneWarning)
{
    std::string english;
    std::string french;
    // English gets 191 lines and French the first 50 of them. The letter in front shows which file
    // a translation came from.
    for (int n = 1; n <= 191; ++n) {
        english += "E" + std::to_string(n) + "\n";
        french += n <= 50 ? "F" + std::to_string(n) + "\n" : "";
    }
    Write("English.lang", english);
    Write("French.lang", french);
    // The warning is written while the table is being built, so the capture has to start before.
    testing::internal::CaptureStdout();
    BvTranslationTable table(Folder(), "French.lang");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: language file 'Lang/French.lang' has 50 of 191 lines; the missing ones are shown in "
              "English.\n");
    EXPECT_EQ(table.GetTranslation(50), "F50");
    EXPECT_EQ(table.GetTranslation(51), "E51");
    EXPECT_EQ(table.GetTranslation(191), "E191");

    testing::internal::CaptureStdout();
    table.Load("English.lang");
    // English has all 191 lines, so loading it warns of nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(table.GetTranslation(1), "E1");
}

TEST_F(BvTranslationTableDeathTest, ALineOutsideTheFileIsFatal)
{
    Write("Three.lang", "a\nb\nc\n");
    const BvTranslationTable table(Folder(), "Three.lang");
    EXPECT_EQ(table.GetTranslation(3), "c");
    // Just past the end, just before the start, and the two ends of the range. For INT32_MIN,
    // turning the number into an index by subtracting 1 would overflow, so the range has to be
    // checked first.
    const std::pair<int32_t, const char*> outside[] = {
        {4, "4"}, {0, "0"}, {-1, "-1"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"},
    };
    for (const auto& [n, shown] : outside) {
        // The folder is named "Lang/" whatever folder the table reads.
        EXPECT_EXIT(table.GetTranslation(n), testing::ExitedWithCode(1),
                    std::string("^Error: Could not find translation: Could not find translation line ") + shown +
                        " in file: 'Lang/Three\\.lang'\\.\n\nPlease download the latest version or contact "
                        "Mossgrove\\.\n$");
    }
}

TEST_F(BvTranslationTableDeathTest, AFileThatDoesNotOpenIsFatal)
{
    // The constructor itself ends the program, so no table without a file ever exists. Unlike the
    // message for a missing line, this one names the file without "Lang/".
    EXPECT_EXIT(BvTranslationTable(Folder(), "Klingon.lang"), testing::ExitedWithCode(1),
                "^Error: Could not load language file: Unable to load language file: 'Klingon\\.lang'\\.\n\nPlease "
                "download the latest version or contact Mossgrove\\.\n$");
}
