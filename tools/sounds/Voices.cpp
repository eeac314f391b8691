/*
 * Turns a few parameters into filled-in Tones and hands them to AddTone, which mixes them into the
 * sound. The bell layers four sine tones; the other two voices are one tone each. Nothing is kept
 * between calls.
 */
#include "Voices.h"

#include "Tone.h"

namespace sounds {

void AddChip(Sound& out, double atSeconds, double hz, double held, double gain)
{
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Square,
                 .fromHz = hz,
                 .held = held,
                 .envelope = {.attack = 0.004, .decay = 0.06, .sustain = 0.65, .release = 0.06},
                 .gain = gain,
                 .hardness = 2.5,
                 .cutoffHz = 5000.0});
}

void AddBell(Sound& out, double atSeconds, double hz, double ringSeconds, double gain)
{
    // Overtones ring shorter than the fundamental, as on a real bell.
    const struct {
        double ratio, level, ring;
    } partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.01, 0.12, 0.35}, {4.2, 0.05, 0.2}};
    for (const auto& partial : partials) {
        // For ringSeconds 2 the partials last 2, 1.2, 0.7 and 0.4 seconds.
        const double ring = ringSeconds * partial.ring;
        AddTone(out, atSeconds,
                Tone{.wave = Wave::Sine,
                     .fromHz = hz * partial.ratio,
                     .held = ring,
                     .envelope = {.attack = 0.002, .decay = ring, .sustain = 0.0, .release = 0.01},
                     .gain = gain * partial.level});
    }
}

void AddBurst(Sound& out, double atSeconds, double seconds, double cutoffHz, double gain, unsigned seed)
{
    // Decay spans the whole hold and sustain is zero, so the noise dies away instead of being cut
    // off at a steady level.
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Noise,
                 .held = seconds,
                 .envelope = {.attack = 0.0005, .decay = seconds, .sustain = 0.0, .release = 0.005},
                 .gain = gain,
                 .cutoffHz = cutoffHz,
                 .seed = seed});
}

} // namespace sounds
