/*
 * Covers the counting semaphore alone and in a pair, where WaitAny waits on a semaphore and its
 * partner at once. Waits run under a time limit, so a lost wake-up fails instead of hanging.
 */
#include "Threads/KwSemaphore.h"

#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using boundedwait::FinishesWithin;
using boundedwait::kHang;

TEST(KwSemaphore, CountsReleasesUpToItsMaximum)
{
    KwSemaphore semaphore(3);
    EXPECT_TRUE(semaphore.Release(2));
    // The count starts at 0 and is 2 here. Had the refused call added even one, the later
    // Release(1) would pass the maximum of 3 and fail.
    EXPECT_FALSE(semaphore.Release(2)); // 4 would pass the maximum: nothing is added
    EXPECT_FALSE(semaphore.Release(0));
    EXPECT_TRUE(semaphore.Release(1));
    FinishesWithin(kHang, "three waits on three releases", [&] {
        semaphore.Wait();
        semaphore.Wait();
        semaphore.Wait();
    });
}

TEST(KwSemaphore, WaitEndsOnAReleaseFromAnotherThread)
{
    KwSemaphore semaphore(1);
    std::atomic<bool> woken{false};
    std::thread releaser([&] {
        boundedwait::LetOthersRun();
        // Still false before the release, which shows that Wait did not return early.
        EXPECT_FALSE(woken.load());
        semaphore.Release(1);
    });
    FinishesWithin(kHang, "Wait", [&] {
        semaphore.Wait();
        woken = true;
    });
    releaser.join();
}

TEST(KwSemaphore, WaitAnyTakesItselfFirstWhenBothAreSignalled)
{
    KwSemaphore quit(4);
    KwSemaphore work(100, quit);
    quit.Release(1);
    work.Release(1);
    int32_t first = -1;
    int32_t second = -1;
    FinishesWithin(kHang, "WaitAny", [&] {
        // Returns 0 for quit itself and 1 for the partner. The first call uses up quit's only
        // count, so the second can take just work's.
        first = quit.WaitAny(work);
        second = quit.WaitAny(work);
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(KwSemaphore, WaitAnyWakesForThePartnerReleasedLater)
{
    KwSemaphore quit(4);
    KwSemaphore work(100, quit);
    std::thread releaser([&] {
        boundedwait::LetOthersRun();
        // Only the partner is released, so the result must be 1.
        work.Release(1);
    });
    int32_t which = -1;
    FinishesWithin(kHang, "WaitAny", [&] { which = quit.WaitAny(work); });
    releaser.join();
    EXPECT_EQ(which, 1);
}
