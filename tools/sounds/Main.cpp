// Synthesises every sound file of the game into a data folder:
//     blinkvale_sounds <data folder>
// writes <data folder>/Audio/*.wav and <data folder>/Audio/Music/*.wav. The
// output depends on nothing but this program, so every run writes the same bytes.
#include "SoundTable.h"
#include "WavWriter.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <data folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        for (const sounds::SoundFile& file : sounds::SoundFiles()) {
            const std::filesystem::path path = folder / file.path;
            std::filesystem::create_directories(path.parent_path());
            sounds::Sound sound = file.make();
            sound.Normalise(file.peak);
            sounds::WriteWav(path, sound);
        }
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
