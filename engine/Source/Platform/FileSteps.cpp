#include "Platform/FileSteps.h"

#include <atomic>
#include <cerrno>

namespace platform {
namespace {
// The file layer runs on the main thread and on the start-up loader's
// workers: each step takes its number whole.
std::atomic<int64_t> g_taken{0};
std::atomic<int64_t> g_faultAt{0};
std::atomic<bool> g_crash{false};

void Restart(int64_t step, bool crash)
{
    g_faultAt.store(0);
    g_taken.store(0);
    g_crash.store(crash);
    g_faultAt.store(step);
}
} // namespace

void ArmFileStepFault(int64_t step, StepFault fault)
{
    Restart(step, fault == StepFault::Crash);
}

void DisarmFileStepFault()
{
    Restart(0, false);
}

int64_t FileStepsTaken()
{
    return g_taken.load();
}

bool TakeFileStep(FileStep step)
{
    const int64_t number = g_taken.fetch_add(1) + 1;
    const int64_t faultAt = g_faultAt.load();
    if (faultAt == 0 || number < faultAt || (number > faultAt && !g_crash.load())) {
        return true;
    }
    errno = step == FileStep::MakeFile || step == FileStep::Write ? ENOSPC : EIO;
    return false;
}

} // namespace platform
