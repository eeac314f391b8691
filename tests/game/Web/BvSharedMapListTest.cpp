#include "Web/BvSharedMapList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
struct ListCase {
    std::string payload;
    std::vector<std::pair<std::string, int32_t>> records;
};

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

TEST(BvSharedMapList, TakesOnlyNamesThatStayInTheCacheFolder)
{
    const ListCase cases[] = {
        {"Castle.map:1,Caves.map:0", {{"Castle.map", 1}, {"Caves.map", 0}}},
        {"Castle.map:1,", {{"Castle.map", 1}}},
        {"", {}},
        {"notes.txt:1", {}},
        {"Castle.mapx:1", {{"Castle.mapx", 1}}},
        // ".map" must be in the name, not anywhere in the record.
        {"x:1.map", {}},
        {"..:1", {}},
        {".:1,.map:1", {}},
        {"../a.map:1", {}},
        {"sub/Castle.map:1", {}},
        {"a\\b.map:1", {}},
        {std::string("a\x01.map:1"), {}},
        {"a\x7f.map:1", {}},
        {"a\r\n.map:1", {}},
        {"my level%.map:1,b.map:1", {{"my level%.map", 1}, {"b.map", 1}}},
        // A level whose data file is itself: the data file's download would
        // overwrite the level.
        {"b.map.dat:1,b.map:0", {{"b.map", 0}}},
        {"x.map.dat:0,.map.dat:1", {}},
    };
    for (const ListCase& c : cases) {
        EXPECT_EQ(Records(c.payload), c.records) << c.payload;
    }
}

TEST(BvSharedMapList, ReadsTheFlagAsAServiceNumberAndAMissingOneAsZero)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"a.map:1", 1},   {"a.map:2", 2}, {"a.map:10", 10},
        {"a.map:007", 7}, {"a.map", 0},   {"a.map:2147483647", 2147483647},
    };
    for (const auto& [payload, flag] : cases) {
        const auto records = BvSharedMapList::Parse(payload);
        ASSERT_TRUE(records.has_value()) << payload;
        ASSERT_EQ(records->size(), 1u) << payload;
        EXPECT_EQ((*records)[0].flag, flag) << payload;
    }
    // A flag that is no number refuses the whole list, whatever the records beside it.
    for (const char* payload : {"a.map:1x", "a.map: 1", "a.map:-1", "a.map:+1", "a.map:x", "a.map:", "a.map:0x1",
                                "a.map:2147483648", "b.map:1,a.map:1 "}) {
        EXPECT_FALSE(BvSharedMapList::Parse(payload).has_value()) << payload;
    }
    // A skipped record's flag is not read.
    EXPECT_TRUE(BvSharedMapList::Parse("notes.txt:x,a.map:1").has_value());
}

TEST(BvSharedMapList, NamesTheDataFileAndEncodesTheUrl)
{
    EXPECT_EQ(BvSharedMapList::DataFileOf("Castle.map"), "Castle.dat");
    // The last four bytes go, whatever they are.
    EXPECT_EQ(BvSharedMapList::DataFileOf("Castle.mapx"), "Castle..dat");
    EXPECT_EQ(BvSharedMapList::FileUrl("uploads.test", 80, 7, "Castle.map"),
              "http://uploads.test/uploads/7/Castle.map");
    EXPECT_EQ(BvSharedMapList::FileUrl("127.0.0.1", 8080, -3, "my level%#?.map"),
              "http://127.0.0.1:8080/uploads/-3/my%20level%25%23%3F.map");
}
