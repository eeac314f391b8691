#pragma once

#include <cstdint>
#include <string>

// The threaded software rasteriser of OpenGL drivers without a graphics
// processor starts one drawing thread per processor of the machine unless its
// environment variable names a count, and reads that once, when the driver
// starts for a display connection. All of them wake for every pass of a
// frame, however small; past a few, more threads add CPU time without adding
// frames. A GPU driver is left as it is, and so is a count the player set.
class KeRasteriserThreads {
public:
    static constexpr const char* kVariable = "LP_NUM_THREADS";

    // Before the first window: when the player has not set the count, asks a
    // hidden window's context which driver draws and, for the threaded
    // software rasteriser, sets the count that keeps the frame rate. Does
    // nothing while the video subsystem runs already (the driver has read its
    // count then).
    static void Choose();

    static bool IsThreadedSoftwareRasteriser(const std::string& renderer);
    // One per processor the process may run on, at most eight.
    static int32_t ThreadsFor(int32_t processors);

private:
    // The renderer string of a hidden window's context; "" without one.
    static std::string ProbeRenderer();
};
