/*
 * Checks the off-screen scene renderer by drawing a known picture and reading the results back. A
 * test makes a renderer, begins the scene pass, draws with scissored clears and resolves; the
 * picture is then examined as a texture or as a surface. The two views run in opposite row order,
 * so the expected positions differ. The stencil test instead plants a value in the scene target
 * and sees whether the scene's clears remove it.
 */
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include "Screen/KeRenderState.h"
#include "Screen/Surface/KeSurface.h"

#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Larger than the test's 64 x 64 window, so nothing of the scene may pass
// through the window's own framebuffer.
constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 120;

class KeTextureRendererTest : public testenv::GlTest {
protected:
    std::unique_ptr<KeTextureRenderer> Make()
    {
        // What the constructor prints is caught here, so that a test can compare it with the
        // driver's limit.
        testing::internal::CaptureStdout();
        auto renderer = std::make_unique<KeTextureRenderer>(kWidth, kHeight, 1.0f);
        m_initOutput = testing::internal::GetCapturedStdout();
        return renderer;
    }

    // The scene: green, with a red bottom-left quarter (OpenGL rows run bottom-up).
    static void DrawScene()
    {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // glClear obeys the scissor box, so the second clear reaches only the 80 x 60 texels at
        // the bottom left and no shader or geometry is needed.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kWidth / 2, kHeight / 2);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    // The window's framebuffer painted blue, to see that nothing overwrites it.
    static void PaintWindow()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Texels of the scene texture as 0xAARRGGBB, bottom row first.
    static std::vector<uint32_t> SceneTexels(const KeTextureRenderer& renderer)
    {
        std::vector<uint32_t> texels(kWidth * kHeight);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, renderer.SceneTexture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // BGRA read as a reversed packed 32-bit word puts alpha in the top byte and blue in the
        // lowest, whatever the machine's byte order.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
        return texels;
    }

    std::string m_initOutput;
};

} // namespace

TEST_F(KeTextureRendererTest, SamplesAreTheDriversMaximumAtMostEight)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    auto renderer = Make();
    // With a driver maximum of 4 the renderer must use 4; with 16 it must use 8. The printed line
    // still gives the driver's own figure.
    EXPECT_EQ(renderer->Samples(), std::min(8, maxSamples));
    EXPECT_EQ(m_initOutput, "Maximum Samples supported for MSAA: " + std::to_string(maxSamples) + "\n");
}

TEST_F(KeTextureRendererTest, ResolvedSceneLandsInThePlainTextureWithoutTouchingTheWindow)
{
    // Both ways of drawing the scene, with and without multisampling, must end in the same plain
    // texture.
    for (const bool multisampling : {true, false}) {
        auto renderer = Make();
        // The window is painted before the scene pass because painting binds framebuffer 0;
        // BeginScenePass then has to move drawing away from it.
        PaintWindow();
        renderer->SetMultisampling(multisampling);
        renderer->BeginScenePass();
        DrawScene();
        renderer->Resolve(nullptr);

        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        const std::vector<uint32_t> window = ReadFramebuffer(64, 64);
        // Still the opaque blue of PaintWindow. Scene drawing or a resolve into the window would
        // have left red here.
        EXPECT_EQ(window[0], 0xFF0000FFu) << multisampling;

        const std::vector<uint32_t> texels = SceneTexels(*renderer);
        EXPECT_EQ(texels[0], 0xFFFF0000u) << multisampling;
        // Texel 80 of the bottom row is the first one right of the red quarter, so a picture
        // shifted or scaled sideways shows up. The last index, 19199, is the top right corner.
        EXPECT_EQ(texels[kWidth / 2], 0xFF00FF00u) << multisampling;
        EXPECT_EQ(texels[kWidth * kHeight - 1], 0xFF00FF00u) << multisampling;
    }
}

TEST_F(KeTextureRendererTest, SceneTextureGoesOnUnitOneWithoutDepthComparison)
{
    auto renderer = Make();
    renderer->BindSceneTexture();
    GLint active = 0;
    GLint bound = 0;
    GLint compare = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(static_cast<GLuint>(bound), renderer->SceneTexture());
    EXPECT_EQ(compare, GL_NONE);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(KeTextureRendererTest, ReleaseDeletesEveryNameOnce)
{
    auto renderer = Make();
    const GLuint texture = renderer->SceneTexture();
    ASSERT_TRUE(glIsTexture(texture));
    renderer->Release();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(renderer->SceneTexture(), 0u);
    // A second call must find the names already zeroed and do nothing harmful.
    renderer->Release();
}

TEST_F(KeTextureRendererTest, ReadPixelsGivesOpaquePixelsTopRowFirst)
{
    auto renderer = Make();
    renderer->BeginScenePass();
    DrawScene();
    renderer->Resolve(nullptr);
    std::unique_ptr<KeSurface> surface(renderer->ReadPixels());
    ASSERT_EQ(surface->Width(), static_cast<int32_t>(kWidth));
    ASSERT_EQ(surface->Height(), static_cast<int32_t>(kHeight));
    // The pitch is used as a count of pixels, not bytes, since it indexes whole 32-bit values.
    const auto at = [&surface](int32_t x, int32_t y) { return surface->Pixels()[y * surface->Pitch() + x]; };
    EXPECT_EQ(at(0, kHeight - 1), 0xFFFF0000u);
    // The red quarter's inner corner. Row 60 from the top is row 59 from the bottom, the last red
    // one, and column 79 is the last red column.
    EXPECT_EQ(at(kWidth / 2 - 1, kHeight / 2), 0xFFFF0000u);
    EXPECT_EQ(at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(at(kWidth - 1, kHeight - 1), 0xFF00FF00u);
}

// The multisampled target's depth shares its words with a stencil that
// nothing uses: a clear of the depth alone would have to keep the stencil's
// bits of every sample. Every clear of the scene takes the stencil along.
TEST_F(KeTextureRendererTest, TheScenesClearsTakeTheStencilWithTheDepth)
{
    auto renderer = Make();
    // The stencil, resolved from the first sample of each pixel.
    const auto stencil = [&renderer] {
        GLint scene = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &scene);
        GLuint framebuffer = 0;
        GLuint depthStencil = 0;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(scene));
        // Multisampled pixels can't be read directly, so the stencil is first blitted into a
        // single-sample buffer. Such a blit needs equal rectangles, and stencil can only be copied
        // with GL_NEAREST.
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Filled with 0xFF so that a read which writes nothing gives 255 and can't pass for a
        // cleared stencil.
        std::vector<uint8_t> values(kWidth * kHeight, 0xFF);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, values.data());
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depthStencil);
        renderer->BindForDrawing();
        return static_cast<int32_t>(*std::max_element(values.begin(), values.end()));
    };
    const auto leaveAStencil = [&renderer] {
        renderer->BindForDrawing();
        glClearStencil(7);
        glClear(GL_STENCIL_BUFFER_BIT);
        // The clear value returns to 0; otherwise the clears under test would write 7 again and
        // look as if they had skipped the stencil.
        glClearStencil(0);
    };
    leaveAStencil();
    // Proves that the planted value can be seen at all, without which the zeros below would mean
    // little.
    ASSERT_EQ(stencil(), 7);
    renderer->BeginScenePass();
    EXPECT_EQ(stencil(), 0);
    // Planted anew, because the pass has just cleared it and the shared clear function needs its
    // own check.
    leaveAStencil();
    KeRenderState::ClearColourAndDepth();
    EXPECT_EQ(stencil(), 0);
    // Catches a rejected blit or read in the helper, which OpenGL reports only through its error
    // flag.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
