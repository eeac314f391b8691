#pragma once

#include "Threads/KwThread.h"

class KwJobPool;

// One thread of a KwJobPool. Each worker holds its own pool, so several pools
// can live at once without taking each other's jobs.
class KwWorker : public KwThread {
public:
    explicit KwWorker(KwJobPool& pool) : m_pool(pool) {}

    // Runs jobs of its pool, first in first out, until the pool's quit signal.
    void Run() override;

private:
    KwJobPool& m_pool;
};
