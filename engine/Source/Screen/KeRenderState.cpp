#include "Screen/KeRenderState.h"

#include "Screen/KeTargetSwitch.h"
#include "Screen/Shader/KeFirstDraws.h"

#include <GL/glew.h>

void KeRenderState::Begin3D()
{
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

void KeRenderState::SetCulling(bool on)
{
    if (on) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void KeRenderState::SetBlending(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

bool KeRenderState::CullingOn()
{
    return glIsEnabled(GL_CULL_FACE) == GL_TRUE;
}

void KeRenderState::CullFaces(KeCullFace face)
{
    glCullFace(face == KeCullFace::Front ? GL_FRONT : GL_BACK);
}

void KeRenderState::SelectTextureUnit(int32_t unit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// The stencil goes with the depth: where the two share their words (the
// scene's target), a clear of the depth alone keeps the stencil's bits of
// every sample, a read and a masked write of each, while clearing both writes
// them outright. Nothing draws with the stencil, so no pixel changes.
void KeRenderState::ClearColourAndDepth()
{
    KeFirstDraws::NoteClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void KeRenderState::ClearDepth()
{
    KeFirstDraws::NoteClear(GL_DEPTH_BUFFER_BIT);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void KeRenderState::BindDefaultFramebuffer()
{
    KeTargetSwitch::Before(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void KeRenderState::SetScissor(const KePixelRect& rect)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x0, rect.y0, rect.Width(), rect.Height());
}

void KeRenderState::NoScissor()
{
    glDisable(GL_SCISSOR_TEST);
}
