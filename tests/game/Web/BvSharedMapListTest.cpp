/*
 * Parses lists of the form "name:flag,name:flag" and derives the data file's name and the download
 * address from a record. The names become file names in the cache folder, so a single record that
 * does not fit refuses the whole list, and no part of it is returned.
 */
#include "Web/BvSharedMapList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct ListCase {
    std::string payload;
    std::vector<std::pair<std::string, int32_t>> records;
};

// A refused payload is reported as a failure and then treated as an empty list, so the remaining
// cases still run.
std::vector<std::pair<std::string, int32_t>> Records(const std::string& payload)
{
    std::vector<std::pair<std::string, int32_t>> records;
    const auto parsed = BvSharedMapList::Parse(payload);
    EXPECT_TRUE(parsed.has_value()) << payload;
    for (const BvSharedMapList::Record& record : parsed.value_or(std::vector<BvSharedMapList::Record>{})) {
        records.emplace_back(record.file, record.flag);
    }
    return records;
}
} // namespace

TEST(BvSharedMapList, ReadsNamesThatStayInTheCacheFolderWithTheirFlags)
{
    // Empty records between or after commas are skipped, and an empty payload is a valid list
    // without records, not a refusal. The name need not end in ".map": "Castle.mapx" contains it
    // and is accepted.
    const ListCase cases[] = {
        {"Castle.map:1,Caves.map:0", {{"Castle.map", 1}, {"Caves.map", 0}}},
        {"Castle.map:1,", {{"Castle.map", 1}}},
        {",a.map:0,,", {{"a.map", 0}}},
        {"", {}},
        {"Castle.mapx:1", {{"Castle.mapx", 1}}},
        {"my level%.map:1,b.map:1", {{"my level%.map", 1}, {"b.map", 1}}},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(Records(c.payload), c.records) << c.payload;
    }
}

TEST(BvSharedMapList, ARecordThatCannotBeReadRefusesTheWholeList)
{
    const std::string payloads[] = {
        // The flag: 0 or 1 in digits alone.
        "a.map:2",
        "a.map:10",
        "a.map:007",
        "a.map:1x",
        "a.map: 1",
        "a.map:-1",
        "a.map:+1",
        "a.map:+0",
        "a.map:x",
        "a.map:",
        "a.map:0x1",
        "a.map:2147483648",
        "b.map:1,a.map:1 ",
        // Two fields exactly.
        "a.map",
        "Castle.map:0,Caves.map",
        "a.map:0:1",
        // A name that could leave the cache folder, or name no level.
        "notes.txt:1",
        "x:1.map",
        "..:1",
        ".:1,.map:1",
        "../a.map:1",
        "sub/Castle.map:1",
        "a\\b.map:1",
        std::string("a\x01.map:1"),
        "a\x7f.map:1",
        "a\r\n.map:1",
        // A level whose data file is itself: the data file's download would overwrite the level.
        "b.map.dat:1,b.map:0",
        "x.map.dat:0",
        // Whatever stands beside it.
        "a.map:1,notes.txt:x",
    };
    // Parse must return no list at all, even where a good record stands first, as in
    // "Castle.map:0,Caves.map".
    for (const std::string& payload : payloads) {
        EXPECT_FALSE(BvSharedMapList::Parse(payload).has_value()) << payload;
    }
}

TEST(BvSharedMapList, NamesTheDataFileAndEncodesTheUrl)
{
    // Four bytes are cut and ".dat" is added. "Castle.mapx" loses "mapx" but keeps its full stop,
    // which gives two in a row.
    EXPECT_EQ(BvSharedMapList::DataFileOf("Castle.map"), "Castle.dat");
    // The last four bytes go, whatever they are.
    EXPECT_EQ(BvSharedMapList::DataFileOf("Castle.mapx"), "Castle..dat");
    // Port 80 is left out and any other is named. In the file name the space, %, # and ? are
    // encoded, as they would otherwise change the meaning of the address; a negative user number
    // is written as it is.
    EXPECT_EQ(BvSharedMapList::FileUrl("uploads.test", 80, 7, "Castle.map"),
              "http://uploads.test/uploads/7/Castle.map");
    EXPECT_EQ(BvSharedMapList::FileUrl("127.0.0.1", 8080, -3, "my level%#?.map"),
              "http://127.0.0.1:8080/uploads/-3/my%20level%25%23%3F.map");
}
