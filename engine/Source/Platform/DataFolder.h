#pragma once
// Platform layer: where the game's run-time data lives.
// Provides: making the data folder the working directory, so the game finds
// "Assets/", "Audio/", "Lang/", "Maps/" and "Shaders/" from wherever it starts,
// and a fatal message naming where it looked when there is none.

#include <string>

namespace platform {

// Enters the data folder of the running executable (see EnterDataFolderOf).
std::string EnterDataFolder();

// The executable's folder when it holds Assets/, else ../share/blinkvale/ beside
// it when that does; else the current folder, when it holds Assets/, stays.
// Without any of them the game cannot run: a fatal message names the folders
// looked in and how to install. Returns the folder entered, or "" when the
// current folder stayed.
std::string EnterDataFolderOf(const std::string& executableFolder);

} // namespace platform
