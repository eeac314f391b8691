/*
 * Keeps the 3D scene in an off-screen target and hands it on as a plain texture. A pass starts
 * with BeginScenePass or BindForDrawing, which lead drawing into the multisampled framebuffer;
 * Resolve then blits it into the plain one and gives framebuffer 0 back. ShowSceneTexture and
 * ReadPixels read the plain texture, so with multisampling on they show the scene as of the last
 * Resolve. KeTargetSwitch is told of each change of target in these passes before the bind is
 * made.
 */
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include "App/KeAssert.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTargetSwitch.h"
#include "Screen/Shader/KeFirstDraws.h"
#include "Screen/Surface/KeSurface.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

namespace {
// Zeroing the name after the delete is what lets Release run twice: glGenFramebuffers never hands
// out 0, so 0 marks a target that does not exist. The two helpers below keep the same rule.
void DeleteFramebuffer(uint32_t& name)
{
    if (name != 0) {
        glDeleteFramebuffers(1, &name);
        name = 0;
    }
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name != 0) {
        glDeleteRenderbuffers(1, &name);
        name = 0;
    }
}

void DeleteTexture(uint32_t& name)
{
    if (name != 0) {
        glDeleteTextures(1, &name);
        name = 0;
    }
}
} // namespace

KeTextureRenderer::KeTextureRenderer(uint32_t width, uint32_t height, float scale)
    : m_width(width), m_height(height), m_scale(scale)
{
    // Multisampling is still at its default of on here, so a later SetMultisampling(false) only
    // changes where drawing goes; it neither frees nor makes a target.
    Init();
}

KeTextureRenderer::~KeTextureRenderer()
{
    Release();
}

int32_t KeTextureRenderer::TargetWidth() const
{
    // The product is taken in float and the cast drops the fraction: a width of 1023 at scale 0.5
    // gives 511.5, so 511. Both targets take their size from here, which keeps their rectangles
    // equal for the blit in Resolve.
    return static_cast<int32_t>(static_cast<float>(m_width) * m_scale);
}

int32_t KeTextureRenderer::TargetHeight() const
{
    return static_cast<int32_t>(static_cast<float>(m_height) * m_scale);
}

bool KeTextureRenderer::Init()
{
    if (m_multisampling && !InitMultisampled()) {
        return false;
    }
    if (m_plainTarget && !InitPlain()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool KeTextureRenderer::InitMultisampled()
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::printf("Maximum Samples supported for MSAA: %i\n", maxSamples);
    // The request for 8 samples is lowered to the driver's limit; with a limit of 4, Samples()
    // reports 4 from here on. The colour texture and the depth renderbuffer below must use this
    // same count, or the framebuffer is incomplete.
    if (m_samples > maxSamples) {
        m_samples = maxSamples;
    }
    glEnable(GL_MULTISAMPLE);
    glGenFramebuffers(1, &m_msaaFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
    glGenTextures(1, &m_msaaTexture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_msaaTexture);
    // The last argument asks for fixed sample locations. OpenGL demands them when a framebuffer
    // mixes a multisampled texture with a renderbuffer, as this one does.
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, m_samples, GL_RGB, TargetWidth(), TargetHeight(), GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, m_msaaTexture, 0);
    glGenRenderbuffers(1, &m_msaaDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH24_STENCIL8, TargetWidth(), TargetHeight());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("Failed to bind MSAA Framebuffer: 0x%x\n", status);
        KE_ASSERT(status == GL_FRAMEBUFFER_COMPLETE);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool KeTextureRenderer::InitPlain()
{
    glGenTextures(1, &m_plainTexture);
    glBindTexture(GL_TEXTURE_2D, m_plainTexture);
    // A null pointer reserves storage without filling it, so the texture's content is undefined
    // until something is drawn or resolved into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TargetWidth(), TargetHeight(), 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. Only level 0 exists, so without this line the
    // texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_plainFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_plainFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_plainTexture, 0);
    // This depth buffer serves scenes drawn straight into the plain target; Resolve copies colour
    // only and leaves it alone.
    glGenRenderbuffers(1, &m_plainDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_plainDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, TargetWidth(), TargetHeight());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_plainDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("Failed to bind Framebuffer: 0x%x\n", status);
        KE_ASSERT(status == GL_FRAMEBUFFER_COMPLETE);
        return false;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void KeTextureRenderer::BeginScenePass() const
{
    // Binding comes first because a clear acts on whatever framebuffer is bound for drawing.
    BindForDrawing();
    KeRenderState::ClearColourAndDepth();
}

void KeTextureRenderer::BindForDrawing() const
{
    glViewport(0, 0, TargetWidth(), TargetHeight());
    // Nothing of the scene goes through the window's framebuffer, whose pixels
    // depend on the window (its size, whether it is covered).
    if (m_multisampling && m_msaaFramebuffer != 0) {
        KeTargetSwitch::Before(m_msaaFramebuffer);
        // Only drawing goes to the multisampled target. Reads are pointed at framebuffer 0,
        // whereas the plain branch below binds its framebuffer for both.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_msaaFramebuffer);
    } else if (m_plainTarget) {
        KeTargetSwitch::Before(m_plainFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_plainFramebuffer);
    }
}

void KeTextureRenderer::Resolve(KeScreen* screen)
{
    Resolve(screen, {KePixelRect::Whole(TargetWidth(), TargetHeight())});
}

void KeTextureRenderer::Resolve(KeScreen* screen, const std::vector<KePixelRect>& parts)
{
    // With no part the function leaves before BackToScreen, so the scene target and its viewport
    // stay in force.
    if (parts.empty()) {
        return;
    }
    // With multisampling off the scene was drawn into the plain texture already, so there is
    // nothing to blit, but the screen is still told of the change below.
    if (m_multisampling && m_msaaFramebuffer != 0 && m_plainTarget) {
        KeTargetSwitch::Before(m_plainFramebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_plainFramebuffer);
        for (const KePixelRect& part : parts) {
            KeTargetSwitch::BeforeDriverPass();
            KeFirstDraws::Note(KeFirstDraws::Mesh::Blit, m_samples);
            // Source and destination are the same rectangle because OpenGL refuses to scale while
            // resolving samples.
            glBlitFramebuffer(part.x0, part.y0, part.x1, part.y1, part.x0, part.y0, part.x1, part.y1,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    if (screen) {
        for (const KePixelRect& part : parts) {
            screen->MarkSceneChanged(part, TargetWidth(), TargetHeight());
        }
    }
    BackToScreen(screen);
}

void KeTextureRenderer::BindSceneTexture() const
{
    if (!m_plainTarget) {
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ShowSceneTexture();
}

void KeTextureRenderer::ShowSceneTexture() const
{
    if (!m_plainTarget) {
        return;
    }
    // Unit 1 stays the active one afterwards, so code that binds a texture next must select its
    // own unit first.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_plainTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
}

KeSurface* KeTextureRenderer::ReadPixels() const
{
    const int32_t width = TargetWidth();
    const int32_t height = TargetHeight();
    // Unit 0 is selected first so that the texture bound on unit 1 for the screen is not replaced.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_plainTexture);
    // Four bytes per texel; the casts come before the product so that it is computed in size_t,
    // not in 32 bits.
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The driver ends a scene that draws into the texture before it reads it
    // back: a pass of its own, whoever called this and whatever came before.
    KeTargetSwitch::BeforeDriverPass();
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    KeSurface* surface = new KeSurface(width, height);
    uint32_t* pixels = surface->Pixels();
    for (int32_t y = 0; y < height; ++y) {
        // OpenGL rows run bottom-up.
        const uint8_t* texel = bytes.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4u;
        // Pitch is counted in pixels here, and rows are stepped by it rather than by width because
        // a surface row may be longer than its visible part.
        uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * surface->Pitch();
        for (int32_t x = 0; x < width; ++x, texel += 4) {
            // The texel's own alpha is dropped and full opacity put in: red 0x12, green 0x34 and
            // blue 0x56 become 0xFF123456.
            row[x] = 0xFF000000u | static_cast<uint32_t>(texel[0]) << 16 | static_cast<uint32_t>(texel[1]) << 8 |
                     static_cast<uint32_t>(texel[2]);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return surface;
}

void KeTextureRenderer::EndPass(KeScreen* screen)
{
    // Leaves the target without a blit and without marking the scene as changed, unlike Resolve.
    BackToScreen(screen);
}

// The window needs no clearing: the frame's start cleared it, and nothing of
// the scene is drawn on it.
void KeTextureRenderer::BackToScreen(KeScreen* screen)
{
    KeTargetSwitch::Before(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (screen) {
        // BindForDrawing set the viewport to the target's size, so the screen has to put its own
        // back; without a screen the target's viewport remains.
        screen->RestoreViewport();
    }
}

void KeTextureRenderer::Release()
{
    // Framebuffers go before the images attached to them. The context that made the names must
    // still be current, which also holds for the destructor.
    DeleteFramebuffer(m_msaaFramebuffer);
    DeleteFramebuffer(m_plainFramebuffer);
    DeleteRenderbuffer(m_msaaDepthStencil);
    DeleteRenderbuffer(m_plainDepth);
    DeleteTexture(m_msaaTexture);
    DeleteTexture(m_plainTexture);
}
