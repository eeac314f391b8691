#include "MenuSounds.h"

#include "Tone.h"
#include "Voices.h"

namespace sounds {

namespace {

// A small wooden tick: a falling sine blip with a hint of noise on its edge.
void AddClick(Sound& out, double atSeconds, double hz)
{
    AddTone(out, atSeconds,
            Tone{.fromHz = hz,
                 .toHz = hz * 0.65,
                 .glideSeconds = 0.03,
                 .held = 0.032,
                 .envelope = {.attack = 0.0008, .decay = 0.03, .sustain = 0.0, .release = 0.01}});
    AddBurst(out, atSeconds, 0.005, 8000.0, 0.3, 51);
}

// A slide between two pitches with a breath of air on it, for moving things.
void AddSlide(Sound& out, double fromHz, double toHz, double seconds)
{
    const Adsr envelope{.attack = 0.004, .decay = 0.05, .sustain = 0.7, .release = 0.04};
    AddTone(out, 0.0,
            Tone{.wave = Wave::Triangle,
                 .fromHz = fromHz,
                 .toHz = toHz,
                 .glideSeconds = seconds,
                 .held = seconds,
                 .envelope = envelope});
    AddTone(
        out, 0.0,
        Tone{.wave = Wave::Noise, .held = seconds, .envelope = envelope, .gain = 0.15, .cutoffHz = 3000.0, .seed = 61});
}

} // namespace

Sound MakeSelect()
{
    // A bright upward step of a fifth: yes.
    Sound out(kEffectRate);
    const Adsr envelope{.attack = 0.002, .decay = 0.03, .sustain = 0.6, .release = 0.05};
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 1318.5,
                 .held = 0.04,
                 .envelope = envelope,
                 .hardness = 1.5,
                 .cutoffHz = 6000.0});
    AddTone(out, 0.05,
            Tone{.wave = Wave::Square,
                 .fromHz = 1975.5,
                 .held = 0.06,
                 .envelope = envelope,
                 .hardness = 1.5,
                 .cutoffHz = 6000.0});
    return out;
}

Sound MakeDisabled()
{
    // A dull "uh-uh": two low, muffled notes stepping down.
    Sound out(kEffectRate);
    const Adsr envelope{.attack = 0.004, .decay = 0.03, .sustain = 0.7, .release = 0.04};
    AddTone(out, 0.0,
            Tone{.wave = Wave::Square,
                 .fromHz = 196.0,
                 .held = 0.06,
                 .envelope = envelope,
                 .hardness = 4.0,
                 .cutoffHz = 700.0});
    AddTone(out, 0.1,
            Tone{.wave = Wave::Square,
                 .fromHz = 164.8,
                 .held = 0.08,
                 .envelope = envelope,
                 .hardness = 4.0,
                 .cutoffHz = 700.0});
    return out;
}

Sound MakeHover()
{
    // The lightest possible tick, as the selection arrives somewhere.
    Sound out(kEffectRate);
    const Adsr envelope{.attack = 0.001, .decay = 0.02, .sustain = 0.0, .release = 0.005};
    AddTone(out, 0.0, Tone{.fromHz = 2400.0, .held = 0.022, .envelope = envelope});
    AddTone(out, 0.0, Tone{.fromHz = 4800.0, .held = 0.022, .envelope = envelope, .gain = 0.2});
    return out;
}

Sound MakeClick()
{
    Sound out(kEffectRate);
    AddClick(out, 0.0, 1600.0);
    return out;
}

Sound MakeDoubleClick()
{
    // Two clicks, the second higher: a jump to the end of a list.
    Sound out(kEffectRate);
    AddClick(out, 0.0, 1600.0);
    AddClick(out, 0.065, 2000.0);
    return out;
}

Sound MakeSwap()
{
    // A short swish up: a level moves one place.
    Sound out(kEffectRate);
    AddSlide(out, 500.0, 950.0, 0.09);
    return out;
}

Sound MakeLongSwap()
{
    // A long swish and a ding: a level travels all the way to an end.
    Sound out(kEffectRate);
    AddSlide(out, 400.0, 1500.0, 0.24);
    AddBell(out, 0.25, 1567.98, 0.12, 0.6);
    return out;
}

} // namespace sounds
