#include "Threads/KwMutex.h"

bool KwMutex::Lock()
{
    m_locked.store(1, std::memory_order_relaxed);
    m_mutex.lock();
    return true;
}

bool KwMutex::Unlock()
{
    m_locked.store(0, std::memory_order_relaxed);
    m_mutex.unlock();
    return true;
}

void KwMutex::Init()
{
    m_locked.store(0, std::memory_order_relaxed);
}
