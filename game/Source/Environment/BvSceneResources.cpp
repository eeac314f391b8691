#include "Environment/BvSceneResources.h"

#include "App/KeAssert.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Environment/BvRenderTarget.h"
#include "Screen/KeTexture.h"
#include "Screen/Scene/TextureRenderer/KeShadowMap.h"
#include "Screen/Scene/TextureRenderer/KeTextureRenderer.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"

#include <memory>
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

std::unique_ptr<KeShader> MakeBlockProgram(const std::string& defines, bool instanced = false)
{
    const std::string both = instanced ? "#define INSTANCED\n" : "";
    auto shader = std::make_unique<KeShader>(
        "Shaders/BlockShader/BlockShader.vert", "Shaders/BlockShader/BlockShader.frag",
        KeShaderOptions{.errorSuffix = BvErrorMessageSuffix, .fragmentDefines = both + defines, .vertexDefines = both});
    for (const char* name : kBlockUniforms) {
        shader->AddUniform(name);
    }
    shader->UseLayersOnUnit(KeShader::kLayerTextureUnit);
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
    const std::string opaque = "#define OPAQUE_ONLY\n";
    const std::string shadowless = "#define NO_SHADOWS\n";
    const std::string unshadowed = opaque + shadowless;
    const std::string layers = "#define TEXTURE_LAYERS\n";
    m_blockShader = MakeBlockProgram("");
    m_opaqueBlockShader = MakeBlockProgram(opaque);
    m_unshadowedBlockShader = MakeBlockProgram(unshadowed);
    m_shadowlessBlockShader = MakeBlockProgram(shadowless);
    m_squaresShader = MakeBlockProgram("", true);
    m_shadowlessSquaresShader = MakeBlockProgram(shadowless, true);
    m_layerBlockShader = MakeBlockProgram(layers);
    m_opaqueLayerBlockShader = MakeBlockProgram(opaque + layers);
    m_unshadowedLayerBlockShader = MakeBlockProgram(unshadowed + layers);
    m_shadowProgram = target.shadowProgram;
    m_opaqueShadowProgram = KeShader::MakeShadowMap(BvErrorMessageSuffix, KeShader::Casters::Opaque);
    m_layerShadowProgram = KeShader::MakeShadowMap(BvErrorMessageSuffix, KeShader::Casters::Layered);
}

void BvSceneResources::CreateTargets()
{
    const auto width = static_cast<uint32_t>(m_width);
    const auto height = static_cast<uint32_t>(m_height);
    m_shadowMap = std::make_unique<KeShadowMap>(width, height, kShadowMapScale);
    // An incomplete shadow map has printed why; the view goes on with it.
    m_shadowMap->Init(width, height);
    m_sceneTarget = std::make_unique<KeTextureRenderer>(width, height, 1.0f);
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
        CreateTargets();
    }
    return m_shadowMap.get();
}

KeTextureRenderer* BvSceneResources::SceneTarget()
{
    if (m_sceneTarget == nullptr && Exists()) {
        CreateTargets();
    }
    return m_sceneTarget.get();
}

void BvSceneResources::ReleaseTargets()
{
    m_blockShader.reset();
    m_opaqueBlockShader.reset();
    m_unshadowedBlockShader.reset();
    m_shadowlessBlockShader.reset();
    m_squaresShader.reset();
    m_shadowlessSquaresShader.reset();
    m_layerBlockShader.reset();
    m_opaqueLayerBlockShader.reset();
    m_unshadowedLayerBlockShader.reset();
    m_opaqueShadowProgram.reset();
    m_layerShadowProgram.reset();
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
