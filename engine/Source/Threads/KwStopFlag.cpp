/*
 * Lets a stop cut a timed pause short.
 */
#include "Threads/KwStopFlag.h"

void KwStopFlag::Set()
{
    {
        // Without the lock, the stop could fall between a pause's test and its sleep, and the
        // wake-up would be lost.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop.store(true);
    }
    m_wake.notify_all();
}

void KwStopFlag::Pause(std::chrono::milliseconds pause)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_wake.wait_for(lock, pause, [this] { return m_stop.load(); });
}
