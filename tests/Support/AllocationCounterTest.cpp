#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

// A test that shows a loop allocates nothing proves it only while the count
// is real, in every build the tests run in (the sanitizers bring allocators
// of their own).
TEST(AllocationCounter, CountsEachAllocationOfTheCallingThreadOnly)
{
    if (!testenv::AllocationsCounted()) {
        GTEST_SKIP() << "this sanitizer's runtime brings its own operator new: nothing is counted";
    }
    const uint64_t before = testenv::AllocationsOnThisThread();
    auto kept = std::make_unique<std::vector<int>>(16);
    EXPECT_EQ(testenv::AllocationsOnThisThread(), before + 2); // the vector and its storage

    uint64_t onTheOtherThread = 0;
    std::unique_ptr<int[]> made;
    std::thread other([&onTheOtherThread, &made] {
        const uint64_t start = testenv::AllocationsOnThisThread();
        made = std::make_unique<int[]>(8);
        onTheOtherThread = testenv::AllocationsOnThisThread() - start;
    });
    const uint64_t beforeJoin = testenv::AllocationsOnThisThread();
    other.join();
    const uint64_t afterJoin = testenv::AllocationsOnThisThread();
    EXPECT_EQ(onTheOtherThread, 1u);
    EXPECT_EQ(afterJoin, beforeJoin);
    EXPECT_EQ(kept->size(), 16u);
}
