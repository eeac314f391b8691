/*
 * Shows that the mutex counts nested locks: another thread gets in only after the owner has
 * unlocked as often as it locked.
 */
#include "Threads/KwMutex.h"

#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(KwMutex, ReentersOnItsOwnThreadAndExcludesOthers)
{
    KwMutex mutex;
    std::atomic<bool> otherEntered{false};
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.IsLocked());
    std::thread other([&] {
        mutex.Lock();
        otherEntered = true;
        mutex.Unlock();
    });
    // Gives the other thread time to block in Lock, so that a mutex which fails to exclude it
    // would show.
    boundedwait::LetOthersRun();
    EXPECT_FALSE(otherEntered.load());
    mutex.Unlock();
    boundedwait::LetOthersRun();
    EXPECT_FALSE(otherEntered.load()); // still held once
    mutex.Unlock();
    boundedwait::FinishesWithin(boundedwait::kHang, "the other thread's Lock", [&] { other.join(); });
    EXPECT_TRUE(otherEntered.load());
}
