#include "Screen/KeTexture.h"

#include "App/KeAssert.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeTargetSwitch.h"
#include "Screen/Surface/KeSurface.h"

#include <GL/glew.h>
#include <SDL.h>

namespace {
// On the software present path no context is current, and nothing may call OpenGL.
bool HasContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

// Main thread only, as every texture.
uint64_t g_lastGeneration = 0;
} // namespace

KeTexture::KeTexture(KeSurface* surface, KeTextureFilter filter) : m_filter(filter)
{
    m_frames[0] = surface;
    Upload(0);
    Changed();
}

KeTexture::~KeTexture()
{
    for (int32_t frame = 0; frame < FrameCount; ++frame) {
        DeleteTexture(frame);
    }
}

void KeTexture::SetFaceFrames(const int32_t frames[FrameCount])
{
    for (int32_t face = 0; face < FrameCount; ++face) {
        KE_ASSERT(frames[face] >= 0 && frames[face] < FrameCount);
        m_faceMap[face] = frames[face];
    }
    m_faceMapLength = FrameCount;
    Changed();
}

void KeTexture::Bind(int32_t face) const
{
    KE_ASSERT(face >= 0 && face < m_faceMapLength);
    if (HasContext()) {
        glBindTexture(GL_TEXTURE_2D, TextureName(m_faceMap[face]));
        KeDrawStats::CountStateChanges(1);
    }
}

void KeTexture::BindForFace(int32_t face) const
{
    if (HasContext()) {
        glBindTexture(GL_TEXTURE_2D, TextureName(FrameForFace(face)));
        KeDrawStats::CountStateChanges(1);
    }
}

int32_t KeTexture::FrameForFace(int32_t face) const
{
    if (m_faceMapLength == FrameCount && face > 0 && face < FrameCount) {
        return m_faceMap[face];
    }
    return m_faceMap[0];
}

// A picture of the size held goes into the texture's storage: a new texture
// a frame (the Finish's colours run every frame) would cost the driver a
// fresh allocation each time.
void KeTexture::SetSurface(KeSurface* surface)
{
    const KeSurface* held = m_frames[0];
    const bool sameSize = held != nullptr && surface != nullptr && held->Width() == surface->Width() &&
                          held->Height() == surface->Height();
    if (!sameSize) {
        DeleteTexture(0);
    }
    m_frames[0] = surface;
    Upload(0);
    Changed();
}

void KeTexture::Reload()
{
    DeleteTexture(0);
    Upload(0);
    Changed();
}

void KeTexture::SetFrame(KeSurface* surface, int32_t frame)
{
    KE_ASSERT(frame >= 0 && frame < FrameCount);
    // The slot's old texture goes first, so setting a frame again leaks nothing.
    DeleteTexture(frame);
    m_frames[frame] = surface;
    Upload(frame);
    Changed();
}

uint32_t KeTexture::TextureName(int32_t frame) const
{
    KE_ASSERT(frame >= 0 && frame < FrameCount);
    if (m_pending[frame]) {
        m_pending[frame] = false;
        UploadNow(frame);
    }
    return m_textures[frame];
}

KeSurface* KeTexture::FrameSurface(int32_t frame) const
{
    KE_ASSERT(frame >= 0 && frame < FrameCount);
    return m_frames[frame];
}

void KeTexture::Upload(int32_t frame)
{
    KE_ASSERT(m_frames[frame] != nullptr);
    // Made when first drawn: textures that only the 3D view draws cost no
    // driver memory in the menus, and a frame drawn on again before it is
    // shown is uploaded once.
    m_pending[frame] = HasContext();
}

void KeTexture::UploadNow(int32_t frame) const
{
    const KeSurface* source = m_frames[frame];
    KeSurface copy(source->Width(), source->Height());
    copy.CopyFrom(*source);
    copy.ApplyColorKey(KeSurface::KeyColor, true);
    if (m_textures[frame] != 0) {
        // New pixels for a texture that a scene not yet rendered draws: the
        // driver ends that scene itself before it writes them, a pass of its own.
        KeTargetSwitch::BeforeDriverPass();
        copy.UpdateGLTexture(m_textures[frame], m_filter);
        return;
    }
    m_textures[frame] = copy.CreateGLTexture(m_filter);
}

void KeTexture::DeleteTexture(int32_t frame)
{
    m_pending[frame] = false;
    if (m_textures[frame] != 0 && HasContext()) {
        const GLuint name = m_textures[frame];
        glDeleteTextures(1, &name);
    }
    m_textures[frame] = 0;
}

void KeTexture::Changed()
{
    m_generation = ++g_lastGeneration;
}
