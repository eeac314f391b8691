/*
 * Stateless waveform and pitch formulas; callers accumulate the phase themselves.
 */
#include "Oscillators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

double Sine(double phase)
{
    return std::sin(2.0 * std::numbers::pi * phase);
}

double SoftSquare(double phase, double hardness)
{
    // Dividing by tanh(hardness) brings the peaks back to ±1, so hardness must not be 0.
    return std::tanh(hardness * Sine(phase)) / std::tanh(hardness);
}

double Triangle(double phase)
{
    // Phase 0 gives 0, 0.25 gives -1 and 0.75 gives 1.
    const double shifted = phase + 0.25;
    return 4.0 * std::fabs(shifted - std::floor(shifted) - 0.5) - 1.0;
}

double NoteFrequency(double midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

double Glide(double fromHz, double toHz, double progress)
{
    return fromHz * std::pow(toHz / fromHz, std::clamp(progress, 0.0, 1.0));
}

} // namespace sounds
