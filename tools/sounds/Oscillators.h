#pragma once

// The waveforms every sound is made of. A phase counts cycles: 0 to 1 is one
// period, and only its fractional part matters.
namespace sounds {

double Sine(double phase);
// A square wave with rounded edges: hardness near 1 is almost a sine, 8 and
// above almost a hard square. The rounding keeps the upper harmonics (and the
// aliasing a hard edge brings at low sample rates) down.
double SoftSquare(double phase, double hardness);
// Starts at 0, like the sine, so that a note may begin without a step.
double Triangle(double phase);

// Frequency of a note on the equal-tempered scale, 69 being A4 at 440 Hz.
double NoteFrequency(double midiNote);
// An exponential glide from one frequency to another: progress 0 gives from,
// 1 (and beyond) gives to; every equal step of progress is an equal interval.
double Glide(double fromHz, double toHz, double progress);

} // namespace sounds
