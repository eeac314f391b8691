#pragma once
// Platform layer: the steps by which the file layer changes the disk.
// Provides: one count of every change the file layer makes (a file made,
// written, flushed, renamed or removed, a folder made), and a hook for tests
// that makes the k-th step from now fail, or "end the process" there: that
// step and every later one are then not done, as if the game had been killed
// at that moment. Reads are no steps.

#include <cstdint>

namespace platform {

enum class FileStep { MakeFile, Write, Flush, Rename, Remove, MakeFolder };

enum class StepFault {
    // The step fails (errno ENOSPC for a file's making or writing, else EIO)
    // and every later one is done.
    Fail,
    // The step and every later one fail without touching the disk.
    Crash,
    // From the step on the disk is full: every later file's making and
    // writing fails (ENOSPC); renames, removals and flushes are done.
    Full,
};

// From now on the step-th step (1 for the next one) takes the fault, and the
// count starts again at 0.
void ArmFileStepFault(int64_t step, StepFault fault);
// No fault from now on; the count starts again at 0.
void DisarmFileStepFault();
// The steps taken since the last arm or disarm, the failed ones included.
int64_t FileStepsTaken();

// Called by the file layer before each change: true when the change is to be
// made, false (errno set) when it is not.
bool TakeFileStep(FileStep step);

} // namespace platform
