/*
 * Numbers the disk changes with an atomic counter and compares each number with the armed one, to
 * decide whether the change goes ahead. Arming and disarming both restart the count.
 */
#include "Platform/FileSteps.h"

#include <atomic>
#include <cerrno>

namespace platform {
namespace {
// The file layer runs on the main thread and on the start-up loader's
// workers: each step takes its number whole.
std::atomic<int64_t> g_taken{0};
std::atomic<int64_t> g_faultAt{0};
std::atomic<StepFault> g_fault{StepFault::Fail};

void Restart(int64_t step, StepFault fault)
{
    // Zero means no fault, so a step that loads this while the count and kind change finds none
    // armed; the new number goes in last.
    g_faultAt.store(0);
    g_taken.store(0);
    g_fault.store(fault);
    g_faultAt.store(step);
}

bool Takes(StepFault fault, FileStep step, int64_t number, int64_t faultAt)
{
    // Armed at 3, Fail stops step 3 alone, Crash stops 3 and onwards, and Full lets a rename at 4
    // through but stops a write at 5.
    switch (fault) {
    case StepFault::Fail: return number == faultAt;
    case StepFault::Crash: return number >= faultAt;
    case StepFault::Full: return number >= faultAt && (step == FileStep::MakeFile || step == FileStep::Write);
    }
    return false;
}
} // namespace

void ArmFileStepFault(int64_t step, StepFault fault)
{
    Restart(step, fault);
}

void DisarmFileStepFault()
{
    Restart(0, StepFault::Fail);
}

int64_t FileStepsTaken()
{
    return g_taken.load();
}

bool TakeFileStep(FileStep step)
{
    const int64_t number = g_taken.fetch_add(1) + 1;
    const int64_t faultAt = g_faultAt.load();
    if (faultAt == 0 || !Takes(g_fault.load(), step, number, faultAt)) {
        return true;
    }
    errno = step == FileStep::MakeFile || step == FileStep::Write ? ENOSPC : EIO;
    return false;
}

} // namespace platform
