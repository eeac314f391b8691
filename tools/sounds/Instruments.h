#pragma once

// The instruments of the two music themes, in the sequencer's form: one note
// of pitch hz (unused by the drums), held for seconds, added at atSeconds.
namespace sounds {

class Sound;

// Menu theme: a singing square lead, soft plucked chords, a round bass.
void MenuLead(Sound& out, double atSeconds, double hz, double seconds);
void Pluck(Sound& out, double atSeconds, double hz, double seconds);
void Bass(Sound& out, double atSeconds, double hz, double seconds);

// Race theme: a hollow, detached lead, a plucked walking bass and a soft pad
// of held chords under them.
void SneakLead(Sound& out, double atSeconds, double hz, double seconds);
void SneakBass(Sound& out, double atSeconds, double hz, double seconds);
void Pad(Sound& out, double atSeconds, double hz, double seconds);

// Drums.
void Kick(Sound& out, double atSeconds, double hz, double seconds);
void Snare(Sound& out, double atSeconds, double hz, double seconds);
void Rim(Sound& out, double atSeconds, double hz, double seconds);
void Hat(Sound& out, double atSeconds, double hz, double seconds);

} // namespace sounds
