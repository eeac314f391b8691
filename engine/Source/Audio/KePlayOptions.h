#pragma once

#include <cstdint>

// How KeAudioManager::Play starts a sound. Set the fields that differ by name:
//   audio->PlaySingle("Music", {.loop = true});
struct KePlayOptions {
    bool loop = false;
    // Placed at (x, y, z) rather than centred.
    bool positional = false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Not used: a voice plays at its sound's default volume.
    float volume = 0.8f;
    // With count > 0, voices index + 1 .. count - 1 follow this one, each
    // spacingMs after the previous; this one starts index x spacingMs from now.
    int32_t count = 0;
    int32_t index = 0;
    uint64_t spacingMs = 500;
    // 1 is the recorded speed; a negative speed counts as 0.
    float speed = 1.0f;
};
