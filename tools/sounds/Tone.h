#pragma once

#include "Adsr.h"

#include <cstdint>

namespace sounds {

class Sound;

enum class Wave { Sine, Square, Triangle, Noise };

// One note of one waveform: its pitch (optionally gliding and wavering), its
// envelope, its brightness and its loudness. Most sounds are a few of these.
struct Tone {
    Wave wave = Wave::Sine;
    double fromHz = 440.0;
    double toHz = 0.0;         // 0: no glide
    double glideSeconds = 0.0; // 0: the glide takes the whole note
    double held = 0.1;         // seconds before the release begins
    Adsr envelope{};
    double gain = 1.0;
    double hardness = 3.0; // edge of the square wave
    double cutoffHz = 0.0; // 0: no low-pass
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double vibratoDelay = 0.0; // seconds before the vibrato sets in
    uint32_t seed = 1;         // for noise

    double Length() const { return held + envelope.release; }
};

// Adds the tone into out, starting atSeconds into it.
void AddTone(Sound& out, double atSeconds, const Tone& tone);

} // namespace sounds
