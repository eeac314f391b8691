#include "Threads/KwSemaphore.h"

#include "App/KeAssert.h"

KwSemaphore::KwSemaphore(int32_t maximum) : m_wait(std::make_shared<WaitPoint>()), m_maximum(maximum)
{
    KE_ASSERT(maximum > 0);
}

KwSemaphore::KwSemaphore(int32_t maximum, KwSemaphore& partner) : m_wait(partner.m_wait), m_maximum(maximum)
{
    KE_ASSERT(maximum > 0);
}

bool KwSemaphore::Wait()
{
    std::unique_lock<std::mutex> lock(m_wait->mutex);
    m_wait->changed.wait(lock, [this] { return m_count > 0; });
    --m_count;
    return true;
}

int32_t KwSemaphore::WaitAny(KwSemaphore& other)
{
    // One mutex guards both counts, so the test of the two is one atomic step.
    KE_ASSERT(other.m_wait == m_wait);
    std::unique_lock<std::mutex> lock(m_wait->mutex);
    m_wait->changed.wait(lock, [this, &other] { return m_count > 0 || other.m_count > 0; });
    if (m_count > 0) {
        --m_count;
        return 0;
    }
    --other.m_count;
    return 1;
}

bool KwSemaphore::Release(int32_t n)
{
    // A woken waiter may delete this semaphore at once; the local reference keeps
    // the wait point alive for the notification.
    const std::shared_ptr<WaitPoint> wait = m_wait;
    {
        std::lock_guard<std::mutex> lock(wait->mutex);
        if (n < 1 || n > m_maximum - m_count) {
            return false;
        }
        m_count += n;
    }
    // Waiters of a partner share the condition variable, so all are woken and
    // each tests its own counts again.
    wait->changed.notify_all();
    return true;
}
