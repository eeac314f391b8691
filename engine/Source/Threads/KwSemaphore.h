#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// A counting semaphore on a mutex and a condition variable. Semaphores that are
// waited on together (WaitAny) must share one wait point: create the second
// with the first as its partner.
class KwSemaphore {
public:
    // Count 0, at most maximum.
    explicit KwSemaphore(int32_t maximum);
    // Count 0, at most maximum, sharing partner's wait point.
    KwSemaphore(int32_t maximum, KwSemaphore& partner);
    KwSemaphore(const KwSemaphore&) = delete;
    KwSemaphore& operator=(const KwSemaphore&) = delete;
    virtual ~KwSemaphore() = default;

    // Waits without time limit and takes one count; always true.
    bool Wait();
    // Waits until this one or other (a partner) can be taken, and takes one
    // count: 0 for this one, 1 for other. When both can, this one wins.
    int32_t WaitAny(KwSemaphore& other);
    // Raises the count by n; false (count unchanged) for n < 1 or when the
    // count would pass the maximum.
    bool Release(int32_t n);

    int32_t Maximum() const { return m_maximum; }

private:
    struct WaitPoint {
        std::mutex mutex;
        std::condition_variable changed;
    };

    std::shared_ptr<WaitPoint> m_wait;
    int32_t m_count = 0;
    int32_t m_maximum;
};
