// The present's first draws over a 3D scene, made ahead of the first 3D frame.
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/Shader/KeShader.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

// Each call makes one draw, chosen by number: draw 0 goes through ComposeParts, while 1 and 2 set
// the window's state here and draw the full quad cut to one pixel. False comes back before any
// state is touched, so the same number can be tried again later.
bool KeScreen::RehearseSceneDraw(int32_t draw)
{
    if (!m_openGL || m_presentTexture.Name() == 0) {
        return false;
    }
    // A number out of range counts as done, not as "try later".
    if (draw < 0 || draw >= kSceneDraws) {
        return true;
    }
    // Called for its effect, the result being ignored: draws 0 and 2 need the composed texture to
    // exist.
    m_composed.Holds(Width(), Height());
    if (draw == 0) {
        ComposeParts({KePixelRect{0, 0, 1, 1}});
        // Only one pixel was composed, so the picture must not count as held.
        m_composed.Drop();
        return true;
    }
    KeRenderState::BindDefaultFramebuffer();
    RestoreViewport();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    if (draw == 1) {
        glBindTexture(GL_TEXTURE_2D, m_presentTexture.Name());
        glUseProgram(m_basicShader->Program());
        SetScreenUniforms(m_screenMvp, m_displaySize, m_colourMultiplier, m_renderToTexture);
    } else {
        glBindTexture(GL_TEXTURE_2D, m_composed.Texture());
        glUseProgram(m_plainShader->Program());
        m_plainShader->SetUniformMatrix4("MVP", glm::value_ptr(m_screenMvp));
        m_plainShader->SetUniform1i("textureID", 0);
    }
    // The origin is in play-area pixels and the scissor in window pixels: x = 80 at scale 1.5
    // gives 120, so columns 120 to 121.
    const auto x = static_cast<int32_t>(static_cast<float>(m_letterbox.x) * m_letterbox.scaleX);
    const auto y = static_cast<int32_t>(static_cast<float>(m_letterbox.y) * m_letterbox.scaleY);
    KeRenderState::SetScissor({x, y, x + 1, y + 1});
    KePrimitives::DrawQuad(nullptr);
    KeRenderState::NoScissor();
    return true;
}
