#pragma once

#include <glm/glm.hpp>

#include <cstdint>

class KeTexture;

// What every pixel of a pass of the 3D view depends on beside its blocks:
// when any of it changes, the whole target is drawn again.
struct BvPassState {
    // The target, and whether it lost what the view drew on it (made again,
    // or drawn over outside the view): BvSceneResources::TargetsGeneration.
    const void* target = nullptr;
    int64_t targetsMade = 0;
    glm::mat4 viewProjection{1.0f};
    glm::mat4 lightViewProjection{1.0f};
    glm::vec3 cameraTarget{0.0f};
    glm::vec3 lightPosition{0.0f};
    // The level's mesh, and the grid and block size it was made for.
    int32_t meshBuilds = 0;
    bool meshDrawn = false;
    int32_t gridSize = 0;
    int32_t blockSize = 0;
    // The background square behind the level (scene pass).
    bool background = false;
    uint32_t backgroundColour = 0;
    bool backgroundTextured = false;
    const KeTexture* backgroundTexture = nullptr;
    uint64_t backgroundGeneration = 0;
    bool greyScale = false;
    bool shadowsOn = false;
    // The face culling the queued cubes are drawn with.
    bool queueCulling = false;

    bool operator==(const BvPassState&) const = default;
};
