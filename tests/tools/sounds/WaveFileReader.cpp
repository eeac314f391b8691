/*
 * Reads a wave file into samples and measures them. ReadWaveFile checks the whole header before it
 * decodes anything, so a result with an empty problem has one or two channels, a rate above zero
 * and whole frames, which Seconds and Channel build on. The measures below work on plain sample
 * vectors and also take synthetic ones.
 */
#include "tools/sounds/WaveFileReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace soundtest {

namespace {

// Builds the value from the highest byte down: 44 AC 00 00 gives 0xAC44, which is 44100. The cast
// to unsigned char stops bytes from 0x80 up from being sign-extended over the others. The caller
// makes sure that the bytes exist.
uint32_t Little(const std::string& bytes, std::size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string HeaderProblem(const std::string& bytes)
{
    // Must come first, as every offset read below lies within these 44 bytes.
    if (bytes.size() < 44)
        return "shorter than the 44-byte header";
    if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0)
        return "not a canonical RIFF/WAVE header";
    const uint32_t channels = Little(bytes, 22, 2), rate = Little(bytes, 24, 4);
    if (Little(bytes, 16, 4) != 16 || Little(bytes, 20, 2) != 1 || Little(bytes, 34, 2) != 16)
        return "not a plain 16-bit PCM format chunk";
    // Also keeps the channel count from being zero in the remainder taken below.
    if ((channels != 1 && channels != 2) || rate == 0)
        return "bad channel count or rate";
    // For 44100 Hz stereo these are 176400 and 4.
    if (Little(bytes, 28, 4) != rate * channels * 2 || Little(bytes, 32, 2) != channels * 2)
        return "byte rate or block align do not match the format";
    const uint32_t dataSize = Little(bytes, 40, 4);
    if (dataSize != bytes.size() - 44 || dataSize % (channels * 2) != 0)
        return "data size does not match the file";
    // The RIFF size leaves out its own tag and size field, 8 bytes together.
    if (Little(bytes, 4, 4) != bytes.size() - 8)
        return "RIFF size does not match the file";
    return "";
}

// Takes a copy because nth_element reorders it. The values must not be empty; of 20 values it
// returns the one at sorted index 18.
double Percentile90(std::vector<double> values)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 9 / 10);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace

double WaveFile::Seconds() const
{
    // The samples of all channels are counted together: 88200 stereo samples at 44100 Hz last one
    // second.
    return rate == 0 ? 0.0 : static_cast<double>(samples.size()) / channels / rate;
}

std::vector<double> WaveFile::Channel(int channel) const
{
    std::vector<double> values;
    // Dividing by 32768 maps the lowest sample to exactly -1 and the highest to just under 1.
    for (std::size_t i = channel; i < samples.size(); i += channels)
        values.push_back(samples[i] / 32768.0);
    return values;
}

WaveFile ReadWaveFile(const std::filesystem::path& path)
{
    WaveFile wave;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    wave.problem = !file.is_open() ? "cannot be opened" : HeaderProblem(bytes);
    if (!wave.problem.empty())
        return wave;
    wave.channels = static_cast<int>(Little(bytes, 22, 2));
    wave.rate = static_cast<int>(Little(bytes, 24, 4));
    // The narrowing to int16_t restores the sign: FF FF becomes -1.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wave.samples.push_back(static_cast<int16_t>(Little(bytes, at, 2)));
    return wave;
}

double Rms(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (const double sample : samples)
        sum += sample * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

std::size_t LongestRunAtFullScale(const std::vector<int16_t>& samples)
{
    std::size_t longest = 0, run = 0;
    for (const int16_t sample : samples) {
        // Both ends count, and -32767 as well as -32768, so a clipped wave is found whichever
        // negative limit it uses.
        run = (sample >= 32767 || sample <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

SeamScore ScoreLoopSeam(const std::vector<double>& x)
{
    const std::size_t n = x.size();
    // Also guarantees at least two entries for each percentile.
    if (n < 4)
        return {};
    std::vector<double> steps, kinks;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::fabs(x[i + 1] - x[i]));
        kinks.push_back(std::fabs(x[i + 2] - 2.0 * x[i + 1] + x[i]));
    }
    // The floor avoids a division by zero in a constant sound.
    const double usualStep = std::max(Percentile90(steps), 1e-9);
    const double usualKink = std::max(Percentile90(kinks), 1e-9);
    return {std::fabs(x[0] - x[n - 1]) / usualStep, std::fabs(x[1] - x[0] - (x[n - 1] - x[n - 2])) / usualKink};
}

} // namespace soundtest
