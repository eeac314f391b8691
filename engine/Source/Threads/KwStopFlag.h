#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A worker loop's stop, and the pause between its passes that a stop cuts
// short, so that a stop never waits out a pause.
class KwStopFlag {
public:
    bool IsSet() const { return m_stop.load(); }
    // Sets the stop and wakes a pause in progress.
    void Set();
    // Returns after the pause, or as soon as the stop is set.
    void Pause(std::chrono::milliseconds pause);

private:
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_wake;
};
