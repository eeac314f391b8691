/*
 * Wraps a recursive mutex and keeps beside it a relaxed flag that plays no part in the locking.
 */
#include "Threads/KwMutex.h"

bool KwMutex::Lock()
{
    m_locked.store(true, std::memory_order_relaxed);
    m_mutex.lock();
    return true;
}

bool KwMutex::Unlock()
{
    m_locked.store(false, std::memory_order_relaxed);
    m_mutex.unlock();
    return true;
}

void KwMutex::Init()
{
    m_locked.store(false, std::memory_order_relaxed);
}
