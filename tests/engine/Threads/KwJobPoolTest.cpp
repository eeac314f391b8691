#include "Threads/KwJobPool.h"

#include "Threads/KwJob.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

using boundedwait::FinishesWithin;
using boundedwait::kHang;
using boundedwait::LetOthersRun;

namespace {

// Runs its body; a gated job first waits (bounded) for its gate to open.
class TestJob : public KwJob {
public:
    explicit TestJob(std::function<void()> body = {}, bool gated = false) : m_body(std::move(body)), m_gated(gated) {}
    void Run() override
    {
        if (m_gated) {
            gate.try_acquire_for(kHang);
        }
        if (m_body) {
            m_body();
        }
        ++runs;
        runReturned = true;
    }

    std::binary_semaphore gate{0};
    std::atomic<int> runs{0};
    std::atomic<bool> runReturned{false};

private:
    std::function<void()> m_body;
    bool m_gated;
};

// Ids in the order the jobs ran, under a lock.
class RunLog {
public:
    std::function<void()> Entry(int id)
    {
        return [this, id] {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ids.push_back(id);
        };
    }
    std::vector<int> Ids()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ids;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_ids;
};

} // namespace

TEST(KwJobPool, RunsJobsFirstInFirstOutWhenThereAreMoreThanWorkers)
{
    RunLog log;
    TestJob first({}, true);
    TestJob second({}, true);
    std::vector<std::unique_ptr<TestJob>> queued;
    for (int id = 0; id < 6; ++id) {
        queued.push_back(std::make_unique<TestJob>(log.Entry(id)));
    }
    {
        KwJobPool pool(2);
        // Both workers take the gated jobs; opening one gate leaves a single
        // free worker, so the six queued jobs run one after another.
        ASSERT_TRUE(pool.AddJob(&first));
        ASSERT_TRUE(pool.AddJob(&second));
        for (auto& job : queued) {
            ASSERT_TRUE(pool.AddJob(job.get()));
        }
        EXPECT_EQ(queued.back()->GetState(), KwJobQueued);
        first.gate.release();
        FinishesWithin(kHang, "waiting for the queued jobs", [&] {
            for (auto& job : queued) {
                job->Wait();
            }
        });
        EXPECT_EQ(log.Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_TRUE(boundedwait::BecomesTrue(kHang, [&] { return second.GetState() == KwJobRunning; }));
        second.gate.release();
        FinishesWithin(kHang, "Shutdown", [&] { pool.Shutdown(); });
    }
    EXPECT_EQ(second.GetState(), KwJobDone);
}

TEST(KwJobPool, ShutdownOfIdleWorkersEnds)
{
    KwJobPool pool(4);
    FinishesWithin(kHang, "Shutdown", [&] { pool.Shutdown(); });
    FinishesWithin(kHang, "a second Shutdown", [&] { pool.Shutdown(); });
}

TEST(KwJobPool, ShutdownWaitsForBusyWorkersToReturnFromTheirJobs)
{
    TestJob busy({}, true);
    KwJobPool pool(2);
    pool.AddJob(&busy);
    // Quit wins over a job not yet taken, so the worker must be in the job first.
    ASSERT_TRUE(boundedwait::BecomesTrue(kHang, [&] { return busy.GetState() == KwJobRunning; }));
    std::atomic<bool> shutDown{false};
    bool runHadReturned = false;
    std::thread closer([&] {
        pool.Shutdown();
        runHadReturned = busy.runReturned.load();
        shutDown = true;
    });
    LetOthersRun();
    EXPECT_FALSE(shutDown.load());
    busy.gate.release();
    FinishesWithin(kHang, "Shutdown with a busy worker", [&] { closer.join(); });
    EXPECT_TRUE(runHadReturned);
}

TEST(KwJobPool, TwoLivePoolsKeepTheirOwnJobs)
{
    TestJob blocker({}, true);
    TestJob queuedOnA;
    TestJob onB;
    KwJobPool poolA(1);
    KwJobPool poolB(1);
    poolA.AddJob(&blocker);
    poolA.AddJob(&queuedOnA);
    poolB.AddJob(&onB);
    FinishesWithin(kHang, "the second pool's job", [&] { onB.Wait(); });
    LetOthersRun();
    // The second pool's idle worker must not have taken the first pool's job.
    EXPECT_EQ(queuedOnA.runs.load(), 0);
    blocker.gate.release();
    FinishesWithin(kHang, "the first pool's queued job", [&] { queuedOnA.Wait(); });
    EXPECT_EQ(queuedOnA.runs.load(), 1);
}

TEST(KwJob, WaitReturnsOnlyAfterRunOfTheQueuedRunHasReturned)
{
    TestJob blocker({}, true);
    TestJob job;
    EXPECT_TRUE(job.Wait()); // idle: nothing to wait for
    KwJobPool pool(1);
    pool.AddJob(&blocker);
    pool.AddJob(&job);
    // The owner waits while the job is still queued; the job then starts,
    // which must not take the done signal away from the waiting owner.
    bool runHadReturned = false;
    std::thread owner([&] {
        job.Wait();
        runHadReturned = job.runReturned.load();
    });
    LetOthersRun();
    blocker.gate.release();
    FinishesWithin(kHang, "an owner waiting through the job's start", [&] { owner.join(); });
    EXPECT_TRUE(runHadReturned);
    EXPECT_EQ(job.GetState(), KwJobDone);
    EXPECT_TRUE(job.Wait()); // done: returns at once
}

TEST(KwJob, AJobAddedAgainIsWaitedForAnew)
{
    TestJob blocker({}, true);
    TestJob job;
    KwJobPool pool(1);
    pool.AddJob(&job);
    FinishesWithin(kHang, "the first run", [&] { job.Wait(); });
    pool.AddJob(&blocker);
    pool.AddJob(&job);
    int runsSeen = 0;
    std::thread owner([&] {
        job.Wait();
        runsSeen = job.runs.load();
    });
    LetOthersRun();
    blocker.gate.release();
    FinishesWithin(kHang, "the second run", [&] { owner.join(); });
    EXPECT_EQ(runsSeen, 2);
}
