#pragma once

#include "Audio/KeWavFile.h"
#include "Screen/Surface/KePNGFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Decodes the pictures and reads the sounds of the data folders on a job pool
// while the main thread brings the screen and the game up. The image and sound
// loaders take each file's result from here when they come to it (it is their
// early source from Start to Finish), so the start-up keeps its order, its log
// lines and its failures. Main thread only.
class KeStartupLoader {
public:
    // Queues every ".png" and then every ".wav" file under the folders (the
    // folders in turn, each in name order, paths as folder/name) for workers
    // threads. Does nothing while a start is not finished.
    static void Start(const std::vector<std::string>& folders, int32_t workers);

    // The file's result, waiting for its worker when one has it in hand and
    // loading it here when none has begun it; none when the file was not
    // queued (or not as that kind) or was taken before.
    static std::optional<KePNGDecoded> TakePicture(const std::string& path);
    static std::optional<KePreparedWav> TakeSound(const std::string& path);

    // Stops the workers and drops every result not taken.
    static void Finish();
};
