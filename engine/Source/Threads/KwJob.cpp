#include "Threads/KwJob.h"

void KwJob::SetState(KwJobState state)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_state = state;
    if (state == KwJobDone) {
        ++m_finishedRuns;
        // Notified under the lock: a waiter cannot return, and delete the job,
        // before the notification is over.
        m_finished.notify_all();
    }
}

KwJobState KwJob::GetState() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

bool KwJob::Wait()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_state != KwJobQueued && m_state != KwJobRunning) {
        return true;
    }
    const uint64_t awaited = m_finishedRuns + 1;
    m_finished.wait(lock, [this, awaited] { return m_finishedRuns >= awaited; });
    return true;
}
