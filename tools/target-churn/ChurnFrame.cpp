/*
 * Draws a synthetic frame that keeps switching render targets, to load the driver as a race would.
 * Run makes the configured number of offscreen passes, each going from shadow map to scene target
 * to resolve, and then presents once. One list of rectangles steers a pass: chosen in shadow map
 * pixels, then divided down for the scene and the resolve. The pass and frame counters drive the
 * movement, so the same options and screen size give the same sequence of rectangles.
 */
#include "ChurnFrame.h"

#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace churn {
namespace {
// As the game makes them: the shadow map four times the screen's side, the
// scene target the screen's.
constexpr float kShadowScale = 4.0f;
constexpr int32_t kFaces = 6;
constexpr int32_t kPictureSide = 64;
constexpr int32_t kHudSide = 48;
constexpr float kFrameTime = 1.0f / 60.0f;
// The casters stand in a grid over the level's ten units, as its cubes do.
constexpr float kLevelHalf = 5.0f;
constexpr float kCasterZ = -8.53f;
constexpr float kBackdropZ = -9.53f;
// At the backdrop's depth, 14.53 from the camera, the view reaches 2.5 / 5 * 14.53 = 7.265 to each
// side, just over this scale.
constexpr float kBackdropScale = 7.25f;
// Each pass moves the parts by so many pixels of the shadow map, and the HUD's
// square by so many of the screen.
constexpr int32_t kPartStep = 37;
constexpr int32_t kHudStep = 3;

const char* const kBlockUniforms[] = {"MVP",           "lightMVP",   "ModelMatrix", "textureID",     "shadowTextureID",
                                      "worldPos",      "useTexture", "greyScale",   "useShadowMap",  "lightPos",
                                      "shadowMapSize", "alpha",      "drawColor",   "layerTextureID"};

// Light space to the shadow map's texture coordinates and depth.
glm::mat4 ShadowBias()
{
    // The scale applies first: -1 becomes -0.5 and then 0, while 1 becomes 0.5 and then 1.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
}

std::vector<glm::mat4> CasterGrid(int32_t casters)
{
    std::vector<glm::mat4> models;
    // The smallest square grid that holds them all: 10 casters give 4 a side and cells of 2.5,
    // with the first centre at -3.75. The lower bound of 1 keeps the cell size from dividing by
    // zero when no casters are asked for.
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(std::max(casters, 1)))));
    const float cell = 2.0f * kLevelHalf / static_cast<float>(side);
    for (int32_t i = 0; i < casters; ++i) {
        const float x = -kLevelHalf + cell * (static_cast<float>(i % side) + 0.5f);
        const float y = -kLevelHalf + cell * (static_cast<float>(i / side) + 0.5f);
        models.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, kCasterZ)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(cell * 0.45f)));
    }
    return models;
}
} // namespace

ChurnFrame::ChurnFrame(KeScreen& screen, const ChurnOptions& options)
    : m_screen(screen), m_options(options), m_casterModels(CasterGrid(options.casters))
{
    const auto width = static_cast<uint32_t>(screen.Width());
    const auto height = static_cast<uint32_t>(screen.Height());
    m_shadowMap = std::make_unique<KeShadowMap>(width, height, kShadowScale);
    m_shadowMap->Init(width, height);
    m_sceneTarget = std::make_unique<KeTextureRenderer>(width, height, 1.0f);
    m_shadowProgram = KeShader::MakeShadowMap("", KeShader::Casters::Opaque);
    m_blockProgram =
        std::make_unique<KeShader>("Shaders/BlockShader/BlockShader.vert", "Shaders/BlockShader/BlockShader.frag");
    for (const char* name : kBlockUniforms) {
        m_blockProgram->AddUniform(name);
    }
    m_blockProgram->UseLayersOnUnit(KeShader::kLayerTextureUnit);
    m_picture = std::make_unique<KeSurface>(kPictureSide, kPictureSide);
    m_picture->Fill(0xFF3A8F3Au);
    m_picture->Rect(8, 8, kPictureSide - 16, kPictureSide - 16, 0xFFD0C060u, true, false, 1.0f);
    m_texture = std::make_unique<KeTexture>(m_picture.get(), KeTextureFilter::Nearest);
    // DrawScenePass sends this same position to the shader as lightPos; change both together, or
    // the lighting and the shadows disagree.
    const glm::vec3 light(-5.657f, 5.657f, 8.0f);
    m_lightViewProjection = glm::ortho(-8.0f, 8.0f, -8.0f, 8.0f, 1.0f, 40.0f) *
                            glm::lookAt(light, glm::vec3(0.0f, 0.0f, -10.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    m_cameraViewProjection =
        glm::frustum(-2.5f, 2.5f, -2.5f, 2.5f, 5.0f, 30.0f) *
        glm::lookAt(glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, -8.5f), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
ChurnFrame::~ChurnFrame() = default;

void ChurnFrame::Run()
{
    for (int32_t pass = 0; pass < m_options.passesPerPresent; ++pass) {
        const std::vector<KePixelRect> shadowParts = ShadowParts();
        std::vector<KePixelRect> sceneParts;
        for (const KePixelRect& part : shadowParts) {
            const auto scale = static_cast<int32_t>(kShadowScale);
            // Scene pixels are four times coarser, and the division drops the remainder: a part
            // from 37 to 293 in the shadow map covers 9 to 73 in the scene.
            sceneParts.push_back({part.x0 / scale, part.y0 / scale, part.x1 / scale, part.y1 / scale});
        }
        DrawShadowPass(shadowParts);
        DrawScenePass(sceneParts);
        Resolve(sceneParts);
        // Counted after the draws, so the next pass computes its parts one step further on.
        ++m_passes;
    }
    Present();
    ++m_frames;
}

std::vector<KePixelRect> ChurnFrame::ShadowParts() const
{
    const int32_t width = m_shadowMap->TargetWidth();
    const int32_t height = m_shadowMap->TargetHeight();
    // A part never exceeds the map, which keeps both divisors below at 1 or more. A part as wide
    // as the map stays at x = 0.
    const int32_t side = std::min({m_options.partSide, width, height});
    std::vector<KePixelRect> parts;
    for (int32_t i = 0; i < m_options.parts; ++i) {
        // The second term spreads the parts evenly: with 4 parts on a map 4096 wide, part 1 starts
        // 1024 pixels after part 0. The 64-bit arithmetic leaves room for long runs.
        const int64_t travel = m_passes * kPartStep + static_cast<int64_t>(i) * width / m_options.parts;
        const auto x = static_cast<int32_t>(travel % (width - side + 1));
        // Height advances at a third of the sideways speed, and each part is offset by its own
        // side, so the parts drift along different paths.
        const auto y = static_cast<int32_t>((travel / 3 + static_cast<int64_t>(i) * side) % (height - side + 1));
        parts.push_back({x, y, x + side, y + side});
    }
    // As the game draws them on such a driver.
    if (KeDriverWorkarounds::Current().oneShadowPart) {
        KePixelRect together;
        for (const KePixelRect& part : parts) {
            together = together.Union(part);
        }
        // The scene pass and the resolve take their rectangles from this list, so they too work on
        // the single joined part.
        parts.assign(1, together);
    }
    return parts;
}

void ChurnFrame::DrawShadowPass(const std::vector<KePixelRect>& parts)
{
    m_shadowMap->Bind();
    ++m_switches;
    KeRenderState::Begin3D();
    KeRenderState::SetCulling(true);
    // Keeping the faces turned away from the light is a common way to lessen false self-shadowing
    // on the lit ones. The scene pass switches back to culling back faces.
    KeRenderState::CullFaces(KeCullFace::Front);
    for (const KePixelRect& part : parts) {
        KeRenderState::SetScissor(part);
        // Comes after the scissor so that only this part loses its old depth; the rest of the map
        // carries over from earlier passes.
        KeRenderState::ClearDepth();
        m_shadowProgram->Use();
        m_shadowProgram->SetUniform1i("textureID", 0);
        DrawCasters(*m_shadowProgram, true);
    }
    // Otherwise the last part's rectangle would still clip whatever is drawn next.
    KeRenderState::NoScissor();
}

void ChurnFrame::DrawScenePass(const std::vector<KePixelRect>& parts)
{
    m_sceneTarget->BindForDrawing();
    ++m_switches;
    // Unit 1 matches the shadowTextureID uniform below. Unit 0 is selected afterwards so that the
    // picture's texture goes there, as textureID expects.
    m_shadowMap->BindDepthTexture(1, false);
    KeRenderState::SelectTextureUnit(0);
    const KeShader& program = *m_blockProgram;
    const glm::mat4 bias = ShadowBias();
    const glm::mat4 backdrop = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, kBackdropZ)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(kBackdropScale));
    for (const KePixelRect& part : parts) {
        KeRenderState::SetScissor(part);
        KeRenderState::ClearColourAndDepth();
        program.Use();
        program.SetUniform1i("textureID", 0);
        program.SetUniform1i("shadowTextureID", 1);
        program.SetUniform1i("useTexture", 1);
        program.SetUniform1i("useShadowMap", 1);
        program.SetUniform1i("greyScale", 0);
        program.SetUniform2f("shadowMapSize", static_cast<float>(m_screen.Width()),
                             static_cast<float>(m_screen.Height()));
        program.SetUniform3f("lightPos", -5.657f, 5.657f, 8.0f);
        program.SetUniform3f("worldPos", 0.0f, 0.0f, 5.0f);
        program.SetUniform1f("alpha", 1.0f);
        program.SetUniform3f("drawColor", 1.0f, 1.0f, 1.0f);
        program.SetUniformMatrix4("MVP", glm::value_ptr(m_cameraViewProjection * backdrop));
        program.SetUniformMatrix4("lightMVP", glm::value_ptr(bias * m_lightViewProjection * backdrop));
        program.SetUniformMatrix4("ModelMatrix", glm::value_ptr(backdrop));
        // The backdrop is a single flat quad, drawn whichever way it faces; the closed cubes after
        // it can drop their back faces.
        KeRenderState::SetCulling(false);
        KePrimitives::DrawQuad(m_texture.get());
        KeRenderState::SetCulling(true);
        KeRenderState::CullFaces(KeCullFace::Back);
        DrawCasters(program, false);
    }
    KeRenderState::NoScissor();
}

// Expects the program to be in use already, with its other uniforms set. Every face of every
// caster is a draw of its own with fresh matrices, so 10 casters cost 60 draws per part. The
// shadow pass needs only the light's matrix and no texture.
void ChurnFrame::DrawCasters(const KeShader& program, bool shadowPass) const
{
    const glm::mat4 bias = ShadowBias();
    for (int32_t face = 0; face < kFaces; ++face) {
        for (const glm::mat4& model : m_casterModels) {
            const glm::mat4 light = m_lightViewProjection * model;
            program.SetUniformMatrix4("MVP", glm::value_ptr(shadowPass ? light : m_cameraViewProjection * model));
            if (!shadowPass) {
                program.SetUniformMatrix4("lightMVP", glm::value_ptr(bias * light));
                program.SetUniformMatrix4("ModelMatrix", glm::value_ptr(model));
            }
            KePrimitives::DrawCubeFace(face, shadowPass ? nullptr : m_texture.get());
        }
    }
}

void ChurnFrame::Resolve(const std::vector<KePixelRect>& parts)
{
    m_screen.BindDefaultFramebuffer();
    m_sceneTarget->Resolve(&m_screen, parts);
    m_sceneTarget->ShowSceneTexture();
    KeRenderState::SelectTextureUnit(0);
    // Two switches plus one per part. With 4 parts a whole pass adds 8: one for the shadow map,
    // one for the scene target and six here.
    m_switches += 2 + static_cast<int64_t>(parts.size());
}

// The 2D layer keyed out over the scene but for a square that moves, as the
// race's clock and counters change beside an idle racer.
void ChurnFrame::Present()
{
    m_screen.PrepareFrame();
    m_screen.Fill(KeSurface::KeyColor);
    // The square moves 3 pixels a frame and starts again at the left before it would leave the
    // screen. The screen must be wider than the square's 48 pixels.
    const auto travel = static_cast<int32_t>((m_frames * kHudStep) % (m_screen.Width() - kHudSide));
    m_screen.Rect(travel, kHudSide / 2, kHudSide, kHudSide / 2, 0xFFFFFFFFu, true, false, 1.0f);
    m_screen.SetRenderToTexture(true);
    m_screen.Present(kFrameTime);
    m_switches += 2;
}

} // namespace churn

namespace churn {

bool ChurnFrame::WriteScene(const std::string& path) const
{
    // The unique_ptr takes ownership of the surface read back and frees it on both return paths.
    const std::unique_ptr<KeSurface> scene(m_sceneTarget->ReadPixels());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", scene->Width(), scene->Height());
    for (int32_t y = 0; y < scene->Height(); ++y) {
        for (int32_t x = 0; x < scene->Width(); ++x) {
            const uint32_t pixel = scene->Pixels()[static_cast<ptrdiff_t>(y) * scene->Pitch() + x];
            // Pixels hold red in bits 16 to 23, then green, then blue; the top byte is dropped.
            // 0xFF3A8F3A is written as 3A 8F 3A.
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                          static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, sizeof(rgb), file);
        }
    }
    // Closing flushes what is still buffered, so a failure at that point is reported as well.
    return std::fclose(file) == 0;
}

} // namespace churn
