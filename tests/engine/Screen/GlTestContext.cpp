/*
 * Gives a test its own OpenGL context and a way to look at what was drawn. SetUp opens the hidden
 * window and context, UseOffscreenTarget may then redirect drawing, and ReadFramebuffer fetches
 * the pixels. The member handles start at zero, so TearDown can tell how far the set-up got and
 * releases just that much.
 */
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace testenv {

void GlTest::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    m_window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_context = SDL_GL_CreateContext(m_window);
    ASSERT_NE(m_context, nullptr) << SDL_GetError();
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    ASSERT_TRUE(major > 3 || (major == 3 && minor >= 3)) << glGetString(GL_VERSION);
    // Drops errors left by the start-up calls, as glewInit can raise one in a core context; the
    // check in TearDown then sees the test's own.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// GoogleTest calls this after a skipped or failed SetUp as well, hence the tests of each handle.
// GL objects go before the context that owns them, and the context before its window.
void GlTest::TearDown()
{
    if (m_framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(2, m_renderbuffers);
    }
    if (m_context) {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GlTest::UseOffscreenTarget(int32_t width, int32_t height)
{
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(2, m_renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, width, height);
}

std::vector<uint32_t> GlTest::ReadFramebuffer(int32_t width, int32_t height)
{
    std::vector<uint32_t> bottomUp(static_cast<size_t>(width * height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This format and type put blue in the lowest byte and alpha in the highest of each word,
    // whatever the byte order of the machine.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<uint32_t> topDown(bottomUp.size());
    for (int32_t row = 0; row < height; ++row) {
        // OpenGL returns the bottom row first: with a height of 64, row 0 of the result is copied
        // from row 63.
        std::copy_n(bottomUp.begin() + (height - 1 - row) * width, width, topDown.begin() + row * width);
    }
    return topDown;
}

} // namespace testenv
