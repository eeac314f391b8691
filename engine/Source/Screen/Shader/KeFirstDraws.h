#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The states in which programs have drawn so far, as far as a driver makes
// code of its own for each: a software rasteriser compiles a program's
// fragment code on its first draw for every combination of the target's
// formats and samples, the depth and blend state and the format and sampling
// of each picture the program reads, and its vertex code for every layout of
// the mesh. Such a first draw waits for the compile; a later one in the same
// state does not. Every draw of the engine reports here before it draws; only
// while watched (tests and benchmarks) is its state read back from OpenGL
// and kept, which costs the driver a few queries a draw.
class KeFirstDraws {
public:
    // What the draw takes its vertices from, or the driver's own draws: a
    // blit's copy of pixels, and a clear that the scissor keeps to part of
    // its target (the driver draws that one; a whole clear it fills).
    enum class Mesh : uint8_t { Quad, CubeFace, InstancedQuads, CubeBatch, Blit, PartClear };

    // From now on, or no longer; the states kept so far stay.
    static void Watch(bool on) { s_watching = on; }
    static bool Watching() { return s_watching; }
    // The draw about to be made, with the state now current. A blit names
    // the samples of the framebuffer it reads from (0 for a plain one).
    static void Note(Mesh mesh, int32_t readSamples = 0)
    {
        if (s_watching) {
            Look(mesh, readSamples);
        }
    }
    // The clear about to be made of these buffers (OpenGL's bits), which
    // counts only while the scissor is on.
    static void NoteClear(uint32_t buffers)
    {
        if (s_watching) {
            LookAtClear(buffers);
        }
    }
    // The draws watched that were the first in their state.
    static int64_t Count() { return static_cast<int64_t>(s_first.size()); }
    // Their states, from the first after count first draws on, in words.
    static std::vector<std::string> Since(int64_t count);
    // Forgets the states kept: every state is new again.
    static void Forget();

private:
    static void Look(Mesh mesh, int32_t readSamples);
    static void LookAtClear(uint32_t buffers);
    static void Keep(const std::string& state);

    static inline bool s_watching = false;
    // In the order first drawn.
    static inline std::vector<std::string> s_first;
};
