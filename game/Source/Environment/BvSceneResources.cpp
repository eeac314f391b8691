#include "Environment/BvSceneResources.h"

#include "App/KeAssert.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Environment/BvRenderTarget.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeProgramBuild.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {
constexpr float kShadowMapScale = 4.0f;

// In the order the program registers them.
constexpr const char* kBlockUniforms[] = {
    "MVP",
    "lightMVP",
    "textureID",
    "shadowTextureID",
    "liveShadowTextureID",
    "worldPos",
    "useTexture",
    "greyScale",
    "useShadowMap",
    "shadowMapSize",
    "lightPos",
    "ModelMatrix",
    "RotationMatrix",
    "alpha",
    "drawColor",
    // The level's batched cubes.
    "layerTextureID",
};

std::unique_ptr<KeProgramBuild> StartBlockProgram(const std::string& defines, bool instanced = false)
{
    const std::string both = instanced ? "#define INSTANCED\n" : "";
    return std::make_unique<KeProgramBuild>(
        "Shaders/BlockShader/BlockShader.vert", "Shaders/BlockShader/BlockShader.frag",
        KeShaderOptions{.errorSuffix = BvErrorMessageSuffix, .fragmentDefines = both + defines, .vertexDefines = both});
}

std::unique_ptr<KeShader> MakeBlockProgram(KeProgramBuild& build)
{
    auto shader = std::make_unique<KeShader>(build);
    for (const char* name : kBlockUniforms) {
        shader->AddUniform(name);
    }
    shader->UseLayersOnUnit(KeShader::kLayerTextureUnit);
    return shader;
}

// Every draw sets its own opacity; until the first does, the block program
// draws opaque, as the game's start-up leaves it.
std::unique_ptr<KeShader> MakeOpaqueByDefault(std::unique_ptr<KeShader> shader)
{
    shader->SetStartValue("alpha", 1.0f);
    return shader;
}
} // namespace

// Out of line: the owned types are complete only here.
BvSceneResources::BvSceneResources() = default;

BvSceneResources::~BvSceneResources()
{
    ReleaseTargets();
    ReleaseCaptures();
}

void BvSceneResources::Create(const BvRenderTarget& target)
{
    KE_ASSERT(target.openGL && target.shadowProgram != nullptr);
    m_width = target.Width();
    m_height = target.Height();
    m_shadowProgram = target.shadowProgram;
}

std::unique_ptr<KeProgramBuild> BvSceneResources::StartBuild(Program program)
{
    const std::string opaque = "#define OPAQUE_ONLY\n";
    const std::string shadowless = "#define NO_SHADOWS\n";
    const std::string layers = "#define TEXTURE_LAYERS\n";
    switch (program) {
    case Program::Block: return StartBlockProgram("");
    case Program::OpaqueBlock: return StartBlockProgram(opaque);
    case Program::UnshadowedBlock: return StartBlockProgram(opaque + shadowless);
    case Program::Squares: return StartBlockProgram("", true);
    case Program::ShadowlessSquares: return StartBlockProgram(shadowless, true);
    case Program::LayerBlock: return StartBlockProgram(layers);
    case Program::OpaqueLayerBlock: return StartBlockProgram(opaque + layers);
    case Program::UnshadowedLayerBlock: return StartBlockProgram(opaque + shadowless + layers);
    case Program::OpaqueShadow: return KeShader::StartShadowMap(BvErrorMessageSuffix, KeShader::Casters::Opaque);
    case Program::LayerShadow: return KeShader::StartShadowMap(BvErrorMessageSuffix, KeShader::Casters::Layered);
    case Program::Count: break;
    }
    KE_ASSERT(false);
    return nullptr;
}

std::unique_ptr<KeShader> BvSceneResources::Complete(Program program, KeProgramBuild& build)
{
    switch (program) {
    case Program::Block: return MakeOpaqueByDefault(MakeBlockProgram(build));
    case Program::OpaqueShadow:
    case Program::LayerShadow: return KeShader::MakeShadowMap(build);
    default: return MakeBlockProgram(build);
    }
}

KeShader* BvSceneResources::Linked(Program program) const
{
    if (!Exists()) {
        return nullptr;
    }
    const auto at = static_cast<size_t>(program);
    std::unique_ptr<KeShader>& slot = m_programs[at];
    if (slot == nullptr) {
        // What the menus have not built yet is built now, and this frame waits for it.
        std::unique_ptr<KeProgramBuild>& build = m_builds[at];
        if (build == nullptr) {
            build = StartBuild(program);
        }
        slot = Complete(program, *build);
        build.reset();
    }
    return slot.get();
}

void BvSceneResources::BuildAhead()
{
    if (!Exists()) {
        return;
    }
    // Each target in a call of its own: making either costs about as much as
    // a menu frame. The scene target first, for the first draws that need
    // nothing else (BvDrawRehearsal).
    if (m_sceneTarget == nullptr) {
        MakeSceneTarget();
        return;
    }
    if (AllLinked()) {
        if (m_shadowMap == nullptr) {
            MakeShadowMap();
        }
        return;
    }
    for (size_t at = 0; at < kPrograms; ++at) {
        if (m_programs[at] != nullptr) {
            continue;
        }
        const auto program = static_cast<Program>(at);
        std::unique_ptr<KeProgramBuild>& build = m_builds[at];
        if (build == nullptr) {
            build = StartBuild(program);
        }
        if (build->Step()) {
            m_programs[at] = Complete(program, *build);
            build.reset();
        }
        return;
    }
}

int32_t BvSceneResources::LinkedPrograms() const
{
    return static_cast<int32_t>(
        std::count_if(m_programs.begin(), m_programs.end(), [](const auto& shader) { return shader != nullptr; }));
}

void BvSceneResources::MakeShadowMap()
{
    const auto width = static_cast<uint32_t>(m_width);
    const auto height = static_cast<uint32_t>(m_height);
    m_shadowMap = std::make_unique<KeShadowMap>(width, height, kShadowMapScale);
    // An incomplete shadow map has printed why; the view goes on with it.
    m_shadowMap->Init(width, height);
    ++m_targetsMade;
}

void BvSceneResources::MakeSceneTarget()
{
    m_sceneTarget =
        std::make_unique<KeTextureRenderer>(static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height), 1.0f);
    ++m_targetsMade;
}

int32_t BvSceneResources::ShadowMapTargetWidth() const
{
    return static_cast<int32_t>(static_cast<float>(m_width) * kShadowMapScale);
}

int32_t BvSceneResources::ShadowMapTargetHeight() const
{
    return static_cast<int32_t>(static_cast<float>(m_height) * kShadowMapScale);
}

KeShadowMap* BvSceneResources::ShadowMap()
{
    if (m_shadowMap == nullptr && Exists()) {
        MakeShadowMap();
    }
    return m_shadowMap.get();
}

KeTextureRenderer* BvSceneResources::SceneTarget()
{
    if (m_sceneTarget == nullptr && Exists()) {
        MakeSceneTarget();
    }
    return m_sceneTarget.get();
}

void BvSceneResources::ReleaseTargets()
{
    for (std::unique_ptr<KeShader>& shader : m_programs) {
        shader.reset();
    }
    for (std::unique_ptr<KeProgramBuild>& build : m_builds) {
        build.reset();
    }
    ReleaseFrameTargets();
    // The screen owns the shadow-map program.
    m_shadowProgram = nullptr;
}

void BvSceneResources::ReleaseFrameTargets()
{
    if (m_shadowMap != nullptr) {
        m_shadowMap->Release();
        m_shadowMap.reset();
    }
    if (m_sceneTarget != nullptr) {
        m_sceneTarget->Release();
        m_sceneTarget.reset();
    }
    ReleaseCaptures();
}

void BvSceneResources::ReleaseCaptures()
{
    m_capturedFrame.reset();
    m_capturedPicture.reset();
    m_pickPicture.reset();
}

// The read-back rows run from the top, the screen samples the scene from the
// bottom: turned upside down, the picture shows as the live scene does. The
// texture keeps the picture it was made from.
void BvSceneResources::CaptureFrame()
{
    std::unique_ptr<KeSurface> picture(SceneTarget()->ReadPixels());
    picture->MirrorHorizontally();
    picture->Rotate180();
    // Each new one is made before the old one goes.
    m_capturedFrame = std::make_unique<KeTexture>(picture.get(), KeTextureFilter::NearestMipmapNearest);
    m_capturedPicture = std::move(picture);
}

void BvSceneResources::CapturePickPicture()
{
    m_pickPicture.reset(SceneTarget()->ReadPixels());
}
