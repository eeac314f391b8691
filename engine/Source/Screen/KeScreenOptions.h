#pragma once

#include <string>

// How the window opens beyond its size. Set the fields that differ by name:
//   KeScreen screen(640, 640, {.centred = true});
struct KeScreenOptions {
    // Without OpenGL the program stops instead of taking the software path.
    bool requireOpenGL = false;
    bool fullscreen = false;
    bool centred = false;
    // A picture for the window's icon; none when empty.
    std::string windowIconPath = {};
    // Ends the text of every message that stops the program (what the player can do).
    std::string errorMessageSuffix = {};
};
