/*
 * Smooths samples through two chained stages sharing one coefficient; changing the cutoff keeps
 * their state, so sweeps stay continuous.
 */
#include "LowPass.h"

#include <cmath>
#include <numbers>

namespace sounds {

LowPass::LowPass(int rate, double cutoffHz) : m_rate(rate)
{
    SetCutoff(cutoffHz);
}

void LowPass::SetCutoff(double cutoffHz)
{
    // A cutoff of 0 gives 0, which freezes the output.
    m_coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / m_rate);
}

double LowPass::Process(double input)
{
    m_first += m_coefficient * (input - m_first);
    m_second += m_coefficient * (m_first - m_second);
    return m_second;
}

} // namespace sounds
