/*
 * Hands queued jobs to a fixed set of worker threads through one deque and two semaphores. AddJob
 * queues a job and releases one count; a worker takes that count in WaitForWork and then fetches
 * the front job with TakeJob. Shutdown releases one quit count per worker, then joins them all.
 */
#include "Threads/KwJobPool.h"

#include "App/KeAssert.h"
#include "Threads/KwJob.h"
#include "Threads/KwScopedLock.h"
#include "Threads/KwWorker.h"

#include <limits>

KwJobPool::KwJobPool(int32_t workerCount) : m_workerCount(workerCount)
{
    KE_ASSERT(workerCount > 0);
    Init();
}

KwJobPool::~KwJobPool()
{
    Shutdown();
}

void KwJobPool::Init()
{
    m_quit = std::make_unique<KwSemaphore>(m_workerCount);
    // WaitAny needs both semaphores on one wait point, so m_quit must be created first and passed
    // as partner.
    m_jobAvailable = std::make_unique<KwSemaphore>(std::numeric_limits<int32_t>::max(), *m_quit);
    for (int32_t i = 0; i < m_workerCount; ++i) {
        m_workers.push_back(std::make_unique<KwWorker>(*this));
        m_workers.back()->Start();
    }
}

bool KwJobPool::AddJob(KwJob* job)
{
    KE_ASSERT(job != nullptr && !m_shutDown);
    {
        KwScopedLock lock(m_poolLock);
        job->SetState(KwJobQueued);
        m_jobs.push_back(job);
    }
    // Released after the push, so that a worker holding the count finds a job in the deque.
    return m_jobAvailable->Release(1);
}

bool KwJobPool::WaitForWork()
{
    return m_quit->WaitAny(*m_jobAvailable) == 1;
}

KwJob* KwJobPool::TakeJob()
{
    KwScopedLock lock(m_poolLock);
    KE_ASSERT(!m_jobs.empty());
    KwJob* job = m_jobs.front();
    m_jobs.pop_front();
    return job;
}

void KwJobPool::Shutdown()
{
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    m_quit->Release(m_workerCount);
    for (std::unique_ptr<KwWorker>& worker : m_workers) {
        worker->Join();
    }
    m_workers.clear();
    m_jobs.clear();
}
