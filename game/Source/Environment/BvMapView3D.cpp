#include "Environment/BvMapView3D.h"

#include "Core/BvCharacterTables.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvClientEnvironmentManager.h"
#include "Environment/BvFireAnimation.h"
#include "Environment/BvFootprint.h"
#include "Environment/BvMapSprites.h"
#include "Environment/BvWorldMapping.h"
#include "Screen/KeColours.h"
#include "Screen/KeDrawUniforms.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kEditorDistance = 2.1f;
constexpr float kCameraTargetZ = 5.0f;
constexpr float kRaceLift = -0.4f;
constexpr float kBackgroundScale = 14.5f;
// A camera that moves no corner of the level's box by this much of a pixel
// draws the same picture as the one it replaces, to the rasteriser's rounding.
constexpr float kStillCameraPixels = 1.0f / 16.0f;
constexpr float kLevelBoxHalfSide = 7.5f;
constexpr float kLevelBoxNear = -7.0f;
constexpr float kLevelBoxFar = -10.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The background's tint while the disco runs, by the plain block under the player.
constexpr uint32_t kDiscoColours[6] = {kWhite, 0xE99209, 0x1678D6, 0x1ADE0C, 0xE6D514, 0xE1120C};

KeTexture* FirstOf(const BvTextureTable& table, int32_t blockSize)
{
    const auto found = table.find(blockSize);
    return found == table.end() || found->second.empty() ? nullptr : found->second.front();
}

float Channel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

// Cell (x, y) names itself in the pick picture.
uint32_t PickColour(int32_t x, int32_t y)
{
    return 0xFF000000u | static_cast<uint32_t>(10 * x) << 16 | static_cast<uint32_t>(10 * y) << 8;
}
} // namespace

BvMapView3D::BvMapView3D(BvClientEnvironmentManager& environment)
    : m_environment(environment), m_shadowBias(ShadowBias()), m_mesh(environment)
{
}

BvMapView3D::~BvMapView3D() = default;

void BvMapView3D::RenderMap()
{
    BvClientEnvironmentManager& env = m_environment;
    if (!env.Target().openGL) {
        return;
    }
    // The 2D layer lies over the scene: keyed, it lets the scene through.
    env.Target().backBuffer->Fill(KeSurface::KeyColor);
    PlaceCamera();
    BeginPass();
    // The border ring is part of the level's mesh, drawn with the queue.
    if (!env.IsEditorPickPass()) {
        m_mesh.Update();
        // First in the scene pass (DrawOpaqueLevel says why).
        if (!env.IsShadowPass() && m_mesh.HasRanges(true)) {
            m_opaqueLevel = true;
            m_culling = true;
        }
    }
    if (!env.IsShadowPass()) {
        env.Scene().BlockShader()->SetUniform1i("useShadowMap", env.ShadowsOn() ? 1 : 0);
        GatherBackgroundSquare();
    }
    DrawCells();
    // The backdrop without the blocks the 2D view may have painted on it.
    if (env.MapChanged()) {
        env.FillBackground2D();
        env.Background2DTexture()->Reload();
        env.SetMapChanged(false);
    }
}

void BvMapView3D::PlaceCamera()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t n = env.GridSize();
    const BvRaceView race = env.Race();
    if (race.hasPlayer) {
        const auto b = static_cast<float>(env.BlockSize());
        const glm::vec3 cell = TileToWorld(n, HalfCellSide(n), false, race.playerX / b, race.playerY / b);
        m_cameraTarget = {cell.x, cell.y, kCameraTargetZ};
    }
    const bool editor = env.InEditor();
    const float distance = editor ? kEditorDistance : env.CameraZoom() + 5.0f;
    const glm::vec3& target = m_cameraTarget;
    if (!editor) {
        const float aspect = static_cast<float>(env.Target().Width()) / static_cast<float>(env.Target().Height());
        m_projection = FollowProjection(target, distance, aspect, race.flipVision);
    }
    m_lightPosition = ::LightPosition(env.LightAngle(), n);
    m_lightView = glm::lookAt(m_lightPosition, glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    m_lightViewProjection = m_lightProjection * m_lightView;
    m_cameraEye =
        editor ? glm::vec3(0.0f, 0.0f, kEditorDistance) : glm::vec3(1.25f * target.x, 1.25f * target.y, distance);
    const glm::vec3 up(0.0f, race.clockRunning && race.flipVision ? -1.0f : 1.0f, 0.0f);
    const glm::vec3 centre = editor ? glm::vec3(0.0f) : glm::vec3(target.x, target.y, -target.z);
    m_cameraView = glm::lookAt(m_cameraEye, centre, up);
    if (!editor) {
        m_cameraView = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, kRaceLift, 0.0f)) * m_cameraView;
    }
    m_cameraViewProjection = m_projection * m_cameraView;
    KeepCameraWhileStill();
    m_spinMatrix = glm::rotate(glm::mat4(1.0f), env.SpinAngle(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void BvMapView3D::KeepCameraWhileStill()
{
    const BvRenderTarget& target = m_environment.Target();
    const auto width = static_cast<float>(target.Width());
    const auto height = static_cast<float>(target.Height());
    float moved = 0.0f;
    for (int32_t i = 0; i < 8 && moved < kStillCameraPixels; ++i) {
        const glm::vec4 corner((i & 1) != 0 ? kLevelBoxHalfSide : -kLevelBoxHalfSide,
                               (i & 2) != 0 ? kLevelBoxHalfSide : -kLevelBoxHalfSide,
                               (i & 4) != 0 ? kLevelBoxNear : kLevelBoxFar, 1.0f);
        const glm::vec4 before = m_shownCameraViewProjection * corner;
        const glm::vec4 after = m_cameraViewProjection * corner;
        if (before.w <= 0.0f || after.w <= 0.0f) {
            moved = kStillCameraPixels;
            break;
        }
        const glm::vec2 shift = (glm::vec2(after) / after.w - glm::vec2(before) / before.w) * 0.5f;
        moved = std::max({moved, std::abs(shift.x) * width, std::abs(shift.y) * height});
    }
    if (moved < kStillCameraPixels) {
        m_cameraViewProjection = m_shownCameraViewProjection;
    } else {
        m_shownCameraViewProjection = m_cameraViewProjection;
    }
}

// The targets are bound when the pass is drawn; here only what the whole
// pass draws with.
void BvMapView3D::BeginPass()
{
    BvClientEnvironmentManager& env = m_environment;
    BvSceneResources& scene = env.Scene();
    if (env.IsShadowPass()) {
        return;
    }
    // The pick picture is read back pixel by pixel: no blending of neighbours.
    scene.SceneTarget()->SetMultisampling(!env.IsEditorPickPass());
    const KeShader& shader = *scene.BlockShader();
    shader.SetUniform3f("worldPos", m_cameraTarget.x, m_cameraTarget.y, m_cameraTarget.z);
    shader.SetUniform3f("lightPos", m_lightPosition.x, m_lightPosition.y, m_lightPosition.z);
    // Without shadows the shadow map's unit holds the blank picture for the whole pass.
    if (!env.ShadowsOn()) {
        KeRenderState::SelectTextureUnit(1);
        env.BlankTexture()->Bind(0);
        KeRenderState::SelectTextureUnit(0);
    }
}

void BvMapView3D::GatherBackgroundSquare()
{
    m_background = true;
    m_backgroundColour = BackgroundColour();
    m_backgroundTextured = !m_environment.IsEditorPickPass();
    m_culling = true;
}

// With shadows on, the lookups run only where a caster's shadow can fall on
// the backdrop; elsewhere every lookup would find it lit, and the program
// without them gives the same pixels. Each part of the target is drawn by one
// of the two, scissored to it, but where the level's opaque cubes hide it.
void BvMapView3D::DrawBackgroundSquare(const KePixelRect& part, bool whole)
{
    BvClientEnvironmentManager& env = m_environment;
    KeRenderState::SetCulling(true);
    KeRenderState::CullFaces(KeCullFace::Front);
    const float depth = BackgroundDepth();
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, depth)), glm::vec3(kBackgroundScale));
    const KeShader& shader = UseOpaqueProgram(false, false);
    const bool opaque = BackdropOpaque();
    KeRenderState::SetBlending(!opaque);
    if (!env.ShadowsOn() || m_referencePicture) {
        DrawBackgroundQuad(shader, model);
        m_backdropLookupPixels += env.ShadowsOn() ? part.Area() : 0;
        m_backdropPixels += part.Area();
    } else {
        const auto drawIn = [&](const std::vector<KePixelRect>& rects, const KeShader& program) {
            for (const KePixelRect& rect : rects) {
                const KePixelRect drawn = rect.Intersection(part);
                if (!drawn.Empty()) {
                    KeRenderState::SetScissor(drawn);
                    DrawBackgroundQuad(program, model);
                    m_backdropPixels += drawn.Area();
                }
            }
        };
        drawIn(m_backdropDraws.shadowed, shader);
        for (const KePixelRect& rect : m_backdropDraws.shadowed) {
            m_backdropLookupPixels += rect.Intersection(part).Area();
        }
        drawIn(m_backdropDraws.lit, UseUnshadowedProgram(false));
        if (whole) {
            KeRenderState::NoScissor();
        } else {
            KeRenderState::SetScissor(part);
        }
    }
    KeRenderState::SetBlending(true);
    UsePassProgram(false);
    KeRenderState::CullFaces(KeCullFace::Back);
}

// The backdrop lands on the cleared target only (the opaque level before it
// hides what it would cover): opaque throughout, blended in, it gives the
// pixels it gives unblended, without reading the target's samples first.
bool BvMapView3D::BackdropOpaque()
{
    const BvClientEnvironmentManager& env = m_environment;
    const KeTexture& texture = *env.Background2DTexture();
    if (!m_backdropOpacity || m_backdropOpacity->generation != texture.Generation()) {
        m_backdropOpacity = BackdropOpacity{texture.Generation(), env.Background2D()->OpaqueAsTexture()};
    }
    return !m_referencePicture && (m_backdropOpacity->opaque || !m_backgroundTextured);
}

// Nothing lies behind the background: a transparent texel of it, blended
// in, leaves what a discard leaves, so it is drawn without one.
void BvMapView3D::DrawBackgroundQuad(const KeShader& shader, const glm::mat4& model)
{
    BvClientEnvironmentManager& env = m_environment;
    SetDrawUniforms(shader, false,
                    {m_cameraViewProjection * model, m_shadowBias * m_lightViewProjection * model, m_cameraTarget,
                     &model, 1.0f, m_backgroundColour, m_backgroundTextured});
    KePrimitives::DrawQuad(env.Background2DTexture());
}

float BvMapView3D::BackgroundDepth() const
{
    return -8.53f - (m_environment.GridSize() == 20 ? 0.5f : 1.0f);
}

uint32_t BvMapView3D::BackgroundColour()
{
    BvClientEnvironmentManager& env = m_environment;
    // The editor reads white as "no cell here", whatever a race left tinted.
    if (env.IsEditorPickPass() || !env.DiscoActive()) {
        return kOpaqueWhite;
    }
    const BvRaceView race = env.Race();
    const BvTileCode code = race.hasPlayer ? race.tileUnderFeet : 0;
    if (code >= 1 && code < static_cast<BvTileCode>(env.Sprites().PlainBlocks().size())) {
        env.SetDiscoColour(kDiscoColours[code]);
    }
    return env.DiscoColour();
}

void BvMapView3D::DrawCells()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t n = env.GridSize();
    if (env.IsEditorPickPass()) {
        for (int32_t x = 0; x < n; ++x) {
            for (int32_t y = 0; y < n; ++y) {
                DrawPickCell(x, y);
            }
        }
        return;
    }
    DrawCellsOneByOne();
}

// The cells the mesh does not hold. The queued cubes are drawn with the face
// culling that the last cell drawn asked for, so a mesh cube last in the
// cells' order still turns it on.
void BvMapView3D::DrawCellsOneByOne()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t n = env.GridSize();
    bool meshCubeLast = false;
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const BvTileCode code = env.GetCell(x, y);
            if (code <= 0) {
                continue;
            }
            if (m_mesh.Holds(code)) {
                meshCubeLast = true;
                continue;
            }
            const int64_t before = m_cullingSets;
            DrawCell(x, y, code);
            meshCubeLast = meshCubeLast && m_cullingSets == before;
        }
    }
    if (meshCubeLast) {
        m_culling = true;
    }
}

void BvMapView3D::DrawPickCell(int32_t x, int32_t y)
{
    DrawBlock({.cache = true, .colour = PickColour(x, y), .x = static_cast<float>(x), .y = static_cast<float>(y)});
}

void BvMapView3D::DrawCell(int32_t x, int32_t y, BvTileCode code)
{
    const BvClientEnvironmentManager& env = m_environment;
    const BvMapSprites& sprites = env.Sprites();
    const int32_t b = env.BlockSize();
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto cube = [&](KeTexture* texture, bool half) {
        if (texture != nullptr) {
            DrawBlock({.texture = texture, .halfSize = half, .castsShadow = true, .cache = true, .x = fx, .y = fy});
        }
    };
    const auto square = [&](KeTexture* texture, bool spin, bool decal) {
        DrawBlock({.texture = texture, .flat = true, .spin = spin, .cache = !decal, .decal = decal, .x = fx, .y = fy});
    };
    switch (code) {
    // In a race the gameplay draws the player and the live enemies itself.
    case BvTile::Start: cube(env.InRace() ? nullptr : FirstOf(PlayerTextureTable, b), false); return;
    case BvTile::Enemy: cube(env.InRace() ? nullptr : FirstOf(EnemyTextureTable, b), false); return;
    case BvTile::Finish: cube(sprites.Finish()->Texture(), true); return;
    case BvTile::Fire:
        square(sprites.FireFrame((env.GridSize() * x + y) % BvFireAnimation::FrameCount)->TextureForSize(b), false,
               false);
        return;
    case BvTile::JumpImpulse: square(sprites.JumpImpulse()->TextureForSize(b), true, false); return;
    case BvTile::SpeedUp: square(sprites.SpeedUp()->TextureForSize(b), true, false); return;
    case BvTile::FlipVision: square(sprites.FlipVision()->TextureForSize(b), true, false); return;
    case BvTile::RedGateKey: square(sprites.RedGateKey()->TextureForSize(b), true, false); return;
    case BvTile::RedGate: cube(sprites.RedGate()->TextureForSize(b), false); return;
    case BvTile::DiscoConfusion: square(sprites.Disco()->TextureForSize(b), true, false); return;
    default: break;
    }
    if (code < static_cast<BvTileCode>(sprites.Blocks().size())) {
        cube(sprites.Blocks()[static_cast<size_t>(code)]->TextureForSize(b), false);
        return;
    }
    const BvTileCode decoration = code - BvTile::FirstDecoration;
    if (decoration >= 0 && decoration < static_cast<BvTileCode>(sprites.Decorations().size())) {
        square(sprites.Decorations()[static_cast<size_t>(decoration)]->TextureForSize(b), false, true);
    }
}

void BvMapView3D::DrawBlock(const BvBlockDraw& block)
{
    BvClientEnvironmentManager& env = m_environment;
    const bool shadowPass = env.IsShadowPass();
    const bool flat = block.flat;
    const bool spin = block.spin;
    KeTexture* const texture = block.texture;
    // Squares never cast shadows.
    if (!env.Target().openGL || (shadowPass && (flat || !block.castsShadow))) {
        return;
    }
    const int32_t n = block.gridSize > 0 ? block.gridSize : env.GridSize();
    const bool shadowsOn = env.ShadowsOn();
    const glm::mat4 model = ModelOf(block, n);
    glm::mat4 mvp = m_cameraViewProjection * model;
    glm::mat4 lightMvp = m_lightViewProjection * model;
    if (shadowPass && shadowsOn) {
        mvp = lightMvp;
    }
    lightMvp = m_shadowBias * lightMvp;
    const BvMapSprites& sprites = env.Sprites();
    const bool editorMark = texture != nullptr && (texture == sprites.EditorCursor()->Texture() ||
                                                   texture == sprites.EditorFlash()->Texture());
    m_culling = !spin && !flat && !editorMark;
    ++m_cullingSets;
    if (flat) {
        GatherSquare({texture, mvp, lightMvp, model, block.alpha, block.colour}, false);
        return;
    }
    m_queue.push_back(std::make_unique<KeDrawUniforms>(
        KeDrawUniforms::FromValues(mvp, lightMvp, model, texture, block.alpha, block.colour)));
    GatherCube(model, *m_queue.back(), block.castsShadow);
}

void BvMapView3D::GatherCube(const glm::mat4& model, const KeDrawUniforms& item, bool castsShadow)
{
    m_drawnCubes.push_back(Drawn(model, item.Texture(), item.Alpha(), item.Colour(), castsShadow));
}

void BvMapView3D::GatherSquare(const Square& square, bool castsShadow)
{
    m_squares.push_back(square);
    m_drawnSquares.push_back(Drawn(square.model, square.texture, square.alpha, square.colour, castsShadow));
}

// Where it lies: on the shadow map during the shadow pass, else on the
// screen, with its shadow while shadows are on.
BvDrawnBlock BvMapView3D::Drawn(const glm::mat4& model, const KeTexture* texture, float alpha, uint32_t colour,
                                bool castsShadow) const
{
    const BvClientEnvironmentManager& env = m_environment;
    BvDrawnBlock drawn{.model = model,
                       .texture = texture,
                       .textureGeneration = texture != nullptr ? texture->Generation() : 0,
                       .alpha = alpha,
                       .colour = colour,
                       .castsShadow = castsShadow,
                       .pixels = {},
                       .shadowed = {}};
    if (env.IsShadowPass()) {
        const BvSceneResources& scene = env.Scene();
        drawn.pixels =
            BoxPixels(m_lightViewProjection, model, 0.0f, scene.ShadowMapTargetWidth(), scene.ShadowMapTargetHeight());
        return drawn;
    }
    const int32_t width = env.Target().Width();
    const int32_t height = env.Target().Height();
    drawn.pixels = BoxPixels(m_cameraViewProjection, model, 0.0f, width, height);
    drawn.shadowed = castsShadow && env.ShadowsOn() ? ShadowedPixels(m_cameraViewProjection, model, kShadowMargin,
                                                                     m_lightPosition, BackgroundDepth(), width, height)
                                                    : drawn.pixels;
    return drawn;
}

glm::mat4 BvMapView3D::ModelOf(const BvBlockDraw& block, int32_t n)
{
    KeTexture* const texture = block.texture;
    const bool flat = block.flat;
    const bool spin = block.spin;
    const bool decal = block.decal;
    const float x = block.x;
    const float y = block.y;
    const BvClientEnvironmentManager& env = m_environment;
    const BvMapSprites& sprites = env.Sprites();
    int32_t entryX = BvModelCache::EntryOf(x);
    int32_t entryY = BvModelCache::EntryOf(y);
    // On a 20-cell grid the border's far ring is entry 21, beyond the cells.
    if (env.GridSize() == 20 && texture != nullptr && texture == sprites.Border()->Texture()) {
        entryX = entryX == 11 ? 21 : entryX;
        entryY = entryY == 11 ? 21 : entryY;
    }
    const bool editorMark = texture != nullptr && (texture == sprites.EditorCursor()->Texture() ||
                                                   texture == sprites.EditorFlash()->Texture());
    const bool cacheable = block.cache && !env.IsEditorPickPass() && !spin && !editorMark;
    if (cacheable) {
        if (const glm::mat4* cached = m_cache.Find(entryX, entryY)) {
            return *cached;
        }
    }
    const float s = HalfCellSide(n);
    const glm::vec3 centre = TileToWorld(n, s, flat, x, y);
    float z = centre.z;
    float k = (block.halfSize ? 0.5f : 1.0f) * s;
    if (editorMark || decal) {
        z += 0.015f * s;
    }
    if (decal) {
        k += 0.005f * s;
    } else if (editorMark) {
        k += 0.01f * s;
    }
    const glm::mat4 rotation = spin && flat && !env.InEditor() ? m_spinMatrix : glm::mat4(1.0f);
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(centre.x, centre.y, z)) * rotation *
                            glm::scale(glm::mat4(1.0f), glm::vec3(k));
    if (cacheable) {
        m_cache.Store(entryX, entryY, model);
    }
    return model;
}

void BvMapView3D::SetBlockUniforms(const glm::mat4& mvp, const glm::mat4& lightMvp, const glm::vec3& worldPosition,
                                   const glm::mat4* model, float alpha, uint32_t colour, bool useTexture) const
{
    const BvClientEnvironmentManager& env = m_environment;
    const bool shadowPass = env.IsShadowPass();
    const KeShader& shader = shadowPass ? *env.Scene().ShadowProgram() : *env.Scene().BlockShader();
    SetDrawUniforms(shader, shadowPass, {mvp, lightMvp, worldPosition, model, alpha, colour, useTexture});
}

glm::vec3 BvMapView3D::DrawColour(uint32_t colour)
{
    return {Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)};
}

void BvMapView3D::SetDrawUniforms(const KeShader& shader, bool shadowPass, const DrawValues& values)
{
    shader.SetUniformMatrix4("MVP", glm::value_ptr(values.mvp));
    if (shadowPass) {
        shader.SetUniform1i("textureID", 0);
        return;
    }
    shader.SetUniformMatrix4("lightMVP", glm::value_ptr(values.lightMvp));
    shader.SetUniform1i("useTexture", values.useTexture ? 1 : 0);
    shader.SetUniform1i("textureID", 0);
    shader.SetUniform1f("alpha", values.alpha);
    const glm::vec3 colour = DrawColour(values.colour);
    shader.SetUniform3f("drawColor", colour.r, colour.g, colour.b);
    shader.SetUniform3f("worldPos", values.worldPosition.x, values.worldPosition.y, values.worldPosition.z);
    if (values.model != nullptr) {
        shader.SetUniformMatrix4("ModelMatrix", glm::value_ptr(*values.model));
    }
}

// The opaque programs are current only for the draws they serve; the pass's
// own program is current again afterwards.
const KeShader& BvMapView3D::UseOpaqueProgram(bool shadowPass, bool layers) const
{
    const BvClientEnvironmentManager& env = m_environment;
    const BvSceneResources& scene = env.Scene();
    if (shadowPass) {
        scene.OpaqueShadowProgram()->Use();
        return *scene.OpaqueShadowProgram();
    }
    if (!env.ShadowsOn() && !m_lookupsWithoutShadows) {
        return UseUnshadowedProgram(layers);
    }
    const KeShader& shader = layers ? *scene.OpaqueLayerBlockShader() : *scene.OpaqueBlockShader();
    PrepareBlockProgram(shader);
    return shader;
}

const KeShader& BvMapView3D::UseUnshadowedProgram(bool layers) const
{
    const BvSceneResources& scene = m_environment.Scene();
    const KeShader& shader = layers ? *scene.UnshadowedLayerBlockShader() : *scene.UnshadowedBlockShader();
    PrepareBlockProgram(shader);
    return shader;
}

const KeShader& BvMapView3D::UseLayerProgram(bool shadowPass) const
{
    const BvSceneResources& scene = m_environment.Scene();
    if (shadowPass) {
        scene.LayerShadowProgram()->Use();
        return *scene.LayerShadowProgram();
    }
    PrepareBlockProgram(*scene.LayerBlockShader());
    return *scene.LayerBlockShader();
}

void BvMapView3D::PrepareBlockProgram(const KeShader& shader) const
{
    const BvClientEnvironmentManager& env = m_environment;
    const BvSceneResources& scene = env.Scene();
    shader.Use();
    // What the pass gave the block program.
    shader.SetUniform1i("greyScale", env.GreyScale() ? 1 : 0);
    shader.SetUniform1i("shadowTextureID", 1);
    shader.SetUniform2f("shadowMapSize", static_cast<float>(scene.ShadowMapWidth()),
                        static_cast<float>(scene.ShadowMapHeight()));
    shader.SetUniform1i("useShadowMap", env.ShadowsOn() ? 1 : 0);
    shader.SetUniform3f("lightPos", m_lightPosition.x, m_lightPosition.y, m_lightPosition.z);
}

void BvMapView3D::UsePassProgram(bool shadowPass) const
{
    const BvSceneResources& scene = m_environment.Scene();
    (shadowPass ? scene.ShadowProgram() : scene.BlockShader())->Use();
}

void BvMapView3D::SetBlockShaderUniforms()
{
    BvClientEnvironmentManager& env = m_environment;
    const BvRaceView race = env.Race();
    env.SetGreyScale(race.hasGameplay && race.hasPlayer && !race.playerAlive);
    const BvSceneResources& scene = env.Scene();
    const KeShader& shader = *scene.BlockShader();
    shader.SetUniform1i("greyScale", env.GreyScale() ? 1 : 0);
    shader.SetUniform1i("shadowTextureID", 1);
    shader.SetUniform2f("shadowMapSize", static_cast<float>(scene.ShadowMapWidth()),
                        static_cast<float>(scene.ShadowMapHeight()));
    shader.SetUniform1i("useTexture", 1);
}

// First in the scene pass, so that whatever lies behind the opaque cubes is
// dropped by the depth test, unshaded where the driver tests depth first. A
// closed opaque solid shows the same picture with or without its back faces:
// they are culled. Its fragments are opaque: blending them would give the
// same pixels, at the cost of reading every sample of the target first.
void BvMapView3D::DrawOpaqueLevel()
{
    if (!m_mesh.HasRanges(true)) {
        return;
    }
    KeRenderState::SetCulling(true);
    KeRenderState::SetBlending(false);
    if (LitPlane()) {
        DrawMeshRanges(UseUnshadowedProgram(true), false, true, BvLevelMesh::FacePart::Front);
        DrawMeshRanges(UseOpaqueProgram(false, true), false, true, BvLevelMesh::FacePart::Others);
        ++m_lookupFreeDraws;
    } else {
        DrawMeshRanges(UseOpaqueProgram(false, true), false, true);
    }
    KeRenderState::SetBlending(true);
    UsePassProgram(false);
}

// The plane of the front faces of the level's cubes, when it faces the light
// and no caster of a shadow reaches in front of it: nothing stands between
// the light and what lies on it or in front of it, and every lookup there
// would find it lit.
std::optional<float> BvMapView3D::LitPlane() const
{
    const std::optional<float> plane = m_mesh.FrontPlane();
    if (!m_environment.ShadowsOn() || m_referencePicture || !plane || m_lightPosition.z <= *plane) {
        return std::nullopt;
    }
    const bool reached = std::any_of(m_drawnCubes.begin(), m_drawnCubes.end(), [&plane](const BvDrawnBlock& cube) {
        return cube.castsShadow && NearestZ(cube.model) > *plane;
    });
    return reached ? std::nullopt : plane;
}

// In the shadow pass every range, the opaque ones without reading their
// pictures; in the scene pass the ranges that are not opaque throughout.
void BvMapView3D::DrawLevelMesh(bool shadowPass) const
{
    const BvClientEnvironmentManager& env = m_environment;
    if (env.IsEditorPickPass() || m_mesh.Ranges() == 0) {
        return;
    }
    if (shadowPass && m_mesh.HasRanges(true)) {
        DrawMeshRanges(UseOpaqueProgram(true, true), true, true);
        UsePassProgram(true);
    }
    if (m_mesh.HasRanges(false)) {
        DrawMeshRanges(UseLayerProgram(shadowPass), shadowPass, false);
        UsePassProgram(shadowPass);
    }
}

// The mesh's faces are placed in the world already.
void BvMapView3D::DrawMeshRanges(const KeShader& program, bool shadowPass, bool opaque,
                                 BvLevelMesh::FacePart faces) const
{
    const glm::mat4 identity(1.0f);
    const glm::mat4& mvp = shadowPass ? m_lightViewProjection : m_cameraViewProjection;
    SetDrawUniforms(program, shadowPass,
                    {mvp, m_shadowBias * m_lightViewProjection, m_cameraTarget, &identity, 1.0f, kOpaqueWhite, true});
    m_mesh.DrawRanges(opaque, faces);
}

void BvMapView3D::ClearRenderQueue()
{
    m_queue.clear();
    m_squares.clear();
    m_drawnSquares.clear();
    m_drawnCubes.clear();
    m_opaqueLevel = false;
    m_background = false;
    // What the draws before this pass left on.
    m_culling = m_environment.Target().openGL && KeRenderState::CullingOn();
}

void BvMapView3D::UpdateProjection()
{
    const BvRenderTarget& target = m_environment.Target();
    m_projection = EditorProjection(static_cast<float>(target.Width()) / static_cast<float>(target.Height()));
}

std::vector<KeDrawUniforms*> BvMapView3D::Queue() const
{
    std::vector<KeDrawUniforms*> items;
    items.reserve(m_queue.size());
    for (const auto& item : m_queue) {
        items.push_back(item.get());
    }
    return items;
}
