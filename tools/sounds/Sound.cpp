/*
 * Holds the samples of a sound, mixes values into them by addition and scales the finished mix.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>

namespace sounds {

Sound::Sound(int rate) : m_rate(rate), m_looping(false) {}

Sound::Sound(int rate, std::size_t loopLength) : m_rate(rate), m_looping(true), m_samples(loopLength, 0.0) {}

std::size_t Sound::IndexOf(double seconds) const
{
    return static_cast<std::size_t>(std::lround(seconds * m_rate));
}

void Sound::Add(std::size_t index, double value)
{
    // In a loop of 100 samples, index 130 lands on 30.
    if (m_looping) {
        m_samples[index % m_samples.size()] += value;
        return;
    }
    if (index >= m_samples.size())
        m_samples.resize(index + 1, 0.0);
    m_samples[index] += value;
}

void Sound::Normalise(double peak)
{
    double loudest = 0.0;
    for (const double sample : m_samples)
        loudest = std::max(loudest, std::fabs(sample));
    // Silent or empty: an infinite gain would turn the zeros into NaN.
    if (loudest == 0.0)
        return;
    const double gain = peak / loudest;
    for (double& sample : m_samples)
        sample *= gain;
}

} // namespace sounds
