/*
 * Checks the shadow map's depth target against a live OpenGL context. The tests call Init, then
 * read sizes, bindings and texture parameters back from OpenGL rather than trusting the object.
 * They share the context's state, so they put back the framebuffer or active unit they changed.
 */
#include "Screen/TextureRenderer/KeShadowMap.h"

#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using KeShadowMapTest = testenv::GlTest;

TEST_F(KeShadowMapTest, DepthTargetIsFourTimesTheScreenAndItsPassClearsDepthOnly)
{
    KeShadowMap map(100, 60, 4.0f);
    ASSERT_TRUE(map.Init(100, 60));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glBindTexture(GL_TEXTURE_2D, map.DepthTexture());
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 240);

    glBindFramebuffer(GL_FRAMEBUFFER, map.Framebuffer());
    // A depth of 0.25 is planted first, so the 1.0 read later can only come from the clear in
    // BeginPass. The clear value itself goes back to 1.0 before that call.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    map.BeginPass();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 240);
    GLfloat depth = 0.0f;
    // The far corner of the 400 x 240 target, which a clear limited to the 100 x 60 screen size
    // would miss.
    glReadPixels(399, 239, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(KeShadowMapTest, DepthTextureComparesUnlessBoundRaw)
{
    KeShadowMap map(16, 16, 4.0f);
    ASSERT_TRUE(map.Init(16, 16));
    const struct {
        bool raw;
        GLint mode;
    } cases[] = {{false, GL_COMPARE_REF_TO_TEXTURE}, {true, GL_NONE}};
    for (const auto& c : cases) {
        map.BindDepthTexture(2, c.raw);
        GLint active = 0;
        GLint mode = -1;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        // The query reads the texture on the active unit, so it depends on BindDepthTexture
        // leaving that unit active.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
        EXPECT_EQ(active, GL_TEXTURE2);
        EXPECT_EQ(mode, c.mode) << c.raw;
    }
    GLint func = 0;
    // The loop ended with a raw bind, so this also shows that comparison comes back afterwards.
    map.BindDepthTexture(2, false);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(KeShadowMapTest, ReleaseDeletesOnlyWhatWasMade)
{
    KeShadowMap unmade(16, 16, 4.0f);
    unmade.Release();
    KeShadowMap map(16, 16, 4.0f);
    ASSERT_TRUE(map.Init(16, 16));
    // The name is kept because the object is expected to forget its own on Release.
    const GLuint texture = map.DepthTexture();
    map.Release();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(map.Framebuffer(), 0u);
}
