#pragma once

// Small voices that several sounds share.
namespace sounds {

class Sound;

// A bright, slightly rounded square note: the signals and jingles.
void AddChip(Sound& out, double atSeconds, double hz, double held, double gain = 1.0);
// A struck bell (a sine with a few overtones) left to ring out.
void AddBell(Sound& out, double atSeconds, double hz, double ringSeconds, double gain = 1.0);
// A short burst of noise, dark or bright by its cutoff: knocks, clicks, impacts.
void AddBurst(Sound& out, double atSeconds, double seconds, double cutoffHz, double gain, unsigned seed = 7);

} // namespace sounds
