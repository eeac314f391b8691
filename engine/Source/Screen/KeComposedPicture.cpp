/*
 * Keeps a composed picture in a texture so that later frames can redraw only parts of it. Holds
 * comes first: it makes the texture and framebuffer for the size and tells whether the content can
 * be kept. Drawing then goes between BeginComposing and EndComposing. The OpenGL context must be
 * current throughout, Release included.
 */
#include "Screen/KeComposedPicture.h"

#include "Screen/KeTargetSwitch.h"

#include <GL/glew.h>

bool KeComposedPicture::Holds(int32_t width, int32_t height)
{
    if (m_texture != 0 && width == m_width && height == m_height) {
        return m_whole;
    }
    Release();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    m_texture = texture;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // No pixels are supplied, so the content is undefined until something is drawn; hence the
    // false below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    m_framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_width = width;
    m_height = height;
    return false;
}

void KeComposedPicture::BeginComposing(const KePixelRect& part) const
{
    KeTargetSwitch::Before(m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The viewport spans the whole picture and only the scissor narrows to the part, so
    // coordinates stay the same whichever part is redrawn.
    glViewport(0, 0, m_width, m_height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(part.x0, part.y0, part.Width(), part.Height());
}

void KeComposedPicture::EndComposing()
{
    glDisable(GL_SCISSOR_TEST);
    KeTargetSwitch::Before(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Set whatever part was drawn, so the first composing after Holds gave false has to cover the
    // full picture.
    m_whole = true;
}

void KeComposedPicture::Release()
{
    if (m_framebuffer != 0) {
        const GLuint framebuffer = m_framebuffer;
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (m_texture != 0) {
        const GLuint texture = m_texture;
        glDeleteTextures(1, &texture);
    }
    m_framebuffer = 0;
    m_texture = 0;
    m_width = 0;
    m_height = 0;
    m_whole = false;
}
