#include "Themes.h"

#include "Instruments.h"
#include "Sequencer.h"

#include <initializer_list>
#include <string>

namespace sounds {

namespace {

constexpr int kStepsPerBar = 16;
constexpr int kBars = 16;

// Sixteenth-note steps of a whole number of samples, so that the loop length is
// exact and the loop repeats in step with itself.
int SamplesPerStep(double beatsPerMinute)
{
    return static_cast<int>(kMusicRate * 60.0 / beatsPerMinute / 4.0);
}

std::string Bars(std::initializer_list<const char*> bars)
{
    std::string pattern;
    for (const char* bar : bars)
        (pattern += bar) += ' ';
    return pattern;
}

std::string Repeat(const std::string& bar, int times)
{
    std::string pattern;
    for (int i = 0; i < times; ++i)
        (pattern += bar) += ' ';
    return pattern;
}

} // namespace

Sound MakeMainMenuTheme()
{
    Sequencer sequencer(kMusicRate, SamplesPerStep(120.0), kStepsPerBar * kBars);

    // Eighth notes over C Am F G twice, then F G Em Am and F G C G, whose last
    // G leads back to the first bar.
    const char* hook = "G4 C5 E5 G5 - E5 D5 C5";
    const char* answer = "E5 - D5 C5 A4 - C5 -";
    sequencer.AddTrack(MenuLead,
                       Bars({hook, answer, "F5 - E5 F5 A5 - G5 F5", "G5 - - - D5 - B4 -", hook, answer,
                             "A5 - G5 F5 E5 - D5 -", "D5 - E5 - F5 - G5 -", "A5 - - - C6 - A5 -", "B5 - - - D6 - B5 -",
                             "G5 - B5 - E6 - D6 B5", "C6 - - - A5 - - -", "A5 - G5 - F5 - A5 -", "G5 - F5 - E5 - D5 -",
                             "C5 - E5 - G5 - C6 -", "B5 - G5 - D5 - B4 -"}),
                       2);

    const char* c = "C3 . C4 . G2 . C3 .";
    const char* am = "A2 . A3 . E2 . A2 .";
    const char* f = "F2 . F3 . C3 . F2 .";
    const char* g = "G2 . G3 . D3 . G2 .";
    const char* em = "E2 . E3 . B2 . E2 .";
    sequencer.AddTrack(Bass, Bars({c, am, f, g, c, am, f, g, f, g, em, am, f, g, c, g}), 2);

    const std::string arpC = Repeat("C4 E4 G4 C5", 4);
    const std::string arpAm = Repeat("A3 C4 E4 A4", 4);
    const std::string arpF = Repeat("F3 A3 C4 F4", 4);
    const std::string arpG = Repeat("G3 B3 D4 G4", 4);
    const std::string arpEm = Repeat("E3 G3 B3 E4", 4);
    sequencer.AddTrack(Pluck, arpC + arpAm + arpF + arpG + arpC + arpAm + arpF + arpG + arpF + arpG + arpEm + arpAm +
                                  arpF + arpG + arpC + arpG);

    sequencer.AddTrack(Kick, "x . . . x . . . x . . . x . . .");
    sequencer.AddTrack(Snare, Repeat(". . . . x . . . . . . . x . . .", 7) + ". . . . x . . . . . . . x . x x");
    sequencer.AddTrack(Hat, ". . x . . . x . . . x . . . x .");
    return sequencer.Render();
}

Sound MakeSuspiciousTheme()
{
    Sequencer sequencer(kMusicRate, SamplesPerStep(116.0), kStepsPerBar * kBars);

    // Am Am F E twice, then Dm Am F E and Dm Am Bb E, whose E leads back to A.
    const char* creep = "A4 . C5 . E5 . D#5 E5";
    sequencer.AddTrack(SneakLead,
                       Bars({creep, ". . C5 . A4 . . .", "F4 . A4 . C5 . B4 C5", "B4 - - - G#4 . E4 .", creep,
                             ". . A5 . G5 . E5 .", "F5 . E5 . D5 . C5 .", "B4 - - - - - . .", "D5 . F5 . A5 . G#5 A5",
                             ". . E5 . C5 . A4 .", ". F5 E5 F5 . A5 G5 F5", "E5 - - - D5 . B4 .", "D5 . . F5 . . A5 .",
                             "G#5 A5 . E5 . . C5 .", "D5 . Bb4 . F4 . Bb4 D5", "E5 - - - G#4 - B4 ."}),
                       2);

    const char* am = "A2 . C3 . E3 . C3 .";
    const char* f = "F2 . A2 . C3 . A2 .";
    const char* e = "E2 . G#2 . B2 . D3 .";
    const char* dm = "D2 . F2 . A2 . F2 .";
    const char* bb = "Bb2 . D3 . F3 . D3 .";
    sequencer.AddTrack(SneakBass, Bars({am, am, f, e, am, am, f, e, dm, am, f, e, dm, am, bb, e}), 2);

    // The same chords held, one slot a bar, in three close voices.
    sequencer.AddTrack(Pad, "A3 - - G#3 A3 - - G#3 A3 - - G#3 A3 - Bb3 G#3", kStepsPerBar);
    sequencer.AddTrack(Pad, "C4 - - B3 C4 - - B3 D4 C4 - B3 D4 C4 D4 B3", kStepsPerBar);
    sequencer.AddTrack(Pad, "E4 - F4 E4 - - F4 E4 F4 E4 F4 E4 F4 E4 F4 E4", kStepsPerBar);

    sequencer.AddTrack(Kick, "x . . . . . . . x . . . . . . .");
    sequencer.AddTrack(Rim, Repeat(". . . . x . . . . . . . x . . .", 7) + ". . . . x . . . . . x . x . x x");
    sequencer.AddTrack(Hat, "x . x . x . x . x . x . x . x .");
    return sequencer.Render();
}

} // namespace sounds
