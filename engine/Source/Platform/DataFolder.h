#pragma once
// Platform layer: where the game's run-time data lives.
// Provides: making the data folder the working directory, so the game finds
// "Assets/", "Audio/", "Lang/", "Maps/" and "Shaders/" from wherever it starts.

#include <string>

namespace platform {

// The executable's folder when it holds Assets/, else ../share/blinkvale/ beside
// it when that does; otherwise prints a warning and stays. Returns the folder
// entered, or "" when it stayed.
std::string EnterDataFolder();

} // namespace platform
