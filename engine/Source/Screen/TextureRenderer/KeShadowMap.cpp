/*
 * Renders depth into a texture that later passes sample, either as a shadow comparison or as plain
 * depth. Init must succeed first; then BeginPass binds and clears the target, the caller draws,
 * and BindDepthTexture offers the result to a shader. Bind does not restore the previous target or
 * viewport, so the caller has to set its own afterwards.
 */
#include "Screen/TextureRenderer/KeShadowMap.h"

#include "Screen/KeTargetSwitch.h"

#include <GL/glew.h>

#include <cstdio>

KeShadowMap::KeShadowMap(uint32_t width, uint32_t height, float scale)
    : m_width(width), m_height(height), m_scale(scale)
{
}

KeShadowMap::~KeShadowMap()
{
    Release();
}

int32_t KeShadowMap::TargetWidth() const
{
    // The texture and the viewport both take their size from here, so they agree: 1024 at scale
    // 0.5 gives 512.
    return static_cast<int32_t>(static_cast<float>(m_width) * m_scale);
}

int32_t KeShadowMap::TargetHeight() const
{
    return static_cast<int32_t>(static_cast<float>(m_height) * m_scale);
}

bool KeShadowMap::Init(uint32_t width, uint32_t height)
{
    m_width = width;
    m_height = height;
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenTextures(1, &m_depthTexture);
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, TargetWidth(), TargetHeight(), 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // On failure the framebuffer stays bound and both names are kept until Release.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("FB error, status: 0x%x\n", status);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void KeShadowMap::BeginPass() const
{
    Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
}

void KeShadowMap::Bind() const
{
    KeTargetSwitch::Before(m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, TargetWidth(), TargetHeight());
}

void KeShadowMap::BindDepthTexture(int32_t unit, bool raw) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    // The compare mode is stored in the texture, so each call sets it again for the way it is
    // about to be read.
    if (raw) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    }
}

void KeShadowMap::Release()
{
    // Zeroing the names makes a second call harmless, such as the destructor's after an explicit
    // Release.
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
    }
    if (m_depthTexture != 0) {
        glDeleteTextures(1, &m_depthTexture);
        m_depthTexture = 0;
    }
}
