#pragma once

#include "Environment/BvBlockDraw.h"
#include "Environment/BvLevelMesh.h"
#include "Environment/BvModelCache.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class BvClientEnvironmentManager;
class KeDrawUniforms;
class KeShader;
class KeTexture;

// The level in OpenGL: solid blocks, the Start, the Finish, the enemies'
// start cells and the red gates are textured cubes, queued during the pass
// and drawn face by face afterwards; pickups, fire and decorations are flat
// squares in front of their cells, drawn at once; a ring of border cubes
// frames the level, and a large square carrying the tile backgrounds stands
// behind it. A perspective camera follows the player; the light casts shadows
// through a depth-only first pass. In the level editor's pick pass every cell
// is an untextured cube whose colour names it (red 10 x, green 10 y) over a
// white background, so that a read-back pixel gives the cell under it.
class BvMapView3D {
public:
    explicit BvMapView3D(BvClientEnvironmentManager& environment);
    BvMapView3D(const BvMapView3D&) = delete;
    BvMapView3D& operator=(const BvMapView3D&) = delete;
    ~BvMapView3D();

    void RenderMap();
    void DrawBlock(const BvBlockDraw& block);
    void SetBlockUniforms(const glm::mat4& mvp, const glm::mat4& lightMvp, const glm::vec3& worldPosition,
                          const glm::mat4* model, float alpha, uint32_t colour, bool useTexture) const;
    // Per pass: grey while the player is dead, the shadow map on unit 1 with its size.
    void SetBlockShaderUniforms();
    void ClearRenderQueue();
    // The level's unmoving cubes, drawn where the queue's cubes are drawn.
    void DrawLevelMesh();
    // Its OpenGL objects, while the context is current.
    void ReleaseLevelMesh() { m_mesh.Release(); }
    const BvLevelMesh& LevelMesh() const { return m_mesh; }
    void UpdateProjection();
    // The light's projection is the editor's perspective, taken once.
    void KeepLightProjection() { m_lightProjection = m_projection; }

    std::vector<KeDrawUniforms*> Queue() const;
    BvModelCache& Cache() { return m_cache; }
    const glm::mat4& Projection() const { return m_projection; }
    const glm::mat4& CameraViewProjection() const { return m_cameraViewProjection; }
    const glm::mat4& LightViewProjection() const { return m_lightViewProjection; }
    const glm::vec3& CameraTarget() const { return m_cameraTarget; }
    const glm::vec3& CameraEye() const { return m_cameraEye; }
    const glm::vec3& LightPosition() const { return m_lightPosition; }

private:
    struct DrawValues {
        glm::mat4 mvp;
        glm::mat4 lightMvp;
        glm::vec3 worldPosition;
        const glm::mat4* model;
        float alpha;
        uint32_t colour;
        bool useTexture;
    };
    static void SetDrawUniforms(const KeShader& shader, bool shadowPass, const DrawValues& values);
    const KeShader& UseOpaqueProgram(bool shadowPass) const;
    void UsePassProgram(bool shadowPass) const;
    void DrawOpaqueLevel();
    void DrawMeshRanges(const KeShader& program, bool shadowPass, bool opaque) const;
    void PlaceCamera();
    void BeginPass();
    void DrawBackgroundSquare();
    uint32_t BackgroundColour();
    void DrawCells();
    void DrawPickCell(int32_t x, int32_t y);
    void DrawCell(int32_t x, int32_t y, BvTileCode code);
    void DrawCellsOneByOne();
    // On a grid of n cells.
    glm::mat4 ModelOf(const BvBlockDraw& block, int32_t n);

    BvClientEnvironmentManager& m_environment;
    glm::mat4 m_shadowBias;
    glm::vec3 m_cameraTarget{0.0f};
    glm::mat4 m_projection{1.0f};
    glm::mat4 m_lightProjection{1.0f};
    BvModelCache m_cache;
    glm::mat4 m_cameraView{1.0f};
    glm::mat4 m_lightView{1.0f};
    glm::vec3 m_lightPosition{0.0f};
    glm::mat4 m_cameraViewProjection{1.0f};
    glm::mat4 m_lightViewProjection{1.0f};
    glm::mat4 m_spinMatrix{1.0f};
    glm::vec3 m_cameraEye{0.0f};
    std::vector<std::unique_ptr<KeDrawUniforms>> m_queue;
    BvLevelMesh m_mesh;
    // Draw calls that set the face culling, which the queued cubes are drawn with.
    int64_t m_cullingSets = 0;
};
