#pragma once

#include <atomic>
#include <mutex>

// The engine's lock. Recursive, because the network and audio code re-enter a
// lock they already hold. The locked flag is informational only: it is set just
// before the lock is entered and cleared just before it is left.
class KwMutex {
public:
    KwMutex() = default;
    KwMutex(const KwMutex&) = delete;
    KwMutex& operator=(const KwMutex&) = delete;
    virtual ~KwMutex() = default;

    bool Lock();
    bool Unlock();
    // Readies a member mutex for reuse; it must not be held.
    void Init();

    bool IsLocked() const { return m_locked.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_locked{false};
    std::recursive_mutex m_mutex;
};
