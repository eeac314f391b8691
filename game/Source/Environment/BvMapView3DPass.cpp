// The end of a pass of the 3D view: what the pass gathered, drawn on the
// parts of its target that changed since the target was last drawn.
#include "Environment/BvClientEnvironmentManager.h"
#include "Environment/BvDrawBatches.h"
#include "Environment/BvFootprint.h"
#include "Environment/BvMapView3D.h"
#include "Environment/BvWorldMapping.h"
#include "Screen/KeDirtyRects.h"
#include "Screen/KeDrawUniforms.h"
#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeTexture.h"
#include "Screen/KeTileCut.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {
// The side in pixels of the tiles in which the backdrop is found hidden, in
// need of the shadow lookups, or lit: each run of tiles of one kind is a draw
// of the backdrop, and a tile that needs them for a corner of it pays them on
// all of it. Smaller tiles draw less of it, in more draws.
constexpr int32_t kBackdropTile = 16;
// How far behind the lit plane a square may lie by the rounding of its place
// (a few units in the last place), far less than the shadow lookups' bias.
constexpr float kPlaneSlack = 1e-5f;

// On a driver whose workarounds ask for it, the changed parts of the shadow
// map are one, their union: one clear and one run through the casters.
int32_t ShadowMapParts()
{
    return KeDriverWorkarounds::Current().oneShadowPart ? 1 : KeDirtyRects::kDefaultMaxRects;
}
} // namespace

void BvMapView3D::DrawPass()
{
    const BvClientEnvironmentManager& env = m_environment;
    if (!env.Target().openGL || !env.Scene().Exists()) {
        return;
    }
    if (env.IsEditorPickPass()) {
        DrawPickPass();
    } else if (env.IsShadowPass()) {
        DrawShadowPass();
    } else {
        DrawScenePass();
    }
}

void BvMapView3D::DrawShadowPass()
{
    KeShadowMap& map = *m_environment.Scene().ShadowMap();
    const BvPassState state = ShadowState();
    KeDirtyRects changed(map.TargetWidth(), map.TargetHeight(), ShadowMapParts());
    m_shadowKept.Find(state, {}, m_drawnCubes, false, changed);
    m_wholeShadowMap = changed.Whole();
    if (changed.Empty()) {
        return;
    }
    map.Bind();
    for (const KePixelRect& part : changed.Rects()) {
        if (!changed.Whole()) {
            KeRenderState::SetScissor(part);
        }
        KeRenderState::ClearDepth();
        DrawShadowPart(part);
    }
    KeRenderState::NoScissor();
    m_shadowKept.Keep(state, {}, m_drawnCubes);
}

// With shadows on, what the shadow map shows of a changed caster changed on
// the screen too: where the caster's shadow was and is.
void BvMapView3D::DrawScenePass()
{
    BvClientEnvironmentManager& env = m_environment;
    KeTextureRenderer& target = *env.Scene().SceneTarget();
    const BvPassState state = SceneState();
    KeDirtyRects changed(target.TargetWidth(), target.TargetHeight());
    m_sceneKept.Find(state, m_drawnSquares, m_drawnCubes, env.ShadowsOn(), changed);
    if (env.ShadowsOn() && m_wholeShadowMap) {
        changed.AddWhole();
    }
    m_wholeShadowMap = false;
    if (changed.Empty()) {
        return;
    }
    FindBackdropShadows();
    target.BindForDrawing();
    DrawSceneParts(changed.Rects(), changed.Whole());
    m_sceneKept.Keep(state, m_drawnSquares, m_drawnCubes);
    m_resolveParts.insert(m_resolveParts.end(), changed.Rects().begin(), changed.Rects().end());
    m_drawnScenePixels += changed.Area();
    m_wholeSceneDraws += changed.Whole() ? 1 : 0;
}

// Drawn whole, into the scene texture itself: the multisampled picture kept
// stays as it is, but the texture must take all of it again afterwards.
void BvMapView3D::DrawPickPass()
{
    KeTextureRenderer& target = *m_environment.Scene().SceneTarget();
    const KePixelRect whole = KePixelRect::Whole(target.TargetWidth(), target.TargetHeight());
    target.BindForDrawing();
    DrawSceneParts({whole}, true);
    m_sceneTextureTaken = true;
    m_resolveParts.assign(1, whole);
}

void BvMapView3D::DrawSceneParts(const std::vector<KePixelRect>& parts, bool whole)
{
    for (const KePixelRect& part : parts) {
        if (!whole) {
            KeRenderState::SetScissor(part);
        }
        KeRenderState::ClearColourAndDepth();
        DrawScenePart(part, whole);
    }
    KeRenderState::NoScissor();
}

std::vector<KePixelRect> BvMapView3D::TakeResolveParts()
{
    std::vector<KePixelRect> parts;
    parts.swap(m_resolveParts);
    const BvSceneResources& scene = m_environment.Scene();
    // In the frame of the pick picture the texture holds that picture.
    KeTextureRenderer* target = scene.Exists() ? m_environment.Scene().SceneTarget() : nullptr;
    if (m_sceneTextureTaken && target != nullptr && target->Multisampling()) {
        m_sceneTextureTaken = false;
        parts.assign(1, KePixelRect::Whole(target->TargetWidth(), target->TargetHeight()));
    }
    return parts;
}

// The tiles of the scene target where the level's opaque cubes hide the
// backdrop, where the shadow of a caster that the shadow pass drew (the
// level's cubes, the queued cubes that cast a shadow) can fall on it, and the
// others, as rectangles. A hidden tile is left out: a software rasteriser
// shades a fragment that the depth test then drops.
void BvMapView3D::FindBackdropShadows()
{
    m_backdropDraws = {};
    const BvClientEnvironmentManager& env = m_environment;
    if (!env.ShadowsOn() || !m_background) {
        return;
    }
    const KeTileCut cut{env.Target().Width(), env.Target().Height(), kBackdropTile};
    std::vector<BvBackdropTile> tiles(cut.Count(), BvBackdropTile::Lit);
    const auto markShadowOf = [&](const glm::mat4& model) {
        const KePixelRect pixels = PlaneShadowPixels(m_cameraViewProjection, model, kShadowMargin, m_lightPosition,
                                                     BackgroundDepth(), cut.width, cut.height);
        if (pixels.Empty()) {
            return;
        }
        for (int32_t row = pixels.y0 / cut.side; row <= (pixels.y1 - 1) / cut.side; ++row) {
            for (int32_t column = pixels.x0 / cut.side; column <= (pixels.x1 - 1) / cut.side; ++column) {
                tiles[cut.Index(column, row)] = BvBackdropTile::Shadowed;
            }
        }
    };
    if (m_mesh.Ranges() > 0) {
        for (const glm::mat4& model : m_mesh.CubeModels()) {
            markShadowOf(model);
        }
    }
    for (const BvDrawnBlock& cube : m_drawnCubes) {
        if (cube.castsShadow) {
            markShadowOf(cube.model);
        }
    }
    if (m_opaqueLevel) {
        const std::vector<bool> hidden = m_mesh.FrontFacesCover(glm::inverse(m_cameraViewProjection), cut);
        for (size_t index = 0; index < tiles.size(); ++index) {
            if (hidden[index]) {
                tiles[index] = BvBackdropTile::Hidden;
            }
        }
    }
    m_backdropDraws = BackdropDraws(std::move(tiles), cut);
}

BvPassState BvMapView3D::ShadowState() const
{
    const BvClientEnvironmentManager& env = m_environment;
    BvSceneResources& scene = m_environment.Scene();
    BvPassState state;
    state.target = scene.ShadowMap();
    state.targetsMade = scene.TargetsGeneration();
    state.lightViewProjection = m_lightViewProjection;
    state.meshBuilds = m_mesh.Builds();
    state.meshDrawn = m_mesh.Ranges() > 0;
    state.gridSize = env.GridSize();
    state.blockSize = env.BlockSize();
    state.queueCulling = m_culling;
    return state;
}

BvPassState BvMapView3D::SceneState() const
{
    const BvClientEnvironmentManager& env = m_environment;
    BvPassState state = ShadowState();
    state.target = m_environment.Scene().SceneTarget();
    state.viewProjection = m_cameraViewProjection;
    state.cameraTarget = m_cameraTarget;
    state.lightPosition = m_lightPosition;
    state.background = m_background;
    state.backgroundColour = m_backgroundColour;
    state.backgroundTextured = m_backgroundTextured;
    state.backgroundTexture = env.Background2DTexture();
    state.backgroundGeneration = env.Background2DTexture()->Generation();
    state.greyScale = env.GreyScale();
    state.shadowsOn = env.ShadowsOn();
    return state;
}

// In the order the pass gathered them, each with the state it was gathered with.
void BvMapView3D::DrawScenePart(const KePixelRect& part, bool whole)
{
    UsePassProgram(false);
    KeRenderState::CullFaces(KeCullFace::Back);
    if (m_opaqueLevel) {
        DrawOpaqueLevel();
    }
    if (m_background) {
        DrawBackgroundSquare(part, whole);
    }
    DrawSquares(part);
    KeRenderState::SetCulling(m_culling);
    DrawLevelMesh(false);
    DrawQueued(part, false);
}

void BvMapView3D::DrawShadowPart(const KePixelRect& part)
{
    UsePassProgram(true);
    KeRenderState::SetCulling(m_culling);
    DrawLevelMesh(true);
    DrawQueued(part, true);
}

// A square on the lit plane or in front of it (a decoration, a flame, a
// pickup turned square to the camera) goes without the shadow lookups.
bool BvMapView3D::SquareLookupFree(const Square& square, const std::optional<float>& litPlane) const
{
    return litPlane && SquareFarthestZ(square.model) >= *litPlane - kPlaneSlack;
}

// A draw costs a software driver as much as many squares' pixels: the
// squares of one program and one picture go in one draw where that changes
// no pixel.
std::vector<BvMapView3D::SquareBatch> BvMapView3D::SquareBatches(const KePixelRect& part) const
{
    const std::optional<float> lit = LitPlane();
    const BvClientEnvironmentManager& env = m_environment;
    std::vector<size_t> drawn;
    std::vector<BvBatchItem> items;
    for (size_t i = 0; i < m_squares.size(); ++i) {
        if (m_drawnSquares[i].pixels.Intersects(part)) {
            const Square& square = m_squares[i];
            drawn.push_back(i);
            items.push_back({square.texture, SquareLookupFree(square, lit),
                             SquareBounds(square.mvp, env.Target().Width(), env.Target().Height())});
        }
    }
    std::vector<SquareBatch> batches;
    for (const std::vector<size_t>& batch : BatchInOrder(items)) {
        SquareBatch& squares = batches.emplace_back();
        squares.lookupFree = items[batch.front()].lookupFree;
        squares.texture = m_squares[drawn[batch.front()]].texture;
        for (const size_t item : batch) {
            squares.squares.push_back(drawn[item]);
        }
    }
    return batches;
}

void BvMapView3D::DrawSquares(const KePixelRect& part)
{
    if (m_referencePicture) {
        DrawSquaresOneByOne(part);
        return;
    }
    const BvSceneResources& scene = m_environment.Scene();
    KeRenderState::SetCulling(false);
    std::vector<KeQuadInstance> instances;
    for (const SquareBatch& batch : SquareBatches(part)) {
        const KeShader& shader = batch.lookupFree ? *scene.ShadowlessSquaresShader() : *scene.SquaresShader();
        PrepareBlockProgram(shader);
        shader.SetUniform1i("useTexture", batch.texture != nullptr ? 1 : 0);
        shader.SetUniform1i("textureID", 0);
        shader.SetUniform3f("worldPos", m_cameraTarget.x, m_cameraTarget.y, m_cameraTarget.z);
        instances.clear();
        for (const size_t i : batch.squares) {
            const Square& square = m_squares[i];
            instances.push_back(
                {square.mvp, square.lightMvp, square.model, glm::vec4(DrawColour(square.colour), square.alpha)});
        }
        KePrimitives::DrawQuads(batch.texture, instances);
        m_lookupFreeDraws += batch.lookupFree ? 1 : 0;
    }
    UsePassProgram(false);
}

// The reference picture's squares, each a draw with the lookups: the
// picture the batches must give.
void BvMapView3D::DrawSquaresOneByOne(const KePixelRect& part) const
{
    const KeShader& shader = *m_environment.Scene().BlockShader();
    for (size_t i = 0; i < m_squares.size(); ++i) {
        if (!m_drawnSquares[i].pixels.Intersects(part)) {
            continue;
        }
        const Square& square = m_squares[i];
        KeRenderState::SetCulling(false);
        SetDrawUniforms(shader, false,
                        {square.mvp, square.lightMvp, m_cameraTarget, &square.model, square.alpha, square.colour,
                         square.texture != nullptr});
        KePrimitives::DrawQuad(square.texture);
    }
}

// Face 0 of every cube first, then face 1, and so on.
void BvMapView3D::DrawQueued(const KePixelRect& part, bool shadowPass) const
{
    const BvSceneResources& scene = m_environment.Scene();
    const KeShader* program = shadowPass ? scene.ShadowProgram() : scene.BlockShader();
    for (int32_t face = 0; face < 6; ++face) {
        for (size_t i = 0; i < m_queue.size(); ++i) {
            if (!m_drawnCubes[i].pixels.Intersects(part)) {
                continue;
            }
            m_queue[i]->Apply(program, shadowPass);
            KePrimitives::DrawCubeFace(face, m_queue[i]->Texture());
        }
    }
}
