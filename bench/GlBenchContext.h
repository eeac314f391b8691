#pragma once
// A hidden window with an OpenGL context for the benchmarks of 3D frames.
#include "Screen/KePrimitives.h"
#include "Screen/KeScreen.h"

#include <GL/glew.h>
#include <SDL.h>

namespace benchgl {

// A hidden window with an OpenGL context of 3.3 or higher, current while it lives.
class GlContext {
public:
    GlContext()
    {
        if (!KeScreen::StartVideoSubsystem()) {
            return;
        }
        m_window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window != nullptr ? SDL_GL_CreateContext(m_window) : nullptr;
        glewExperimental = GL_TRUE;
        GLint major = 0;
        GLint minor = 0;
        if (m_context != nullptr && glewInit() == GLEW_OK) {
            glGetIntegerv(GL_MAJOR_VERSION, &major);
            glGetIntegerv(GL_MINOR_VERSION, &minor);
        }
        m_ready = major > 3 || (major == 3 && minor >= 3);
    }
    ~GlContext()
    {
        if (m_context != nullptr) {
            KePrimitives::ReleaseBuffers();
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool Ready() const { return m_ready; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_ready = false;
};

} // namespace benchgl
