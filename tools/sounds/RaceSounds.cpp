#include "RaceSounds.h"

#include "LowPass.h"
#include "Noise.h"
#include "Oscillators.h"
#include "Tone.h"
#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {

// A fade in over the first attack seconds and out over the last release
// seconds of a sound length seconds long: keeps hand-made voices click-free.
double Fade(double t, double length, double attack, double release)
{
    const double in = std::min(1.0, t / attack);
    const double out = std::clamp((length - t) / release, 0.0, 1.0);
    return in * out * out;
}

} // namespace

Sound MakeJump()
{
    // The classic hop: a quick upward glide of a soft square.
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 250.0,
                 .toHz = 700.0,
                 .glideSeconds = 0.14,
                 .held = 0.11,
                 .envelope = {.attack = 0.003, .decay = 0.05, .sustain = 0.8, .release = 0.05},
                 .hardness = 2.5,
                 .cutoffHz = 4000.0});
    return out;
}

Sound MakeSuperJump()
{
    // A higher, longer, springy launch: the jump's glide stretched over two and
    // a half octaves with a fast warble, doubled an octave up.
    Sound out(kEffectRate);
    const Adsr envelope{.attack = 0.004, .decay = 0.08, .sustain = 0.8, .release = 0.12};
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 200.0,
                 .toHz = 1200.0,
                 .glideSeconds = 0.32,
                 .held = 0.3,
                 .envelope = envelope,
                 .hardness = 2.5,
                 .cutoffHz = 5000.0,
                 .vibratoHz = 16.0,
                 .vibratoSemitones = 0.6});
    AddTone(out, 0.0,
            Tone{.wave = Wave::Triangle,
                 .fromHz = 400.0,
                 .toHz = 2400.0,
                 .glideSeconds = 0.32,
                 .held = 0.3,
                 .envelope = envelope,
                 .gain = 0.3,
                 .vibratoHz = 16.0,
                 .vibratoSemitones = 0.6});
    return out;
}

Sound MakeHit()
{
    // A soft, low thud: it plays at every landing and every wall, so it stays
    // short and unobtrusive.
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.fromHz = 170.0,
                 .toHz = 55.0,
                 .glideSeconds = 0.06,
                 .held = 0.03,
                 .envelope = {.attack = 0.002, .decay = 0.04, .sustain = 0.3, .release = 0.04}});
    AddBurst(out, 0.0, 0.015, 1500.0, 0.4);
    return out;
}

Sound MakeRoofHit()
{
    // A hollow "bonk" of the head on a ceiling, higher and more tonal than a
    // landing.
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.wave = Wave::Triangle,
                 .fromHz = 520.0,
                 .toHz = 220.0,
                 .glideSeconds = 0.09,
                 .held = 0.05,
                 .envelope = {.attack = 0.002, .decay = 0.05, .sustain = 0.5, .release = 0.06}});
    AddTone(out, 0.0,
            Tone{.fromHz = 1040.0,
                 .toHz = 700.0,
                 .held = 0.03,
                 .envelope = {.attack = 0.001, .decay = 0.03, .sustain = 0.0, .release = 0.01},
                 .gain = 0.3});
    AddBurst(out, 0.0, 0.01, 3000.0, 0.3);
    return out;
}

Sound MakeFire()
{
    // Caught by the flames: a crackling rush of noise that darkens as it dies,
    // over a falling cry.
    constexpr double length = 0.65;
    Sound out(kEffectRate);
    Noise hiss(11);
    Noise crackle(12);
    LowPass filter(kEffectRate, 4000.0);
    double pop = 0.0;
    out.AddEach(0.0, length, [&](double t) {
        filter.SetCutoff(Glide(4000.0, 300.0, t / length));
        // About forty pops a second, each a bright snap of a millisecond or two.
        pop = crackle.Next() > 0.998 ? 1.0 : pop * 0.985;
        const double rush = filter.Process(hiss.Next());
        return (rush + 0.5 * pop * crackle.Next()) * Fade(t, length, 0.01, length * 0.8);
    });
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 420.0,
                 .toHz = 110.0,
                 .held = 0.4,
                 .envelope = {.attack = 0.005, .decay = 0.1, .sustain = 0.6, .release = 0.15},
                 .gain = 0.3,
                 .cutoffHz = 1500.0});
    return out;
}

Sound MakeEnemyHit()
{
    // The racer's defeat: a wobbling fall of more than two octaves.
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 660.0,
                 .toHz = 130.0,
                 .held = 0.3,
                 .envelope = {.attack = 0.004, .decay = 0.08, .sustain = 0.7, .release = 0.12},
                 .hardness = 2.5,
                 .cutoffHz = 3000.0,
                 .vibratoHz = 9.0,
                 .vibratoSemitones = 0.8});
    return out;
}

Sound MakeCowHitPlayer()
{
    // The blow itself: a heavy, low impact.
    Sound out(kEffectRate);
    AddTone(out, 0.0,
            Tone{.fromHz = 130.0,
                 .toHz = 40.0,
                 .glideSeconds = 0.15,
                 .held = 0.1,
                 .envelope = {.attack = 0.002, .decay = 0.08, .sustain = 0.5, .release = 0.1}});
    AddBurst(out, 0.0, 0.05, 2500.0, 0.6);
    return out;
}

Sound MakeCow()
{
    // A moo: a low, buzzy voice whose pitch swells and sinks, seen through a
    // filter that opens from a closed "mm" to a round "oo" and closes again.
    constexpr double length = 0.9;
    Sound out(kEffectRate);
    LowPass mouth(kEffectRate, 250.0);
    Noise breath(21);
    double phase = 0.0;
    out.AddEach(0.0, length, [&](double t) {
        const double swell = std::sin(std::numbers::pi * std::min(1.0, t / length * 1.15));
        const double hz = 95.0 + 40.0 * swell - 15.0 * t / length + 1.5 * Sine(5.0 * t);
        phase += hz / kEffectRate;
        mouth.SetCutoff(250.0 + 650.0 * swell);
        const double voice = 0.7 * SoftSquare(phase, 6.0) + 0.3 * Triangle(phase);
        return mouth.Process(voice + 0.08 * breath.Next()) * Fade(t, length, 0.08, 0.3);
    });
    return out;
}

Sound MakeConfusion()
{
    // Dizzy: two voices a semitone apart sway against each other in opposite
    // directions while both sink, with a shaky tremolo on top.
    constexpr double length = 0.7;
    Sound out(kEffectRate);
    double low = 0.0;
    double high = 0.0;
    out.AddEach(0.0, length, [&](double t) {
        const double base = Glide(880.0, 440.0, t / length);
        const double sway = 3.0 * Sine(7.0 * t) / 12.0;
        low += base * std::pow(2.0, sway) / kEffectRate;
        high += base * 1.0595 * std::pow(2.0, -sway) / kEffectRate;
        const double tremolo = 0.8 + 0.2 * Sine(11.0 * t);
        return 0.5 * (Triangle(low) + Triangle(high)) * tremolo * Fade(t, length, 0.02, 0.15);
    });
    return out;
}

Sound MakeOpenGates()
{
    // A key turning (two metallic clicks), then a rising chime as the gates open.
    Sound out(kEffectRate);
    for (const double at : {0.0, 0.06}) {
        AddBurst(out, at, 0.012, 9000.0, 0.5, 31);
        AddTone(out, at,
                Tone{.wave = Wave::Square,
                     .fromHz = 2500.0,
                     .held = 0.01,
                     .envelope = {.attack = 0.0005, .decay = 0.01, .sustain = 0.0, .release = 0.005},
                     .gain = 0.25});
    }
    AddBell(out, 0.12, 783.99, 0.2);
    AddBell(out, 0.2, 1174.66, 0.35);
    return out;
}

Sound MakeFlipScreen()
{
    // The world turning over: a tone that swings up and back down again, with
    // a swoosh of noise that follows it.
    constexpr double length = 0.42;
    Sound out(kEffectRate);
    Noise air(41);
    LowPass swoosh(kEffectRate, 1000.0);
    double phase = 0.0;
    out.AddEach(0.0, length, [&](double t) {
        const double hz = 250.0 * std::pow(6.0, std::sin(std::numbers::pi * t / length));
        phase += hz / kEffectRate;
        swoosh.SetCutoff(hz * 4.0);
        const double value = Triangle(phase) + 0.3 * swoosh.Process(air.Next());
        return value * Fade(t, length, 0.01, 0.06);
    });
    return out;
}

Sound MakeSpeedUp()
{
    // An engine revving up: a climbing tone whose throb quickens as it rises.
    constexpr double length = 0.45;
    Sound out(kEffectRate);
    LowPass filter(kEffectRate, 5000.0);
    double phase = 0.0;
    double throb = 0.0;
    out.AddEach(0.0, length, [&](double t) {
        const double progress = t / length;
        phase += Glide(250.0, 1300.0, progress) / kEffectRate;
        throb += Glide(10.0, 35.0, progress) / kEffectRate;
        const double level = 0.6 + 0.4 * Sine(throb);
        return filter.Process(SoftSquare(phase, 2.5)) * level * Fade(t, length, 0.01, 0.05);
    });
    return out;
}

} // namespace sounds
