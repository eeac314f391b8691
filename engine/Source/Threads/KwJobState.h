#pragma once

#include <cstdint>

// Where a job stands: constructed, added to a pool, taken by a worker, Run returned.
enum KwJobState : int32_t {
    KwJobIdle = 0,
    KwJobQueued = 1,
    KwJobRunning = 2,
    KwJobDone = 3,
};
