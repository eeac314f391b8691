#pragma once

#include "Input/KeKey.h"

#include <functional>

class BvOptions;
class KeInput;

// The game's global hot keys. Only the first line of the table that matches
// acts in a frame:
//   Ctrl+F full screen, Ctrl+M music, Ctrl+H the HUD, Ctrl+U the menus,
//   F8 and F10 the frame-rate overlay.
// A line whose key the current screen acts on in this frame itself (the
// level browser pastes on Ctrl+H, for instance) does not match: one key press
// never does two things at once.
enum class BvHotKey { None, Fullscreen, Music, Hud, Ui, F8, F10 };

class BvHotKeys {
public:
    using KeyInUse = std::function<bool(KeKey key)>;

    static BvHotKey Find(const KeInput& input, const KeyInUse& screenUsesKey);

    // F8 switches the overlay with vertical synchronisation on; F10 alternates
    // between the overlay without and no overlay with it.
    static void PressF8(BvOptions& options);
    static void PressF10(BvOptions& options);
};
