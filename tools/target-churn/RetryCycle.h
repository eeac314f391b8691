#pragma once

#include "Threads/KwStopFlag.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace churn {

// The web client's retry cycle while no service answers: every 2 s a job pool
// of four workers is made, one of them runs a job that wakes every 10 ms
// until the next try, and the pool is shut down and its threads joined.
class RetryCycle {
public:
    RetryCycle();
    ~RetryCycle();
    RetryCycle(const RetryCycle&) = delete;
    RetryCycle& operator=(const RetryCycle&) = delete;

    // Threads made and joined so far.
    int64_t ThreadsMade() const { return m_threadsMade.load(); }

private:
    void Run();

    KwStopFlag m_stop;
    std::atomic<int64_t> m_threadsMade{0};
    std::thread m_thread;
};

} // namespace churn
