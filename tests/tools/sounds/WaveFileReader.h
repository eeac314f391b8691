#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundtest {

// A wave file read strictly: exactly the canonical 44-byte header, 16-bit PCM,
// every size field consistent with the file. problem is empty when it is so.
struct WaveFile {
    std::string problem;
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples; // interleaved

    double Seconds() const;
    // The samples of one channel, as fractions of full scale.
    std::vector<double> Channel(int channel) const;
};

WaveFile ReadWaveFile(const std::filesystem::path& path);

// Loudness over the whole file, as a fraction of full scale.
double Rms(const std::vector<double>& samples);
// The longest run of consecutive samples at full scale (a sign of clipping).
std::size_t LongestRunAtFullScale(const std::vector<int16_t>& samples);

// How the loop seam (last sample into first) compares with the rest of the
// sound: the step in value and the change of slope across the seam, each
// divided by the 90th percentile of the same measure over every point inside
// the sound. A seamless loop scores like an ordinary point, about 1 or less; a
// note cut off at the end scores far above.
struct SeamScore {
    double step = 0.0;
    double kink = 0.0;
};
SeamScore ScoreLoopSeam(const std::vector<double>& samples);

} // namespace soundtest
