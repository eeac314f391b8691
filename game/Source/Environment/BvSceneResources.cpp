#include "Environment/BvSceneResources.h"

#include "App/KeAssert.h"
#include "Core/BvErrorMessageSuffix.h"
#include "Environment/BvRenderTarget.h"
#include "Screen/KeTexture.h"
#include "Screen/Scene/TextureRenderer/KeShadowMap.h"
#include "Screen/Scene/TextureRenderer/KeTextureRenderer.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"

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
    "useTextureLayers",
    "layerTextureID",
};
} // namespace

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
    const std::string vertex = "Shaders/BlockShader/BlockShader.vert";
    const std::string fragment = "Shaders/BlockShader/BlockShader.frag";
    m_blockShader = new KeShader(vertex, fragment, {.errorSuffix = BvErrorMessageSuffix});
    m_opaqueBlockShader =
        new KeShader(vertex, fragment, {.errorSuffix = BvErrorMessageSuffix, .fragmentDefines = "#define OPAQUE_ONLY"});
    m_unshadowedBlockShader = new KeShader(
        vertex, fragment,
        {.errorSuffix = BvErrorMessageSuffix, .fragmentDefines = "#define OPAQUE_ONLY\n#define NO_SHADOWS"});
    m_shadowProgram = target.shadowProgram;
    m_opaqueShadowProgram = KeShader::MakeShadowMap(BvErrorMessageSuffix, true).release();
    for (KeShader* shader : {m_blockShader, m_opaqueBlockShader, m_unshadowedBlockShader}) {
        for (const char* name : kBlockUniforms) {
            shader->AddUniform(name);
        }
        shader->UseLayersOnUnit(KeShader::kLayerTextureUnit);
    }
}

void BvSceneResources::CreateTargets()
{
    const auto width = static_cast<uint32_t>(m_width);
    const auto height = static_cast<uint32_t>(m_height);
    m_shadowMap = new KeShadowMap(width, height, kShadowMapScale);
    // An incomplete shadow map has printed why; the view goes on with it.
    m_shadowMap->Init(width, height);
    m_sceneTarget = new KeTextureRenderer(width, height, 1.0f);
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
    return m_shadowMap;
}

KeTextureRenderer* BvSceneResources::SceneTarget()
{
    if (m_sceneTarget == nullptr && Exists()) {
        CreateTargets();
    }
    return m_sceneTarget;
}

void BvSceneResources::ReleaseTargets()
{
    delete std::exchange(m_blockShader, nullptr);
    delete std::exchange(m_opaqueBlockShader, nullptr);
    delete std::exchange(m_unshadowedBlockShader, nullptr);
    delete std::exchange(m_opaqueShadowProgram, nullptr);
    ReleaseFrameTargets();
    // The screen owns the shadow-map program.
    m_shadowProgram = nullptr;
}

void BvSceneResources::ReleaseFrameTargets()
{
    if (m_shadowMap != nullptr) {
        m_shadowMap->Release();
        delete std::exchange(m_shadowMap, nullptr);
    }
    if (m_sceneTarget != nullptr) {
        m_sceneTarget->Release();
        delete std::exchange(m_sceneTarget, nullptr);
    }
    ReleaseCaptures();
}

void BvSceneResources::ReleaseCaptures()
{
    delete std::exchange(m_capturedFrame, nullptr);
    delete std::exchange(m_capturedPicture, nullptr);
    delete std::exchange(m_pickPicture, nullptr);
}

// The read-back rows run from the top, the screen samples the scene from the
// bottom: turned upside down, the picture shows as the live scene does. The
// texture keeps the picture it was made from.
void BvSceneResources::CaptureFrame()
{
    KeSurface* picture = SceneTarget()->ReadPixels();
    picture->MirrorHorizontally();
    picture->Rotate180();
    delete std::exchange(m_capturedFrame, new KeTexture(picture, KeTextureFilter::NearestMipmapNearest));
    delete std::exchange(m_capturedPicture, picture);
}

void BvSceneResources::CapturePickPicture()
{
    delete std::exchange(m_pickPicture, SceneTarget()->ReadPixels());
}
