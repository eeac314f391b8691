#pragma once

class KeAudioManager;
class KeInput;
class KeScreen;
class KeSurface;

// What a menu screen draws on, reads and plays through. The game hands the
// application's; tests hand a plain surface, their own input and a
// hand-pumped audio manager (any of which may be none), so that no menu test
// needs a window.
struct BvMenuDevices {
    KeSurface* target = nullptr;
    KeInput* input = nullptr;
    KeAudioManager* audio = nullptr;
    // The cursor follows hovered buttons, and a download that holds the
    // frame shows its bar, only with a screen.
    KeScreen* screen = nullptr;
};
