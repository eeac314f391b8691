#pragma once

#include "Screen/Shader/KeShaderOptions.h"

#include <cstdint>
#include <string>

// One program's compile and link, a piece at a time, so that a frame need not
// wait for all of it: the sources read and the vertex shader compiled, the
// fragment shader compiled, the two linked. Where the driver compiles on
// threads of its own (its parallel shader compile), a piece is only handed to
// it, and the next step takes the following piece once the driver says the
// last one is complete; elsewhere each piece is done and checked in its step.
// Either way the build prints and stops the program as a build at once does:
// a file that cannot be read, does not compile or does not link ends it with
// a message naming the file. Needs the OpenGL context to be current.
class KeProgramBuild {
public:
    KeProgramBuild(std::string vertexPath, std::string fragmentPath, KeShaderOptions options = {});
    KeProgramBuild(const KeProgramBuild&) = delete;
    KeProgramBuild& operator=(const KeProgramBuild&) = delete;
    // Deletes the shaders, and the program when it was not handed over.
    ~KeProgramBuild();

    // Takes the next piece, unless the driver is still at the last one; true
    // once the program is linked and checked.
    bool Step();
    bool IsDone() const { return m_stage == Stage::Done; }
    // Takes the pieces left, waiting for the driver, and hands the program
    // over: the caller deletes it. Once only.
    uint32_t Finish();

    // The pieces are taken as without the driver's threads, whatever it offers.
    static void IgnoreDriverThreadsForTests(bool ignore);

private:
    enum class Stage { Vertex, Fragment, Link, Done };

    // One step; with wait set, the driver's work is waited for.
    bool Advance(bool wait);
    void Issue();
    // Whether the driver is done with the piece handed to it.
    bool IsComplete(bool wait) const;
    // Reads the piece's result (halting on a failure) and moves to the next stage.
    void CheckAndMoveOn();

    std::string m_vertexPath;
    std::string m_fragmentPath;
    KeShaderOptions m_options;
    bool m_driverThreads = false;
    Stage m_stage = Stage::Vertex;
    // The stage's piece is with the driver and not yet checked.
    bool m_issued = false;
    std::string m_fragmentSource;
    uint32_t m_vertexShader = 0;
    uint32_t m_fragmentShader = 0;
    uint32_t m_program = 0;
};
