#pragma once

#include <cstdint>
#include <vector>

// The mixer's arithmetic over whole buffers of interleaved stereo samples, in
// plain loops that the compiler vectorises over frames. The loops are built
// once for each vector width of the processor family; the mixer uses the
// widest the processor runs. Every width gives the same results bit for bit.
namespace mixkernels {

// The loops, built for one vector width.
struct Width {
    const char* name;
    // sums[k] := whole part of (gathered[k] × amplitude[k % 2] + 0.5) + out[k]
    // for the count samples (left and right in turn). Returns the largest
    // |sums[k]|, 0 for none.
    int32_t (*scaledSums)(const int16_t* gathered, const int16_t* out, int count, const float* amplitude,
                          int32_t* sums);
    // out[k] := whole part of (sums[k] / divisor), saturated to 16 bits.
    void (*divideInto)(const int32_t* sums, int count, float divisor, int16_t* out);
    // Both halves of each frame become (left + right) >> 1.
    void (*mixToMono)(int16_t* gathered, int frames);
};

// Every width this processor runs, the widest first.
std::vector<Width> Supported();

// The width the mixer uses: the widest supported, unless Use chose another.
const Width& Current();
// Tests compare the widths: width must outlive its use; none goes back to
// the widest.
void Use(const Width* width);

} // namespace mixkernels
