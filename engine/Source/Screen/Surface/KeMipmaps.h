#pragma once

#include <cstdint>
#include <vector>

// The next smaller level of a mipmap chain: each pixel the rounded average,
// byte by byte, of the 2 x 2 block under it (an odd last column or row repeats
// its edge). Computed here because the software driver renders every level
// of glGenerateMipmap with its whole thread pool, which made the start slow.
struct KeMipLevel {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

KeMipLevel HalveMipLevel(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
