#pragma once

namespace sounds {

// A gentle two-pole low-pass (two one-pole stages): takes the edge off bright
// waveforms and turns noise into rumble or hiss. Its cutoff may move while it
// runs, which is how the vowel of the moo and the fading of the fire are made.
class LowPass {
public:
    LowPass(int rate, double cutoffHz);
    void SetCutoff(double cutoffHz);
    double Process(double input);

private:
    int m_rate;
    double m_coefficient = 1.0;
    double m_first = 0.0;
    double m_second = 0.0;
};

} // namespace sounds
