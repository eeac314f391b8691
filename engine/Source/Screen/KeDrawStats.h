#pragma once

#include <cstdint>

// What the OpenGL drawing of the frames so far cost the driver in calls: draw
// calls, and state changes (programs made current, textures and vertex
// buffers bound, attribute pointers set). Counted by the engine's drawing
// code; the benchmarks read them per frame.
class KeDrawStats {
public:
    static void CountDraw() { ++s_drawCalls; }
    static void CountStateChanges(int64_t changes) { s_stateChanges += changes; }

    static int64_t DrawCalls() { return s_drawCalls; }
    static int64_t StateChanges() { return s_stateChanges; }

private:
    static inline int64_t s_drawCalls = 0;
    static inline int64_t s_stateChanges = 0;
};
