#pragma once

#include "Sound.h"

#include <string>
#include <vector>

namespace sounds {

// Plays one note of an instrument: hz is the note's pitch (0 for a drum hit),
// seconds how long the pattern holds it.
using Instrument = void (*)(Sound& out, double atSeconds, double hz, double seconds);

// A small step sequencer: a loop of a fixed number of equal steps, and tracks
// that each play one instrument from a pattern. A pattern is a list of tokens
// separated by spaces, one per slot: a note name ("A4", "C#3", "Bb2"), "x" for
// a drum hit, "." for a rest and "-" to hold the note before it one slot
// longer. A slot lasts stepsPerSlot steps; a pattern shorter than the loop
// repeats, and must fit into it a whole number of times. Notes that ring past
// the end carry over into the loop's start.
class Sequencer {
public:
    Sequencer(int rate, int samplesPerStep, int steps);

    // Both throw std::invalid_argument for a pattern that breaks these rules.
    void AddTrack(Instrument instrument, const std::string& pattern, int stepsPerSlot = 1);
    Sound Render() const;

private:
    struct Track {
        Instrument instrument;
        std::vector<std::string> tokens;
        int stepsPerSlot;
    };

    void RenderTrack(Sound& out, const Track& track) const;

    int m_rate;
    int m_samplesPerStep;
    int m_steps;
    std::vector<Track> m_tracks;
};

} // namespace sounds
