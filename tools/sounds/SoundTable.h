#pragma once

#include "Sound.h"

#include <vector>

namespace sounds {

// One file of the game's sound folder and how it is made.
struct SoundFile {
    const char* path; // relative to the data folder
    Sound (*make)();
    double peak; // loudest sample, 0 to 1
};

// Every sound the game loads at start-up, in the game's loading order.
const std::vector<SoundFile>& SoundFiles();

} // namespace sounds
