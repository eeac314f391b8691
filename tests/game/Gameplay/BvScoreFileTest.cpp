/*
 * Checks how score files are ranked, loaded, written and kept when damaged. A plain score file has
 * a line with u, the level id, @ and name:time; entries, then a line with the recording; helpers
 * scramble such text before it goes to the user folder. Tests usually Load a file and compare its
 * table, recording and log, then Write a new time, which joins whatever table the object holds.
 * When Load refused a file that had contents, Write must first keep the old bytes under
 * .unreadable, and many tests check for that copy.
 */
#include "Gameplay/BvScoreFile.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"
#include "Gameplay/BvBestTimeText.h"
#include "ScoreFileText.h"
#include "Text/KeText.h"
#include "engine/Network/TestPeers.h"
#include "game/Environment/CoreEnvironmentManager/MapStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string kFile = "Maps/T/Cave.dat";
// Files meant to load as this level's must start with u123@; another id makes Load refuse them.
const std::string kId = "123";

using scoretest::ScoreText;
using scoretest::Scrambled;

// Names follow the position, p1 for the first entry, so a test can tell an old entry from a new
// one with the same time.
BvScoreTable TableOf(const std::vector<int64_t>& times)
{
    BvScoreTable table;
    for (const int64_t time : times) {
        table.emplace_back("p" + std::to_string(table.size() + 1), FormatScoreTime(time));
    }
    return table;
}

// Compares the order of times alone, whatever the names are.
std::vector<int64_t> TimesOf(const BvScoreTable& table)
{
    std::vector<int64_t> times;
    for (const BvScoreEntry& entry : table) {
        times.push_back(entry.TimeMs());
    }
    return times;
}

// Ten times are as many as a table keeps, so one more either pushes out the last or gets no place.
const std::vector<int64_t> kFullTable = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

class ScoreFileTest : public maptest::MapStoreTest {
protected:
    // Write does not create missing folders, so the level's folder has to exist before a test
    // saves into it.
    ScoreFileTest() { fs::create_directories(User("Maps/T")); }

    // Gives the stored lines unscrambled, so a test can compare them with the text it expects.
    static std::vector<std::string> PlainLines(const std::string& relative)
    {
        return scoretest::PlainLines(ReadUser(relative));
    }
};
} // namespace

// A rank counts from 1 and lies behind equal times: 500 ties with the fifth entry and becomes
// sixth. In a full table 999 still gets place 10, but 1000 ties with the last and gets -1, since
// place 11 does not exist.
TEST(BvScoreFile, RankOfTime)
{
    struct Case {
        const char* what;
        BvScoreTable table;
        int64_t time;
        int32_t rank;
    };
    // The text "fast" reads as 0 ms and breaks the rising order at the end. A time of 5000 finds
    // no slower entry among the ten and gets -1, while 150 still stops at the 200 in second place.
    BvScoreTable zeroLast = TableOf(kFullTable);
    zeroLast.back() = BvScoreEntry("junk", "fast");
    const std::vector<Case> cases = {
        {"an empty table", {}, 5000, 1},
        {"equal to the fifth", TableOf({100, 200, 300, 400, 500, 600, 700}), 500, 6},
        {"slower than a short table", TableOf({100, 200, 300}), 301, 4},
        {"a tenth-place tie", TableOf(kFullTable), 1000, -1},
        {"faster than the last of a full table", TableOf(kFullTable), 999, 10},
        {"faster than all", TableOf(kFullTable), 99, 1},
        {"a time text with decimals", {BvScoreEntry("a", "950.000000")}, 950, 2},
        {"a time text with decimals, faster", {BvScoreEntry("a", "950.000000")}, 949, 1},
        {"a full table whose last time reads 0, slower", zeroLast, 5000, -1},
        {"a full table whose last time reads 0, faster", zeroLast, 150, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BvScoreFile::RankOfTime(c.table, c.time), c.rank) << c.what;
    }
}

TEST(BvScoreFile, InsertScore)
{
    const BvScoreTable seven = TableOf({100, 200, 300, 400, 500, 600, 700});
    const BvScoreTable tied = BvScoreFile::InsertScore(seven, 500, "new");
    ASSERT_EQ(tied.size(), 8u);
    // The entry that had the time first stays ahead of the new one with the same time.
    EXPECT_EQ(tied[4].GetName(), "p5");
    EXPECT_EQ(tied[5], BvScoreEntry("new", "500.000000"));

    const BvScoreTable faster = BvScoreFile::InsertScore(TableOf(kFullTable), 150, "new");
    // The new 150 moves nine entries down and 1000 falls off the end, so the size stays ten.
    EXPECT_EQ(TimesOf(faster), (std::vector<int64_t>{100, 150, 200, 300, 400, 500, 600, 700, 800, 900}));

    // A time without a place returns the table as it was, rather than replacing the tied last
    // entry.
    EXPECT_EQ(BvScoreFile::InsertScore(TableOf(kFullTable), 1000, "new"), TableOf(kFullTable));
    EXPECT_EQ(TimesOf(BvScoreFile::InsertScore(TableOf({100}), 100, "new")), (std::vector<int64_t>{100, 100}));
    EXPECT_EQ(BvScoreFile::InsertScore({}, 950, "a"), (BvScoreTable{BvScoreEntry("a", "950.000000")}));
}

TEST(BvScoreFile, PathsOfLevels)
{
    EXPECT_EQ(BvScoreFile::PathOfLevel("Maps/T/Cave.map"), "Maps/T/Cave.dat");
    EXPECT_EQ(BvScoreFile::PathOfLevel("Cache/12/Shared.map"), "Cache/12/Shared.dat");
    // The parts are 7 + 116 + 4 = 127 characters. That length is accepted, and since .dat is as
    // long as .map the result has it too; with one more character the path is refused.
    const std::string longest = "Maps/T/" + std::string(116, 'a') + ".map";
    EXPECT_EQ(BvScoreFile::PathOfLevel(longest).size(), 127u);
    // A refused path gives an empty string, which Load and Write in turn refuse as a path.
    for (const std::string& refused :
         std::vector<std::string>{"", "/etc/x.map", "Maps/../../x.map", "Maps//x.map", longest + "a"}) {
        EXPECT_EQ(BvScoreFile::PathOfLevel(refused), "") << refused;
    }
}

TEST_F(ScoreFileTest, ReadsTablesOfAnyFileWithoutHalting)
{
    using Entries = std::vector<std::pair<std::string, int64_t>>;
    struct Case {
        const char* what;
        std::string contents;
        // What WasReadFrom must answer after the load: true when the table was accepted, even an
        // empty one.
        bool ours;
        Entries entries;
        // The second line as it was stored, including parts that give no event; events counts
        // those that do.
        std::string recordingLine;
        size_t events;
        std::string log;
    };
    // Twelve valid entries are no damage: the first ten load and the rest are left out.
    std::string twelve = "u123@";
    Entries firstTen;
    for (int i = 1; i <= 12; ++i) {
        twelve += "p" + std::to_string(i) + ":" + std::to_string(i * 100) + ";";
        if (i <= 10) {
            firstTen.emplace_back("p" + std::to_string(i), i * 100);
        }
    }
    const std::string noRecording = "No Highscore Recording found.\n";
    const std::string notScores = "Not read: " + User(kFile).string() + " is not a score file.\n";
    const std::string damaged = "Not read: " + User(kFile).string() + " holds a damaged record.\n";
    const std::string another = "Not read: " + User(kFile).string() + " holds the times of another level.\n";
    // The two lines are judged differently. A bad entry refuses the whole table, but a bad part of
    // the recording is skipped by itself: of 0:2;x:1;5;9999999999:1;16:0 just 0:2 and 16:0 become
    // events. A first line with times and no line end counts as damaged, while u123@ alone is a
    // valid empty table. An overlong name is shortened to 15 characters, and an empty file is not
    // reported at all.
    const std::vector<Case> cases = {
        {"normal",
         ScoreText("u123@ann:950.000000;bob:1200.000000;", "0:2;900:0;916:3"),
         true,
         {{"ann", 950}, {"bob", 1200}},
         "0:2;900:0;916:3",
         3,
         "Highscore Recording loaded.\n"},
        {"CR LF",
         ScoreText("u123@ann:950;", "0:2", "\r\n"),
         true,
         {{"ann", 950}},
         "0:2",
         1,
         "Highscore Recording loaded.\n"},
        {"no u", ScoreText("123@ann:950;", "0:2"), false, {}, "", 0, notScores},
        {"no @", ScoreText("u123ann:950;", "0:2"), false, {}, "", 0, notScores},
        {"another id", ScoreText("u124@ann:950;", "0:2"), false, {}, "", 0, another},
        {"twelve entries", ScoreText(twelve, ""), true, firstTen, "", 0, noRecording},
        {"names with : and the last time unended",
         ScoreText("u123@a:b:300;c:d;400;eve:500", ""),
         false,
         {},
         "",
         0,
         damaged},
        {"a name over 15 characters",
         ScoreText("u123@abcdefghijklmnopq:700;", ""),
         true,
         {{"abcdefghijklmno", 700}},
         "",
         0,
         noRecording},
        {"an empty table and line 2", ScoreText("u123@", ""), true, {}, "", 0, noRecording},
        {"line 1 alone", Scrambled("u123@"), true, {}, "", 0, noRecording},
        {"line 1 with times alone", Scrambled("u123@ann:950;"), false, {}, "", 0, damaged},
        {"bad parts",
         ScoreText("u123@ann:950;", "0:2;x:1;5;9999999999:1;16:0"),
         true,
         {{"ann", 950}},
         "0:2;x:1;5;9999999999:1;16:0",
         2,
         "Highscore Recording loaded.\n"},
        {"junk", std::string("\x01\xff\n\x7f\r\r\n\0abc", 11), false, {}, "", 0, notScores},
        {"an empty file", "", false, {}, "", 0, ""},
    };
    testpeer::CapturedOutput output;
    for (const Case& c : cases) {
        WriteUser(kFile, c.contents);
        BvScoreFile file;
        output.Begin();
        file.Load(kFile, kId);
        EXPECT_EQ(output.Take(), c.log) << c.what;
        Entries entries;
        for (const BvScoreEntry& entry : file.Table()) {
            entries.emplace_back(entry.GetName(), entry.TimeMs());
        }
        EXPECT_EQ(entries, c.entries) << c.what;
        // The best time is the first entry's text as stored, decimals or not, and is empty without
        // entries.
        EXPECT_EQ(file.BestTime(), file.Table().empty() ? "" : file.Table()[0].GetTime()) << c.what;
        EXPECT_EQ(file.StoredLine(), c.recordingLine) << c.what;
        EXPECT_EQ(file.LoadedRecording().Size(), c.events) << c.what;
        EXPECT_EQ(file.WasReadFrom(kFile), c.ours) << c.what;
    }
}

TEST_F(ScoreFileTest, ThresholdsAndTheBestTimeLineFollowTheTable)
{
    BvScoreFile file;
    WriteUser(kFile, ScoreText("u123@ann:950.000000;bob:1200;cy:64000;", ""));
    file.Load(kFile, kId);
    // Places count from 1 and milliseconds become seconds, so 950 gives 0.95. A place with no
    // entry gives 0, as place 10 does here.
    EXPECT_FLOAT_EQ(file.ThresholdSeconds(1), 0.95f);
    EXPECT_FLOAT_EQ(file.ThresholdSeconds(2), 1.2f);
    EXPECT_FLOAT_EQ(file.ThresholdSeconds(3), 64.0f);
    EXPECT_FLOAT_EQ(file.ThresholdSeconds(10), 0.0f);
    const BvGameLinks& game = *KaAppCommander::Game();
    EXPECT_EQ(BvBestTimeText::CaptionOf(file.Table(), file.ThresholdSeconds(1), game), "ann 0.950 Text 1");
    EXPECT_EQ(BvBestTimeText::CaptionOf({}, 0.0f, game), "Text 14");

    BvBestTimeText race(BvBestTimeText::Look::Race);
    race.Rebuild("ann 0.950 Text 1");
    ASSERT_NE(race.Text(), nullptr);
    EXPECT_EQ(race.Text()->Text(), "ANN 0.950 TEXT 1");
    EXPECT_EQ(race.Text()->Style().Colour(), 0xFFD700u);
    EXPECT_EQ(race.Shadow()->Style().Colour(), 0x000000u);
    EXPECT_EQ(race.Text()->Style().LetterSpacing(), 2);
    BvBestTimeText browser(BvBestTimeText::Look::Browser);
    // A name from a hostile file holds any byte the scrambler gives back.
    browser.Rebuild(std::string("\x7f\x80\xff ") + std::string(15, '~') + " 9223372036854775.807 Text 1");
    // The number in that caption is the largest signed 64-bit count of milliseconds, shown in
    // seconds. Together with a full-length name it makes a long caption, which still has to
    // produce a text with a width.
    EXPECT_GT(browser.Text()->Width(), 0);
    browser.Rebuild("x");
    EXPECT_EQ(browser.Text()->Style().LetterSpacing(), 3);
    EXPECT_EQ(browser.Shadow()->Style().LetterSpacing(), 2);

    // Loading into the same object shows that the thresholds follow the new, empty table and keep
    // nothing of the three earlier times.
    WriteUser(kFile, ScoreText("u123@", ""));
    file.Load(kFile, kId);
    for (const size_t place : {1, 2, 3, 10}) {
        EXPECT_EQ(file.ThresholdSeconds(place), 0.0f);
    }
}

TEST_F(ScoreFileTest, AFileItCannotUseLeavesNothingOfTheLastOne)
{
    WriteUser(kFile, ScoreText("u123@ann:950;", "0:2"));
    WriteUser("Maps/T/Other.dat", ScoreText("u999@zed:10;", "0:1"));
    // Its first line is valid; the recording alone fills the byte limit, so the whole file exceeds
    // it.
    WriteUser("Maps/T/Huge.dat", ScoreText("u123@ann:950;", std::string(BvScoreFile::MaxFileBytes, '1')));
    // Besides files that cannot serve, the list holds paths that are refused as such: an empty
    // one, a folder, an absolute path and one with a parent step. The last two lead to a file that
    // loads well under its plain relative path.
    const std::vector<std::string> unusables = {"Maps/T/Missing.dat",
                                                "Maps/T/Other.dat",
                                                "Maps/T/Huge.dat",
                                                "",
                                                "Maps/T",
                                                testenv::UserDataFolder().string() + "/" + kFile,
                                                "Maps/T/../T/Cave.dat"};
    for (const std::string& unusable : unusables) {
        BvScoreFile file;
        file.Load(kFile, kId);
        // A good load has to come first, or the checks for leftovers below would pass on an object
        // that was empty anyway.
        ASSERT_FALSE(file.LoadedRecording().Empty());
        file.Load(unusable, kId);
        EXPECT_TRUE(file.Table().empty()) << unusable;
        EXPECT_EQ(file.BestTime(), "") << unusable;
        EXPECT_TRUE(file.LoadedRecording().Empty()) << unusable;
        EXPECT_EQ(file.StoredLine(), "") << unusable;
        EXPECT_FALSE(file.WasReadFrom(unusable)) << unusable;
    }
    // Reading wrote nothing.
    EXPECT_FALSE(UserExists("Maps/T/Missing.dat"));
}

TEST_F(ScoreFileTest, AFileThatCouldNotBeReadIsKeptBesideWhenTheNextTimeReplacesIt)
{
    // A valid table behind a recording past the reader's cap, a table line
    // that is not one, and a file of the level as it was before its last save
    // (or of another level): nothing that held times is replaced unseen.
    const struct {
        std::string text;
        // Whether the old bytes must appear under .unreadable. The empty file held no times, so
        // replacing it leaves no copy.
        bool kept;
    } cases[] = {
        {ScoreText("u123@ann:950;", std::string(BvScoreFile::MaxFileBytes + 600000, '1')), true},
        {ScoreText("ann:950;bob:970;", "0:2"), true},
        {Scrambled("u999@zed:10;"), true},
        {"", false},
    };
    for (const auto& [text, kept] : cases) {
        WriteUser(kFile, text);
        // Removes the copy of the case before, which would otherwise pass for one made by this
        // Write.
        fs::remove(User(kFile + ".unreadable"));
        BvScoreFile file;
        testpeer::CapturedOutput output;
        output.Begin();
        file.Load(kFile, kId);
        EXPECT_TRUE(file.Table().empty());
        // The failed load left an empty table, so the new file holds cy alone. The old times then
        // survive just in the copy, which is why it must match the old bytes exactly.
        ASSERT_TRUE(file.Write(kFile, kId, {.name = "cy", .insert = true, .finalTime = 900}));
        const std::string log = output.Take();
        EXPECT_EQ(PlainLines(kFile).front(), "u123@cy:900.000000;");
        EXPECT_EQ(UserExists(kFile + ".unreadable"), kept) << log;
        if (kept) {
            EXPECT_EQ(ReadUser(kFile + ".unreadable"), text);
            EXPECT_NE(log.find("Not read: " + User(kFile).string()), std::string::npos) << log;
            EXPECT_NE(log.find("which could not be read, as " + User(kFile).string() + ".unreadable"),
                      std::string::npos)
                << log;
        }
    }
}

// A record the reader cannot take whole makes the file one it could not read:
// never a table without it, or with part of it, that the next finish writes
// over the real times.
TEST_F(ScoreFileTest, ADamagedRecordIsNoRecordAndTheFileIsKeptBeside)
{
    const std::string good = "u123@ann:9999.000000;bob:12000.000000;";
    const BvScoreTable table = {BvScoreEntry("ann", "9999.000000"), BvScoreEntry("bob", "12000.000000")};
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"a time that is not one", ScoreText("u123@ann:99x9;", "")},
        {"a time without digits", ScoreText("u123@ann:;", "")},
        {"a time with a sign", ScoreText("u123@ann:-5;", "")},
        {"an entry cut short", ScoreText("u123@ann:9999.000000;bob:120", "")},
        {"an entry without a name", ScoreText("u123@ann:9999.000000;12000.000000;", "")},
        {"a name with a control byte", "u123@a\x01n:9999;\n"},
        {"a level id that is not one", ScoreText("u1#3@ann:9999;", "")},
    };
    const std::string bytes = ScoreText(good, "0:2;900:0");
    // The loop includes the position after the last byte, so a NUL is also put at the very end and
    // the last cut is the undamaged file. The cut at 0 gives an empty file.
    for (size_t at = 0; at <= bytes.size(); ++at) {
        damaged.emplace_back("a NUL at byte " + std::to_string(at), bytes.substr(0, at) + '\0' + bytes.substr(at));
        damaged.emplace_back("cut at byte " + std::to_string(at), bytes.substr(0, at));
    }
    testpeer::CapturedOutput output;
    for (const auto& [what, text] : damaged) {
        WriteUser(kFile, text);
        fs::remove(User(kFile + ".unreadable"));
        output.Begin();
        BvScoreFile file;
        file.Load(kFile, kId);
        // Just two outcomes pass: the whole table or none of it. If ann loaded without bob, the
        // table would differ from the expected one and then fail the check for emptiness.
        if (file.Table() == table) {
            continue; // the damage missed the table
        }
        EXPECT_TRUE(file.Table().empty()) << what;
        ASSERT_TRUE(file.Write(kFile, kId, {.name = "cy", .insert = true, .finalTime = 15000}));
        output.Take();
        if (text.empty()) {
            continue; // nothing of a table was there
        }
        EXPECT_TRUE(UserExists(kFile + ".unreadable")) << what;
    }
}

// Whatever one byte of the stored table line's start becomes (its level id
// among it, into other digits too), a file whose times are not taken is kept
// beside, once, before the next finish replaces it.
TEST_F(ScoreFileTest, NoOneByteChangeLetsAFileBeReplacedUnseen)
{
    const std::string bytes = ScoreText("u123@ann:9999.000000;bob:12000.000000;", "0:2;900:0");
    // Sixteen positions, each tried with the printable ASCII characters from space to ~, cover the
    // start of the stored line without a very long run.
    constexpr size_t kChangedBytes = 16;
    int32_t kept = 0;
    testpeer::CapturedOutput output;
    for (size_t at = 0; at < kChangedBytes; ++at) {
        // The last character is 126, so the final step reaches 127 and a signed char does not
        // overflow.
        for (char c = ' '; c <= '~'; ++c) {
            std::string text = bytes;
            if (text[at] == c) {
                continue;
            }
            text[at] = c;
            WriteUser(kFile, text);
            fs::remove(User(kFile + ".unreadable"));
            BvScoreFile file;
            output.Begin();
            file.Load(kFile, kId);
            if (!file.Table().empty()) {
                output.Take();
                continue; // its times were taken, changed or not
            }
            ASSERT_TRUE(file.Write(kFile, kId, {.name = "cy", .insert = true, .finalTime = 15000}));
            const std::string log = output.Take();
            const std::string what = "byte " + std::to_string(at) + " as '" + std::string(1, c) + "'";
            // An assertion, because the next check reads the copy and needs it to exist.
            ASSERT_TRUE(UserExists(kFile + ".unreadable")) << what << "\n" << log;
            EXPECT_EQ(ReadUser(kFile + ".unreadable"), text) << what;
            size_t keptLines = 0;
            // Counts the reports of a kept file, since one Write must set the old file aside once
            // and not repeat it.
            for (size_t found = log.find("Kept "); found != std::string::npos; found = log.find("Kept ", found + 1)) {
                ++keptLines;
            }
            EXPECT_EQ(keptLines, 1u) << what << "\n" << log;
            ++kept;
        }
    }
    // Some changes must have been of the kind that once went unseen.
    EXPECT_GT(kept, 0);
}

// A race met by its Finish as it starts ends at 0 ms: that time is written,
// and read back with the rest of the table, not set aside as damage.
TEST_F(ScoreFileTest, ATimeOfNoMillisecondsReadsBackAsWritten)
{
    WriteUser(kFile, ScoreText("u123@ann:950.000000;", ""));
    BvScoreFile file;
    file.Load(kFile, kId);
    ASSERT_TRUE(file.Write(kFile, kId, {.name = "zero", .insert = true, .finalTime = 0}));
    // 0 is a real time and sorts ahead of 950, unlike the 0 that an unreadable time text gives.
    EXPECT_EQ(PlainLines(kFile).front(), "u123@zero:0.000000;ann:950.000000;");
    BvScoreFile again;
    again.Load(kFile, kId);
    EXPECT_EQ(again.Table(), (BvScoreTable{BvScoreEntry("zero", "0.000000"), BvScoreEntry("ann", "950.000000")}));
    EXPECT_TRUE(again.WasReadFrom(kFile));
    // The copy is made by a Write after a refused load, so a second Write is needed to show that
    // the 0 was not taken for damage.
    ASSERT_TRUE(again.Write(kFile, kId, {.name = "cy", .insert = true, .finalTime = 500}));
    EXPECT_FALSE(UserExists(kFile + ".unreadable"));
}

TEST_F(ScoreFileTest, ANonRecordKeepsLine2AndPlaceOneReplacesIt)
{
    const std::string storedLine = "0:2;900:0;916:3";
    WriteUser(kFile, ScoreText("u123@ann:950.000000;", storedLine));
    BvScoreFile file;
    file.Load(kFile, kId);
    BvInputRecording run;
    run.Record(0, 1);
    run.Record(2000, 4);

    // The run is passed but saveRecording is not set, and 1200 is behind 950, so the stored second
    // line stays.
    ASSERT_TRUE(file.Write(kFile, kId, {.recording = &run, .name = "bob", .insert = true, .finalTime = 1200}));
    EXPECT_EQ(PlainLines(kFile), (std::vector<std::string>{"u123@ann:950.000000;bob:1200.000000;", storedLine}));

    testpeer::CapturedOutput output;
    output.Begin();
    ASSERT_TRUE(file.Write(kFile, kId,
                           {.recording = &run, .saveRecording = true, .name = "cy", .insert = true, .finalTime = 900}));
    // What happened, never the plain text the file scrambles.
    EXPECT_EQ(output.Take(), "Saving Highscore Recording.\nSaving 3 Highscores.\n");
    EXPECT_EQ(PlainLines(kFile),
              (std::vector<std::string>{"u123@cy:900.000000;ann:950.000000;bob:1200.000000;", "0:1;2000:4"}));
    const std::string written = ReadUser(kFile);
    // One line feed separates the two lines and none ends the file. A further one would mean that
    // the scrambled text itself contains a line break.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
}

TEST_F(ScoreFileTest, WritingFreshResetAndNamesThatWouldSplit)
{
    BvScoreFile file;
    // The colon and semicolon separate the parts of an entry, so they are taken out of the name
    // before it is stored, and so is the tab. Left in, they would make the line read back as other
    // entries.
    ASSERT_TRUE(file.Write(kFile, kId, {.name = "a:b;c\td", .insert = true, .finalTime = 700}));
    EXPECT_EQ(PlainLines(kFile), (std::vector<std::string>{"u123@abcd:700.000000;", ""}));
    file.Load(kFile, kId);
    EXPECT_EQ(file.Table(), (BvScoreTable{BvScoreEntry("abcd", "700.000000")}));

    testpeer::CapturedOutput output;
    output.Begin();
    // The fresh flag wins over insert: the table starts empty and the time of 5 is not added, so 0
    // entries are saved.
    ASSERT_TRUE(file.Write(kFile, kId, {.fresh = true, .insert = true, .finalTime = 5}));
    EXPECT_EQ(output.Take(), "New Highscore File\nSaving 0 Highscores.\n");
    EXPECT_TRUE(file.Table().empty());

    // This writes the table line without a second line, whereas Write leaves an empty one. Load
    // accepts it as an empty table and reports just the missing recording.
    ASSERT_TRUE(BvScoreFile::WriteEmpty(kFile, kId));
    EXPECT_EQ(PlainLines(kFile), (std::vector<std::string>{"u123@"}));
    output.Begin();
    file.Load(kFile, kId);
    EXPECT_EQ(output.Take(), "No Highscore Recording found.\n");
}

TEST_F(ScoreFileTest, WritesNothingWhereItMayNotAndReportsAFailedWrite)
{
    BvScoreFile file;
    for (const std::string& refused : {std::string(), std::string("/tmp/x.dat"), std::string("Maps/../x.dat")}) {
        EXPECT_FALSE(file.Write(refused, kId, {.name = "a", .insert = true, .finalTime = 1})) << refused;
        EXPECT_FALSE(BvScoreFile::WriteEmpty(refused, kId)) << refused;
    }
    // The path with the parent step would have ended here, in the user folder itself.
    EXPECT_FALSE(UserExists("x.dat"));
    testpeer::CapturedOutput output;
    output.Begin();
    EXPECT_FALSE(file.Write("Maps/Missing/Cave.dat", kId, {.name = "a", .insert = true, .finalTime = 1}));
    EXPECT_NE(output.Take().find("Not saved: " + (testenv::UserDataFolder() / "Maps/Missing/Cave.dat").string() +
                                 " (No such file or directory).\n"),
              std::string::npos);
    // The failed save must not create the folder on its way.
    EXPECT_FALSE(UserExists("Maps/Missing"));
    // The table holds what was kept, not a time that was not.
    EXPECT_TRUE(file.Table().empty());
    WriteUser(kFile, ScoreText("u123@ann:950;", "0:2"));
    file.Load(kFile, kId);
    // A fresh write would empty the table, but it fails, so ann stays. The object's table changes
    // after a successful write, and the time keeps its stored text "950" without added decimals.
    EXPECT_FALSE(file.Write("Maps/Missing/Cave.dat", kId, {.fresh = true}));
    EXPECT_EQ(file.Table(), (BvScoreTable{BvScoreEntry("ann", "950")}));
}

TEST_F(ScoreFileTest, PastedDataIsNotTheFilesAnyMore)
{
    WriteUser(kFile, ScoreText("u123@ann:950;", "0:2"));
    BvScoreFile file;
    file.Load(kFile, kId);
    EXPECT_TRUE(file.WasReadFrom(kFile));
    EXPECT_FALSE(file.WasReadFrom("Maps/T/Other.dat"));
    BvInputRecording recording;
    recording.Set(5, 1);
    // SetData replaces the table, the recording and its line together, and ends the link to the
    // loaded path. WasReadFrom then answers false although the file on disk has not changed.
    file.SetData(TableOf({300}), recording, "5:1");
    EXPECT_FALSE(file.WasReadFrom(kFile));
    EXPECT_EQ(file.Table(), TableOf({300}));
    EXPECT_EQ(file.LoadedRecording().EventMap(), recording.EventMap());
    EXPECT_EQ(file.StoredLine(), "5:1");
}
