#pragma once

#include "Threads/KwJobState.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A unit of work for a KwJobPool. Jobs belong to whoever created them; the pool
// only runs them. A done job may be added again and then runs anew.
class KwJob {
public:
    KwJob() = default;
    KwJob(const KwJob&) = delete;
    KwJob& operator=(const KwJob&) = delete;
    virtual ~KwJob() = default;

    virtual void Run() = 0;

    void SetState(KwJobState state);
    KwJobState GetState() const;

    // Returns once the run that is queued or running at the time of the call has
    // returned from Run; at once when the job is idle or done. Always true. A
    // woken owner may delete the job at once.
    bool Wait();

private:
    // The state and the count of finished runs share one condition variable, so
    // a restart never takes the signal away from an owner already waiting.
    mutable std::mutex m_lock;
    std::condition_variable m_finished;
    KwJobState m_state = KwJobIdle;
    uint64_t m_finishedRuns = 0;
};
