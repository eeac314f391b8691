#pragma once

#include <cstdint>
#include <vector>

// The mixer's arithmetic over whole buffers, written once over vectors of
// output samples and built for each vector width of the processor family;
// the mixer uses the widest the processor runs. Every width gives the same
// results bit for bit.
namespace mixkernels {

// How a voice's source samples lie: one a frame (a mono sound, played on
// both channels), two a frame (left and right in turn), or two a frame heard
// as their mono mix (left + right) >> 1 on both channels (a stereo sound
// placed by its position). The output buffer is interleaved stereo.
enum class Layout { Mono, Stereo, StereoAsMono };

// The loops, built for one vector width.
struct Width {
    const char* name;
    // The largest |whole part of (source × amplitude[channel] + 0.5) + out|
    // over the frames, 0 for none.
    int32_t (*peak)(const int16_t* source, Layout layout, const int16_t* out, int frames, const float* amplitude);
    // out := whole part of ((that sum) / divisor), saturated to 16 bits.
    void (*mixInto)(const int16_t* source, Layout layout, int frames, const float* amplitude, float divisor,
                    int16_t* out);
    // Where the width has it: gathers up to frames frames of a sound of
    // channels (1 or 2) samples a frame and sourceFrames frames, frame n at
    // source frame (at + n × step) >> 32 (32.32 fixed point) alone (terms 1)
    // or averaged with the next one (terms 2). The caller keeps every frame
    // it names, and the one after it for terms 2, inside the sound. Returns
    // how many came out, stopping early near the end or at steps too long;
    // the caller gathers the rest.
    int (*gather)(const int16_t* samples, int channels, int terms, uint64_t at, uint64_t step, int frames,
                  int64_t sourceFrames, int16_t* to);
};

// Every width this processor runs, the widest first.
std::vector<Width> Supported();

// The width the mixer uses: the widest supported, unless Use chose another.
const Width& Current();
// Tests compare the widths: width must outlive its use; none goes back to
// the widest.
void Use(const Width* width);

} // namespace mixkernels
