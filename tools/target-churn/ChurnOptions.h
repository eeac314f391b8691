#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace churn {

// What one run of the reproducer does; each field has its command-line option.
struct ChurnOptions {
    // How long to run; 0 runs until stopped.
    double seconds = 0.0;
    // How many frames to run at most, whatever the time; 0 for no limit. A
    // loaded machine then takes longer for the same chances of the fault.
    int64_t frames = 0;
    // Changed parts of the targets per frame, each cleared and drawn on its own.
    int32_t parts = 2;
    // The side of a part in the shadow map's pixels (a quarter of it in the scene's).
    int32_t partSide = 1024;
    // Cubes cast into the shadow map and drawn in the scene, face by face.
    int32_t casters = 24;
    // Offscreen passes (shadow map, scene, resolve) before each present.
    int32_t passesPerPresent = 1;
    // A pool of four workers made and joined every 2 s beside the frames, as
    // the web client's retry cycle does while no service answers.
    bool retryCycle = false;
    // The driver workarounds forced: "off", "on" (all of them), "wait" (the
    // waits alone) or "keep" (the fences held alone); empty, the table chooses.
    std::string workaround;
    // Seconds between progress lines.
    double reportSeconds = 10.0;
    // Where the last frame's scene is written at the end (a binary PPM), to look at; none when empty.
    std::string picture;
};

// Parses the arguments; prints the usage and gives nothing on a bad one.
std::optional<ChurnOptions> ParseOptions(int argc, char** argv);

} // namespace churn
