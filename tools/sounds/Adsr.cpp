#include "Adsr.h"

#include <algorithm>

namespace sounds {

namespace {

// Decay and release fall fast at first and slowly towards the end, as a struck
// or plucked sound does; a straight line sounds mechanical.
double Falling(double progress)
{
    const double rest = 1.0 - std::clamp(progress, 0.0, 1.0);
    return rest * rest;
}

} // namespace

double Adsr::HeldLevel(double t) const
{
    if (t < attack)
        return t / attack;
    if (t < attack + decay)
        return sustain + (1.0 - sustain) * Falling((t - attack) / decay);
    return sustain;
}

double Adsr::Level(double t, double held) const
{
    if (t < 0.0)
        return 0.0;
    if (t < held)
        return HeldLevel(t);
    if (release <= 0.0)
        return 0.0;
    return HeldLevel(held) * Falling((t - held) / release);
}

} // namespace sounds
