#pragma once

#include <cstddef>
#include <vector>

namespace sounds {

// Effects are played straight at the mixer's rate; the music is kept at half of
// it to stay small.
constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// One mono sound being built, as floating-point samples. A one-shot sound grows
// to fit whatever is added to it; a looping one has a fixed length and folds
// anything added past its end back onto its start, so that note tails carry
// over the seam and the loop plays on without a click.
class Sound {
public:
    explicit Sound(int rate);
    Sound(int rate, std::size_t loopLength);

    int Rate() const { return m_rate; }
    bool IsLooping() const { return m_looping; }
    std::size_t Size() const { return m_samples.size(); }
    const std::vector<double>& Samples() const { return m_samples; }

    std::size_t IndexOf(double seconds) const;
    void Add(std::size_t index, double value);

    // Adds sampleAt(t) for every sample from atSeconds on, for seconds, where t
    // counts seconds from atSeconds: for voices whose every sample is computed
    // by hand.
    template <class SampleAt>
    void AddEach(double atSeconds, double seconds, SampleAt sampleAt)
    {
        const std::size_t start = IndexOf(atSeconds);
        const std::size_t count = IndexOf(seconds);
        for (std::size_t i = 0; i < count; ++i)
            Add(start + i, sampleAt(static_cast<double>(i) / m_rate));
    }

    // Scales the sound so that its loudest sample reaches peak (0 to 1).
    void Normalise(double peak);

private:
    int m_rate;
    bool m_looping;
    std::vector<double> m_samples;
};

} // namespace sounds
