/*
 * Starts, joins, restarts and destroys a thread whose body counts its runs and then waits at a
 * semaphore, so that the test decides when it ends. With the gate off, the body returns at once.
 * Waits for the thread are given the limit kHang.
 */
#include "Threads/KwThread.h"

#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <semaphore>

using boundedwait::FinishesWithin;
using boundedwait::kHang;

namespace {

class GatedThread : public KwThread {
public:
    // The join has to happen here: by the time the base destructor runs, the gate and the counter
    // that Run uses are already destroyed.
    ~GatedThread() override { Join(); }
    void Run() override
    {
        ++runs;
        if (gated) {
            // Bounded, so a join ends even if nobody releases the gate.
            gate.try_acquire_for(kHang);
        }
    }

    bool gated = true;
    std::atomic<int> runs{0};
    std::binary_semaphore gate{0};
};

} // namespace

TEST(KwThread, StartOnARunningThreadCreatesNothing)
{
    GatedThread thread;
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.Start());
    thread.gate.release();
    bool joined = false;
    FinishesWithin(kHang, "Join", [&] { joined = thread.Join(); });
    EXPECT_TRUE(joined);
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_FALSE(thread.Join()); // nothing runs any more
}

TEST(KwThread, AnEndedThreadCanStartAgainAndIsDestroyedWithoutWaiting)
{
    auto* thread = new GatedThread;
    thread->gated = false;
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(boundedwait::BecomesTrue(kHang, [&] { return !thread->IsRunning(); }));
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE(boundedwait::BecomesTrue(kHang, [&] { return !thread->IsRunning(); }));
    EXPECT_EQ(thread->runs.load(), 2);
    FinishesWithin(kHang, "destroying an ended thread", [&] { delete thread; });
}
