#pragma once

namespace sounds {

// Attack, decay, sustain, release: the loudness of a note over time. A note is
// held for some time, then released; the release always starts from the level
// reached when the note is let go, so a short note fades without a step.
struct Adsr {
    double attack = 0.005; // seconds from silence to full level
    double decay = 0.05;   // seconds from full level down to sustain
    double sustain = 0.7;  // level while held, 0 to 1
    double release = 0.05; // seconds from the held level to silence

    // Level t seconds after the note started, for a note held for held seconds.
    double Level(double t, double held) const;

private:
    double HeldLevel(double t) const;
};

} // namespace sounds
