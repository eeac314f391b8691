#pragma once
// The game's data folder made the working folder before anything else of a
// fixture is made: its texts and pictures are read by relative paths as the
// members are built, whatever folder the benchmark program was started from.
// A fixture takes it as its first base.
#include <filesystem>

class InDataFolder {
protected:
    InDataFolder() { std::filesystem::current_path(BLINKVALE_DATA_DIR); }
};
