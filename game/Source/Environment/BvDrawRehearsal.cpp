#include "Environment/BvDrawRehearsal.h"

#include "Environment/BvBlockSprite.h"
#include "Environment/BvClientEnvironmentManager.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/KeTextureArray.h"
#include "Screen/Shader/KeFirstDraws.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>

namespace {
using Mesh = KeFirstDraws::Mesh;
using Program = KeShader* (BvSceneResources::*)() const;

enum class Pass : uint8_t { Shadow, Scene, Resolve, Present };

// The kinds of picture, by how they are sampled: the game's pictures by
// their filter (all of them with sides that are powers of two), and the
// backdrop, whose sides are the screen's. Under the present's draws lies the
// scene, or, where none is shown (the results over a race), the blank picture.
constexpr uint8_t kNearest = 1;
constexpr uint8_t kLinear = 2;
constexpr uint8_t kNearestMipmap = 4;
constexpr uint8_t kLinearMipmap = 8;
constexpr uint8_t kBackdrop = 16;
constexpr uint8_t kScene = 32;
constexpr uint8_t kBlank = 64;
constexpr std::array<uint8_t, 5> kKinds = {kNearest, kLinear, kNearestMipmap, kLinearMipmap, kBackdrop};
// The level's cubes (blocks, red gates, the border) and the queued ones (the
// actors, the Finish); the squares (decorations, pickups, fire).
constexpr uint8_t kLevelCubes = kNearestMipmap | kLinearMipmap | kLinear;
constexpr uint8_t kQueuedCubes = kNearest | kNearestMipmap;
constexpr uint8_t kSquares = kNearest | kLinear | kNearestMipmap;

// One program in one state of a race's frame, with each kind of picture it meets there.
struct Row {
    Pass pass;
    Program program = nullptr;
    Mesh mesh = Mesh::Quad;
    bool blended = true;
    uint8_t pictures = 0;
};

// The resolve and the present's draws first, which need only the scene
// target; then in the order a race's frame draws them (BvMapView3D), each
// pass's clear of a part first. The shadow pass blends as every 3D pass
// starts; the scene pass draws what is opaque throughout unblended, and the
// backdrop blended where its picture is not.
const std::array<Row, 17> kRows = {{
    {Pass::Resolve},
    {Pass::Present, nullptr, Mesh::Quad, true, kScene | kBlank},
    {Pass::Shadow, nullptr, Mesh::PartClear},
    {Pass::Shadow, &BvSceneResources::OpaqueShadowProgram, Mesh::CubeBatch},
    {Pass::Shadow, &BvSceneResources::LayerShadowProgram, Mesh::CubeBatch, true, kLevelCubes},
    {Pass::Shadow, &BvSceneResources::ShadowProgram, Mesh::CubeFace, true, kQueuedCubes},
    {Pass::Scene, nullptr, Mesh::PartClear},
    {Pass::Scene, &BvSceneResources::UnshadowedLayerBlockShader, Mesh::CubeBatch, false, kLevelCubes},
    {Pass::Scene, &BvSceneResources::OpaqueLayerBlockShader, Mesh::CubeBatch, false, kLevelCubes},
    {Pass::Scene, &BvSceneResources::OpaqueBlockShader, Mesh::Quad, false, kBackdrop},
    {Pass::Scene, &BvSceneResources::OpaqueBlockShader, Mesh::Quad, true, kBackdrop},
    {Pass::Scene, &BvSceneResources::UnshadowedBlockShader, Mesh::Quad, false, kBackdrop},
    {Pass::Scene, &BvSceneResources::UnshadowedBlockShader, Mesh::Quad, true, kBackdrop},
    {Pass::Scene, &BvSceneResources::SquaresShader, Mesh::InstancedQuads, true, kSquares},
    {Pass::Scene, &BvSceneResources::ShadowlessSquaresShader, Mesh::InstancedQuads, true, kSquares},
    {Pass::Scene, &BvSceneResources::LayerBlockShader, Mesh::CubeBatch, true, kLevelCubes},
    {Pass::Scene, &BvSceneResources::BlockShader, Mesh::CubeFace, true, kQueuedCubes},
}};

// The one pixel each draw reaches.
constexpr KePixelRect kPixel{0, 0, 1, 1};

KeTextureFilter FilterOf(uint8_t kind)
{
    switch (kind) {
    case kNearest: return KeTextureFilter::Nearest;
    case kLinear: return KeTextureFilter::Linear;
    case kNearestMipmap: return KeTextureFilter::NearestMipmapNearest;
    default: return KeTextureFilter::LinearMipmapLinear;
    }
}

// Only what every draw of a race sets anew: the matrix, which puts the mesh
// across the target, and the samplers' units, as the race gives them.
void PrepareProgram(const KeShader& program)
{
    program.Use();
    const glm::mat4 identity(1.0f);
    program.SetUniformMatrix4("MVP", glm::value_ptr(identity));
    if (program.FindUniform("textureID") != KeShader::NotRegistered) {
        program.SetUniform1i("textureID", 0);
    }
    if (program.FindUniform("shadowTextureID") != KeShader::NotRegistered) {
        program.SetUniform1i("shadowTextureID", 1);
    }
}
} // namespace

BvDrawRehearsal::BvDrawRehearsal(BvClientEnvironmentManager& environment) : m_environment(environment) {}

BvDrawRehearsal::~BvDrawRehearsal() = default;

bool BvDrawRehearsal::Done() const
{
    return !m_environment.Target().openGL || (m_planned && m_next >= m_draws.size());
}

// Every kind of picture a row meets; a kind the game has no picture of is
// passed over when its turn comes.
void BvDrawRehearsal::Plan()
{
    m_planned = true;
    const bool screen = m_environment.Target().screen != nullptr;
    for (size_t row = 0; row < kRows.size(); ++row) {
        const Row& kind = kRows[row];
        if (kind.pass == Pass::Present) {
            for (const uint8_t under : {kScene, kBlank}) {
                for (int32_t draw = 0; screen && draw < KeScreen::kSceneDraws; ++draw) {
                    m_draws.push_back({row, under, draw});
                }
            }
            continue;
        }
        if (kind.pictures == 0) {
            m_draws.push_back({row});
        }
        for (const uint8_t picture : kKinds) {
            if ((kind.pictures & picture) != 0) {
                m_draws.push_back({row, picture});
            }
        }
    }
}

bool BvDrawRehearsal::CanDrawNext()
{
    const BvSceneResources& scene = m_environment.Scene();
    if (!m_environment.Target().openGL || !scene.HasSceneTarget()) {
        return false;
    }
    if (!m_planned) {
        Plan();
    }
    if (Done()) {
        return false;
    }
    const Pass pass = kRows[m_draws[m_next].row].pass;
    return pass == Pass::Resolve || pass == Pass::Present || scene.BuiltAhead();
}

void BvDrawRehearsal::Step()
{
    BvSceneResources& scene = m_environment.Scene();
    if (!CanDrawNext() || !Make(m_draws[m_next])) {
        return;
    }
    ++m_next;
    scene.TargetsDrawnOver();
    KeRenderState::BindDefaultFramebuffer();
    if (m_environment.Target().screen != nullptr) {
        m_environment.Target().screen->RestoreViewport();
    }
}

bool BvDrawRehearsal::Make(const Draw& draw)
{
    BvSceneResources& scene = m_environment.Scene();
    switch (kRows[draw.row].pass) {
    case Pass::Resolve: scene.SceneTarget()->Resolve(nullptr, {kPixel}); return true;
    case Pass::Present:
        // The present shows what unit 1 holds under the back buffer.
        if (draw.picture == kScene) {
            scene.SceneTarget()->ShowSceneTexture();
        } else {
            KeRenderState::SelectTextureUnit(1);
            m_environment.BlankTexture()->Bind(0);
        }
        KeRenderState::SelectTextureUnit(0);
        return m_environment.Target().screen->RehearseSceneDraw(draw.presentDraw);
    default:
        // A kind of picture the game has none of is never drawn.
        if (draw.picture == 0 || PictureOf(draw.picture) != nullptr) {
            DrawInPass(draw);
        }
        return true;
    }
}

void BvDrawRehearsal::DrawInPass(const Draw& draw)
{
    BvSceneResources& scene = m_environment.Scene();
    const Row& row = kRows[draw.row];
    KeRenderState::Begin3D();
    if (row.pass == Pass::Shadow) {
        scene.ShadowMap()->Bind();
    } else {
        KeTextureRenderer& target = *scene.SceneTarget();
        // A race's scene is multisampled (the editor's pick pass is not).
        target.SetMultisampling(true);
        target.BindForDrawing();
        scene.ShadowMap()->BindDepthTexture(1, false);
        KeRenderState::SelectTextureUnit(0);
        KeRenderState::SetBlending(row.blended);
    }
    KeRenderState::SetScissor(kPixel);
    if (row.program == nullptr) {
        // As a race clears a part of its target that changed: a clear the
        // scissor keeps to a part is drawn by the driver with code of its own.
        if (row.pass == Pass::Shadow) {
            KeRenderState::ClearDepth();
        } else {
            KeRenderState::ClearColourAndDepth();
        }
    } else {
        PrepareProgram(*(scene.*row.program)());
        DrawMesh(draw);
    }
    KeRenderState::NoScissor();
    KeRenderState::SetBlending(true);
}

void BvDrawRehearsal::DrawMesh(const Draw& draw)
{
    const KeTexture* picture = draw.picture != 0 ? PictureOf(draw.picture) : nullptr;
    switch (kRows[draw.row].mesh) {
    case Mesh::Quad: KePrimitives::DrawQuad(picture); return;
    case Mesh::CubeFace: KePrimitives::DrawCubeFace(0, picture); return;
    case Mesh::InstancedQuads: KePrimitives::DrawQuads(picture, {KeQuadInstance{}}); return;
    case Mesh::CubeBatch:
        if (m_batch.Ranges() == 0) {
            m_batch.AddFace(glm::mat4(1.0f), 0, 0);
            m_batch.EndRange();
            m_batch.Upload();
        }
        if (picture != nullptr) {
            LayersOf(*picture).Bind(KeShader::kLayerTextureUnit);
            KeRenderState::SelectTextureUnit(0);
        }
        m_batch.DrawRange(0);
        return;
    case Mesh::Blit:
    case Mesh::PartClear: return;
    }
}

const KeTexture* BvDrawRehearsal::PictureOf(uint8_t kind) const
{
    if (kind == kBackdrop) {
        return m_environment.Background2DTexture();
    }
    const BvMapSprites& sprites = m_environment.Sprites();
    std::vector<const BvBlockSprite*> records = {sprites.Finish(), sprites.Border(), sprites.FireFrame(0),
                                                 sprites.JumpImpulse(), sprites.RedGate()};
    records.insert(records.end(), sprites.Blocks().begin(), sprites.Blocks().end());
    records.insert(records.end(), sprites.Decorations().begin(), sprites.Decorations().end());
    for (const BvBlockSprite* record : records) {
        if (record != nullptr && record->Texture() != nullptr && record->Texture()->Filter() == FilterOf(kind)) {
            return record->Texture();
        }
    }
    return nullptr;
}

const KeTextureArray& BvDrawRehearsal::LayersOf(const KeTexture& picture)
{
    std::unique_ptr<KeTextureArray>& layers = m_layers[&picture];
    if (layers == nullptr) {
        layers = std::make_unique<KeTextureArray>();
        layers->Build({picture.FrameSurface(picture.FrameForFace(0))}, picture.Filter());
    }
    return *layers;
}

void BvDrawRehearsal::Release()
{
    m_batch.Release();
    m_layers.clear();
}
