#pragma once

#include "Threads/KwMutex.h"
#include "Threads/KwSemaphore.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class KwJob;
class KwWorker;

// A fixed set of worker threads that run added jobs first in first out. Jobs
// stay their owners'; the owner stops its long-running jobs and waits for them
// before the pool is shut down.
class KwJobPool {
public:
    explicit KwJobPool(int32_t workerCount);
    KwJobPool(const KwJobPool&) = delete;
    KwJobPool& operator=(const KwJobPool&) = delete;
    // Shuts the pool down when that has not been done.
    ~KwJobPool();

    // Queues the job (state queued) and wakes one worker for it; false when the
    // wake-up could not be counted.
    bool AddJob(KwJob* job);
    // Wakes every worker to quit and waits for each; a worker busy in a job ends
    // after that job's Run has returned. Jobs still queued are left to their owners.
    void Shutdown();

    // For the pool's workers: waits for a job or the quit signal (quit wins);
    // true when there is a job to take.
    bool WaitForWork();
    // For the pool's workers, after WaitForWork gave true: the front job.
    KwJob* TakeJob();

private:
    void Init();

    int32_t m_workerCount;
    std::unique_ptr<KwSemaphore> m_quit;
    std::unique_ptr<KwSemaphore> m_jobAvailable;
    std::deque<KwJob*> m_jobs;
    std::vector<std::unique_ptr<KwWorker>> m_workers;
    KwMutex m_poolLock;
    bool m_shutDown = false;
};
