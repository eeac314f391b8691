/*
 * Renders a Tone sample by sample and mixes it into a Sound. AddTone reads the waveform at the
 * running phase, filters it if a cutoff is set, applies envelope and gain, then advances the phase
 * by the current frequency. Time counts from the note's own start.
 */
#include "Tone.h"

#include "LowPass.h"
#include "Noise.h"
#include "Oscillators.h"
#include "Sound.h"

#include <cmath>

namespace sounds {

namespace {

double Frequency(const Tone& tone, double t)
{
    double hz = tone.fromHz;
    if (tone.toHz > 0.0) {
        const double span = tone.glideSeconds > 0.0 ? tone.glideSeconds : tone.Length();
        hz = Glide(tone.fromHz, tone.toHz, t / span);
    }
    if (tone.vibratoSemitones > 0.0 && t > tone.vibratoDelay) {
        const double wobble = Sine(tone.vibratoHz * (t - tone.vibratoDelay));
        // Twelve semitones double the pitch: a depth of 12 at wobble 1 turns 440 Hz into 880.
        hz *= std::pow(2.0, tone.vibratoSemitones * wobble / 12.0);
    }
    return hz;
}

double Waveform(const Tone& tone, double phase, Noise& noise)
{
    switch (tone.wave) {
    case Wave::Sine: return Sine(phase);
    case Wave::Square: return SoftSquare(phase, tone.hardness);
    case Wave::Triangle: return Triangle(phase);
    case Wave::Noise: return noise.Next();
    }
    return 0.0;
}

} // namespace

void AddTone(Sound& out, double atSeconds, const Tone& tone)
{
    const int rate = out.Rate();
    const std::size_t start = out.IndexOf(atSeconds);
    const auto count = static_cast<std::size_t>(std::ceil(tone.Length() * rate));
    Noise noise(tone.seed);
    LowPass filter(rate, tone.cutoffHz > 0.0 ? tone.cutoffHz : rate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = Waveform(tone, phase, noise);
        if (tone.cutoffHz > 0.0)
            value = filter.Process(value);
        out.Add(start + i, value * tone.envelope.Level(t, tone.held) * tone.gain);
        // Adding up cycles keeps the wave unbroken while the pitch changes, where hz * t would
        // jump. Only the fraction of a cycle is kept.
        phase += Frequency(tone, t) / rate;
        phase -= std::floor(phase);
    }
}

} // namespace sounds
