/*
 * Turns a note, given as start time, pitch and length, into sound added to the caller's Sound. The
 * functions share one signature, so the drums and the pluck leave some arguments unused. Apart
 * from Hat, which shapes its noise sample by sample, they describe a Tone and pass it to AddTone,
 * twice with the same start where two layers are wanted. Tuned parts with a sustain take their
 * held time from the note's length; struck ones decay to nothing in a fixed time.
 */
#include "Instruments.h"

#include "LowPass.h"
#include "Noise.h"
#include "Sound.h"
#include "Tone.h"

#include <algorithm>

namespace sounds {

void MenuLead(Sound& out, double atSeconds, double hz, double seconds)
{
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Square,
                 .fromHz = hz,
                 .held = seconds * 0.85,
                 .envelope = {.attack = 0.008, .decay = 0.1, .sustain = 0.65, .release = 0.07},
                 .gain = 0.3,
                 .hardness = 2.0,
                 .cutoffHz = 3200.0,
                 .vibratoHz = 5.0,
                 .vibratoSemitones = 0.12,
                 .vibratoDelay = 0.15});
}

// The length is ignored because the sound dies by itself: sustain is 0, and after 0.18 seconds the
// decay is all but finished, so the release starts from almost nothing.
void Pluck(Sound& out, double atSeconds, double hz, double /*seconds*/)
{
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle,
                 .fromHz = hz,
                 .held = 0.18,
                 .envelope = {.attack = 0.003, .decay = 0.18, .sustain = 0.0, .release = 0.03},
                 .gain = 0.12});
}

void Bass(Sound& out, double atSeconds, double hz, double seconds)
{
    // Both layers use this envelope and the same held time, so they swell and fade as one note.
    // The square is cut off at 700 Hz and the triangle has no cutoff set.
    const Adsr envelope{.attack = 0.005, .decay = 0.12, .sustain = 0.55, .release = 0.04};
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Square,
                 .fromHz = hz,
                 .held = seconds * 0.9,
                 .envelope = envelope,
                 .gain = 0.25,
                 .hardness = 3.0,
                 .cutoffHz = 700.0});
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle, .fromHz = hz, .held = seconds * 0.9, .envelope = envelope, .gain = 0.25});
}

// Only 60% of the length is held, so a note of 0.3 seconds is let go at 0.18, before the vibrato
// delay of 0.2 has passed.
void SneakLead(Sound& out, double atSeconds, double hz, double seconds)
{
    // Short notes are played detached, on tiptoe; long ones sing with vibrato.
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Square,
                 .fromHz = hz,
                 .held = seconds * 0.6,
                 .envelope = {.attack = 0.006, .decay = 0.08, .sustain = 0.5, .release = 0.06},
                 .gain = 0.3,
                 .hardness = 1.8,
                 .cutoffHz = 2400.0,
                 .vibratoHz = 5.0,
                 .vibratoSemitones = 0.15,
                 .vibratoDelay = 0.2});
}

void SneakBass(Sound& out, double atSeconds, double hz, double seconds)
{
    // Half the length, but at most 0.12 seconds, which is reached from 0.24 upwards: a note of 0.2
    // holds for 0.1, one of 0.5 for 0.12.
    const double held = std::min(seconds * 0.5, 0.12);
    const Adsr envelope{.attack = 0.004, .decay = 0.08, .sustain = 0.4, .release = 0.05};
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Square,
                 .fromHz = hz,
                 .held = held,
                 .envelope = envelope,
                 .gain = 0.3,
                 .hardness = 2.0,
                 .cutoffHz = 600.0});
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle, .fromHz = hz, .held = held, .envelope = envelope, .gain = 0.3});
}

// The whole length is held and the release adds half a second, so a pad overlaps what follows. A
// note shorter than the 0.35 attack never reaches full level; one of 0.175 gets halfway and fades
// from there.
void Pad(Sound& out, double atSeconds, double hz, double seconds)
{
    // Swells in slowly and lingers, so that held chords join up.
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle,
                 .fromHz = hz,
                 .held = seconds,
                 .envelope = {.attack = 0.35, .decay = 0.3, .sustain = 0.8, .release = 0.5},
                 .gain = 0.07,
                 .vibratoHz = 4.0,
                 .vibratoSemitones = 0.08});
}

// The pitch drops from 150 to 48 Hz within the first 0.07 seconds, less than half the held time,
// so the thump starts with a knock and ends low.
void Kick(Sound& out, double atSeconds, double /*hz*/, double /*seconds*/)
{
    AddTone(out, atSeconds,
            Tone{.fromHz = 150.0,
                 .toHz = 48.0,
                 .glideSeconds = 0.07,
                 .held = 0.16,
                 .envelope = {.attack = 0.001, .decay = 0.15, .sustain = 0.0, .release = 0.02},
                 .gain = 0.5});
}

// The filtered noise is the rattle and the falling triangle the drum's body; the body is held for
// about half as long, so the noise is heard last.
void Snare(Sound& out, double atSeconds, double /*hz*/, double /*seconds*/)
{
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Noise,
                 .held = 0.13,
                 .envelope = {.attack = 0.001, .decay = 0.12, .sustain = 0.0, .release = 0.02},
                 .gain = 0.25,
                 .cutoffHz = 5000.0,
                 .seed = 71});
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle,
                 .fromHz = 185.0,
                 .toHz = 160.0,
                 .held = 0.07,
                 .envelope = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.02},
                 .gain = 0.2});
}

// Built in two layers like the snare, but much shorter, with a brighter noise cutoff and a steady
// 400 Hz tone in place of the fall.
void Rim(Sound& out, double atSeconds, double /*hz*/, double /*seconds*/)
{
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Noise,
                 .held = 0.04,
                 .envelope = {.attack = 0.0005, .decay = 0.04, .sustain = 0.0, .release = 0.01},
                 .gain = 0.25,
                 .cutoffHz = 7000.0,
                 .seed = 73});
    AddTone(out, atSeconds,
            Tone{.wave = Wave::Triangle,
                 .fromHz = 400.0,
                 .held = 0.03,
                 .envelope = {.attack = 0.0005, .decay = 0.03, .sustain = 0.0, .release = 0.01},
                 .gain = 0.2});
}

void Hat(Sound& out, double atSeconds, double /*hz*/, double /*seconds*/)
{
    // Noise with its lower part taken away: only the hiss of the cymbal is left.
    constexpr double length = 0.04;
    // The noise and the filter are made anew for each hit and captured by reference, so their
    // state runs on from sample to sample.
    Noise noise(79);
    LowPass body(out.Rate(), 5000.0);
    out.AddEach(atSeconds, length, [&](double t) {
        const double sample = noise.Next();
        // Subtracting the low-passed sample leaves the part above roughly 5000 Hz. Process must
        // see each sample once and in order, since the filter's output depends on what came
        // before.
        const double hiss = sample - body.Process(sample);
        // A ramp of 0.8 milliseconds avoids the click of starting at full level.
        const double onset = std::min(1.0, t / 0.0008);
        // The cubed fade drops quickly, to an eighth at 0.02 seconds, and reaches 0 at the full
        // length, so the sound ends without a step.
        const double fade = 1.0 - t / length;
        return 0.12 * hiss * onset * fade * fade * fade;
    });
}

} // namespace sounds
