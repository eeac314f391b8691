#pragma once

#include "Threads/KwMutex.h"

// Holds a KwMutex for the life of the object, so every path out of a block unlocks it.
class KwScopedLock {
public:
    explicit KwScopedLock(KwMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~KwScopedLock() { m_mutex.Unlock(); }
    KwScopedLock(const KwScopedLock&) = delete;
    KwScopedLock& operator=(const KwScopedLock&) = delete;

private:
    KwMutex& m_mutex;
};
