/*
 * Turns text patterns into a rendered loop. AddTrack splits a pattern into tokens and checks only
 * how many there are; Render then walks the tracks, joins each note with the holds after it and
 * calls the instrument with start, pitch and duration, times being in seconds. Note names are
 * parsed during rendering, so a misspelt one throws from Render, not from AddTrack.
 */
#include "Sequencer.h"

#include "Oscillators.h"

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace sounds {

namespace {

std::vector<std::string> Tokens(const std::string& pattern)
{
    std::istringstream stream(pattern);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    // Refusing an empty list keeps the modulo by the token count, in AddTrack and in tokenAt, from
    // dividing by zero.
    if (tokens.empty())
        throw std::invalid_argument("empty pattern");
    return tokens;
}

int Semitone(char letter)
{
    switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
    }
}

bool IsNoteOrHit(const std::string& token)
{
    return token != "." && token != "-";
}

// The pitch of a note name, 0 for a drum hit.
double TokenFrequency(const std::string& token)
{
    if (token == "x")
        return 0.0;
    const int letter = token.empty() ? -1 : Semitone(token[0]);
    std::size_t at = 1;
    int accidental = 0;
    if (at < token.size() && (token[at] == '#' || token[at] == 'b'))
        accidental = token[at++] == '#' ? 1 : -1;
    // Exactly one octave digit must end the token, so "C" and "C10" are both refused.
    const bool octaveFollows = at + 1 == token.size() && std::isdigit(static_cast<unsigned char>(token[at]));
    if (letter < 0 || !octaveFollows)
        throw std::invalid_argument("not a note: \"" + token + "\"");
    const int octave = token[at] - '0';
    // The octave number changes at C: A4 is 12 * 5 + 9 = 69, and Bb2 is 12 * 3 + 11 - 1 = 46.
    return NoteFrequency(12 * (octave + 1) + letter + accidental);
}

} // namespace

Sequencer::Sequencer(int rate, int samplesPerStep, int steps)
    : m_rate(rate), m_samplesPerStep(samplesPerStep), m_steps(steps)
{
}

void Sequencer::AddTrack(Instrument instrument, const std::string& pattern, int stepsPerSlot)
{
    std::vector<std::string> tokens = Tokens(pattern);
    // A bar written a slot short would shift everything after it: a pattern
    // must fill the loop a whole number of times.
    if ((m_steps / stepsPerSlot) % tokens.size() != 0)
        throw std::invalid_argument("a pattern of " + std::to_string(tokens.size()) +
                                    " slots does not fill the loop evenly");
    m_tracks.push_back({instrument, std::move(tokens), stepsPerSlot});
}

void Sequencer::RenderTrack(Sound& out, const Track& track) const
{
    const int slots = m_steps / track.stepsPerSlot;
    const double slotSeconds = static_cast<double>(track.stepsPerSlot) * m_samplesPerStep / m_rate;
    const auto tokenAt = [&track](int slot) -> const std::string& {
        return track.tokens[static_cast<std::size_t>(slot) % track.tokens.size()];
    };
    for (int slot = 0; slot < slots; ++slot) {
        const std::string& token = tokenAt(slot);
        if (!IsNoteOrHit(token))
            continue;
        int length = 1;
        // Holds carry on across a repeat of the pattern but stop at the loop's end. "A4 - ." gives
        // length 2; a hold that follows a rest or opens the loop adds nothing.
        while (slot + length < slots && tokenAt(slot + length) == "-")
            ++length;
        track.instrument(out, slot * slotSeconds, TokenFrequency(token), length * slotSeconds);
    }
}

Sound Sequencer::Render() const
{
    // Casting before the multiplication keeps a long loop from overflowing int.
    Sound out(m_rate, static_cast<std::size_t>(m_samplesPerStep) * m_steps);
    for (const Track& track : m_tracks)
        RenderTrack(out, track);
    return out;
}

} // namespace sounds
