#include "Jingles.h"

#include "Tone.h"
#include "Voices.h"

namespace sounds {

Sound MakeCountdown()
{
    // A plain beep at A5, once a second; the start signal is its octave.
    Sound out(kEffectRate);
    AddChip(out, 0.0, 880.0, 0.11);
    AddTone(out, 0.0, Tone{.fromHz = 1760.0, .held = 0.11, .gain = 0.25});
    return out;
}

Sound MakeStart()
{
    // An octave above the countdown and three times as long: unmistakably "go".
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 1760.0,
                 .held = 0.34,
                 .envelope = {.attack = 0.004, .decay = 0.08, .sustain = 0.75, .release = 0.12},
                 .hardness = 2.0,
                 .cutoffHz = 6000.0});
    AddTone(out, 0.0,
            Tone{.fromHz = 880.0,
                 .held = 0.34,
                 .envelope = {.attack = 0.004, .decay = 0.08, .sustain = 0.75, .release = 0.12},
                 .gain = 0.5});
    return out;
}

Sound MakeFinish()
{
    // A rising C major arpeggio landing on a held, singing top note over its
    // chord, with two bells of sparkle on top.
    Sound out(kEffectRate);
    const double notes[] = {523.25, 659.26, 783.99};
    for (int i = 0; i < 3; ++i)
        AddChip(out, 0.09 * i, notes[i], 0.07, 0.8);
    AddTone(out, 0.27,
            Tone{.wave = Wave::Square,
                 .fromHz = 1046.5,
                 .held = 0.45,
                 .envelope = {.attack = 0.005, .decay = 0.1, .sustain = 0.7, .release = 0.2},
                 .hardness = 2.5,
                 .cutoffHz = 5000.0,
                 .vibratoHz = 5.5,
                 .vibratoSemitones = 0.2,
                 .vibratoDelay = 0.15});
    for (const double hz : {659.26, 783.99})
        AddTone(out, 0.27,
                Tone{.wave = Wave::Triangle,
                     .fromHz = hz,
                     .held = 0.45,
                     .envelope = {.attack = 0.01, .decay = 0.1, .sustain = 0.6, .release = 0.2},
                     .gain = 0.35});
    AddBell(out, 0.3, 2093.0, 0.4, 0.25);
    AddBell(out, 0.37, 2637.0, 0.4, 0.2);
    return out;
}

Sound MakeHurry()
{
    // "Da-da-DAA": two short Es and the A a fourth above, well inside the
    // 700 ms for which the race music holds its breath.
    Sound out(kEffectRate);
    AddChip(out, 0.0, 659.26, 0.07);
    AddChip(out, 0.11, 659.26, 0.07);
    AddTone(out, 0.22,
            Tone{.wave = Wave::Square,
                 .fromHz = 880.0,
                 .held = 0.22,
                 .envelope = {.attack = 0.004, .decay = 0.06, .sustain = 0.7, .release = 0.1},
                 .hardness = 2.5,
                 .cutoffHz = 5000.0});
    AddTone(out, 0.22,
            Tone{.wave = Wave::Triangle,
                 .fromHz = 554.37,
                 .held = 0.22,
                 .envelope = {.attack = 0.004, .decay = 0.06, .sustain = 0.7, .release = 0.1},
                 .gain = 0.4});
    return out;
}

Sound MakeHurryMore()
{
    // Faster and an octave higher than the first warning: an alarm-like
    // alternation of A and E that ends on a high A.
    Sound out(kEffectRate);
    for (int i = 0; i < 5; ++i)
        AddChip(out, 0.07 * i, i % 2 == 0 ? 880.0 : 1318.5, 0.045, 0.9);
    AddTone(out, 0.35,
            Tone{.wave = Wave::Square,
                 .fromHz = 1760.0,
                 .held = 0.15,
                 .envelope = {.attack = 0.004, .decay = 0.05, .sustain = 0.7, .release = 0.1},
                 .hardness = 2.0,
                 .cutoffHz = 6000.0});
    return out;
}

Sound MakeUnlocked()
{
    // Three bells climbing in fifths and fourths (G, D, G): an open, bright
    // "something new".
    Sound out(kEffectRate);
    AddBell(out, 0.0, 783.99, 0.3);
    AddBell(out, 0.08, 1174.66, 0.3);
    AddBell(out, 0.16, 1567.98, 0.6);
    return out;
}

Sound MakeUnlockedTour()
{
    // A bigger fanfare for a whole tour: a climbing arpeggio into a held C
    // major chord of bells and a singing lead.
    Sound out(kEffectRate);
    const double climb[] = {392.0, 523.25, 659.26, 783.99};
    for (int i = 0; i < 4; ++i)
        AddChip(out, 0.09 * i, climb[i], 0.07, 0.8);
    AddTone(out, 0.36,
            Tone{.wave = Wave::Square,
                 .fromHz = 1046.5,
                 .held = 0.55,
                 .envelope = {.attack = 0.01, .decay = 0.12, .sustain = 0.7, .release = 0.25},
                 .hardness = 2.2,
                 .cutoffHz = 4500.0,
                 .vibratoHz = 5.5,
                 .vibratoSemitones = 0.2,
                 .vibratoDelay = 0.2});
    for (const double hz : {1046.5, 1318.5, 1567.98})
        AddBell(out, 0.36, hz, 0.8, 0.35);
    return out;
}

} // namespace sounds
