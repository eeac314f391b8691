#pragma once

#include "Environment/BvBackdropTiles.h"
#include "Environment/BvBlockDraw.h"
#include "Environment/BvDrawnBlock.h"
#include "Environment/BvLevelMesh.h"
#include "Environment/BvModelCache.h"
#include "Environment/BvPassChanges.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Screen/KePixelRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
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
//
// A pass gathers what it draws while the map and the overlay are walked, and
// draws it at its end (DrawPass), on the parts of its target that changed
// since the target was last drawn: the scene target and the shadow map keep
// their pictures from frame to frame. A change of what every pixel depends
// on (the camera, the light, the level, the target) draws all of it; else
// only where a block looks different than last time, where it was and where
// it is, with the shadow it casts. A frame in which nothing changed draws
// nothing.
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
    // Also starts gathering the pass's draws.
    void ClearRenderQueue();
    // The pass gathered, on the parts of its target that changed: the
    // level's unmoving cubes, the squares, the queued cubes face by face.
    void DrawPass();
    // The parts of the scene target drawn since the last call, for the
    // resolve into the scene texture (all of it after a pick picture took
    // the texture's place).
    std::vector<KePixelRect> TakeResolveParts();
    // Its OpenGL objects, while the context is current.
    void ReleaseLevelMesh() { m_mesh.Release(); }
    const BvLevelMesh& LevelMesh() const { return m_mesh; }
    void UpdateProjection();
    // The light's projection is the editor's perspective, taken once.
    void KeepLightProjection() { m_lightProjection = m_projection; }

    std::vector<KeDrawUniforms*> Queue() const;
    BvModelCache& Cache() { return m_cache; }
    const glm::mat4& CameraViewProjection() const { return m_cameraViewProjection; }
    const glm::vec3& LightPosition() const { return m_lightPosition; }
    // The opaque draws of frames without shadows with the shadow lookups all
    // the same: the picture that the draws without them must give.
    void KeepLookupsWithoutShadows(bool keep) { m_lookupsWithoutShadows = keep; }
    // The picture that the view's shortcuts must give: the backdrop drawn
    // whole and blended, and the shadow lookups on it, the level's front
    // faces and the squares where no shadow can fall too.
    void DrawReferencePicture(bool keep) { m_referencePicture = keep; }
    // Scene pixels drawn so far, and the scene passes that drew all of them.
    int64_t DrawnScenePixels() const { return m_drawnScenePixels; }
    int64_t WholeSceneDraws() const { return m_wholeSceneDraws; }
    // Pixels of the scene target drawn so far over which the backdrop was
    // drawn with the shadow lookups.
    int64_t BackdropLookupPixels() const { return m_backdropLookupPixels; }
    // Pixels of the scene target drawn so far over which the backdrop was drawn at all.
    int64_t BackdropPixels() const { return m_backdropPixels; }
    // Draws so far without the shadow lookups of what no shadow can reach:
    // the level's front faces (one for all of them) and squares.
    int64_t LookupFreeDraws() const { return m_lookupFreeDraws; }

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
    // A square as gathered, drawn at the pass's end.
    struct Square {
        KeTexture* texture = nullptr;
        glm::mat4 mvp{1.0f};
        glm::mat4 lightMvp{1.0f};
        glm::mat4 model{1.0f};
        float alpha = 1.0f;
        uint32_t colour = 0;
    };
    static void SetDrawUniforms(const KeShader& shader, bool shadowPass, const DrawValues& values);
    // A colour's channels, 0 to 1: red, green, blue.
    static glm::vec3 DrawColour(uint32_t colour);
    // Squares drawn in one draw: of one program and one picture, in the order gathered.
    struct SquareBatch {
        bool lookupFree = false;
        const KeTexture* texture = nullptr;
        std::vector<size_t> squares;
    };
    std::vector<SquareBatch> SquareBatches(const KePixelRect& part) const;
    void DrawSquaresOneByOne(const KePixelRect& part) const;
    bool SquareLookupFree(const Square& square, const std::optional<float>& litPlane) const;
    // Current: the opaque program for the level's batched cubes (layers) or
    // for a picture of its own.
    const KeShader& UseOpaqueProgram(bool shadowPass, bool layers) const;
    // Current: the opaque program without the lookups, for the level's
    // batched cubes (layers) or for a picture of its own.
    const KeShader& UseUnshadowedProgram(bool layers) const;
    std::optional<float> LitPlane() const;
    bool BackdropOpaque();
    // Current: the pass's program for the level's batched cubes.
    const KeShader& UseLayerProgram(bool shadowPass) const;
    // Current, with what the pass gave the block program.
    void PrepareBlockProgram(const KeShader& shader) const;
    void UsePassProgram(bool shadowPass) const;
    void DrawOpaqueLevel();
    void DrawMeshRanges(const KeShader& program, bool shadowPass, bool opaque,
                        BvLevelMesh::FacePart faces = BvLevelMesh::FacePart::All) const;
    void PlaceCamera();
    // The camera of the picture kept, while the new one would move no point
    // of the level by a visible fraction of a pixel (the race camera's glide
    // fades out that way).
    void KeepCameraWhileStill();
    void BeginPass();
    void GatherBackgroundSquare();
    // Scissored to part unless whole.
    void DrawBackgroundSquare(const KePixelRect& part, bool whole);
    void DrawBackgroundQuad(const KeShader& shader, const glm::mat4& model);
    // Where shadows can fall on the backdrop, where none can, and where the level hides it.
    void FindBackdropShadows();
    uint32_t BackgroundColour();
    void GatherCube(const glm::mat4& model, const KeDrawUniforms& item, bool castsShadow);
    void GatherSquare(const Square& square, bool castsShadow);
    BvDrawnBlock Drawn(const glm::mat4& model, const KeTexture* texture, float alpha, uint32_t colour,
                       bool castsShadow) const;

    // ---- The pass's end (BvMapView3DPass.cpp).
    void DrawShadowPass();
    void DrawScenePass();
    void DrawPickPass();
    BvPassState ShadowState() const;
    BvPassState SceneState() const;
    void DrawSceneParts(const std::vector<KePixelRect>& parts, bool whole);
    void DrawScenePart(const KePixelRect& part, bool whole);
    void DrawShadowPart(const KePixelRect& part);
    void DrawSquares(const KePixelRect& part);
    void DrawLevelMesh(bool shadowPass) const;
    void DrawQueued(const KePixelRect& part, bool shadowPass) const;
    // Depth of the farthest thing a shadow can fall on: the background square.
    float BackgroundDepth() const;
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
    glm::mat4 m_shownCameraViewProjection{0.0f};
    std::vector<std::unique_ptr<KeDrawUniforms>> m_queue;
    BvLevelMesh m_mesh;
    // Draw calls that set the face culling, which the queued cubes are drawn with.
    int64_t m_cullingSets = 0;

    // ---- What the pass gathered.
    // The face culling the draws gathered so far leave on: the queued cubes
    // (and the level's blended cubes) are drawn with it.
    bool m_culling = false;
    bool m_opaqueLevel = false;
    bool m_background = false;
    uint32_t m_backgroundColour = 0;
    bool m_backgroundTextured = false;
    std::vector<Square> m_squares;
    std::vector<BvDrawnBlock> m_drawnSquares;
    // Parallel to the queue.
    std::vector<BvDrawnBlock> m_drawnCubes;

    // ---- What the targets hold.
    BvPassChanges m_sceneKept;
    BvPassChanges m_shadowKept;
    bool m_lookupsWithoutShadows = false;
    bool m_referencePicture = false;
    // This scene pass's, disjoint: the parts of the target where a shadow can
    // fall on the backdrop, and the others, where it is lit throughout.
    BvBackdropDraws m_backdropDraws;
    int64_t m_backdropLookupPixels = 0;
    int64_t m_backdropPixels = 0;
    int64_t m_lookupFreeDraws = 0;
    // Whether the backdrop's picture of a generation is opaque throughout.
    struct BackdropOpacity {
        uint64_t generation = 0;
        bool opaque = false;
    };
    std::optional<BackdropOpacity> m_backdropOpacity;
    // This frame's shadow pass drew the whole shadow map.
    bool m_wholeShadowMap = false;
    std::vector<KePixelRect> m_resolveParts;
    // A pick picture took the scene texture's place.
    bool m_sceneTextureTaken = false;
    int64_t m_drawnScenePixels = 0;
    int64_t m_wholeSceneDraws = 0;
};
