#pragma once
// The least work a 3D frame of the game's sizes asks of the OpenGL driver: in
// a hidden window of its own (so that the game's window keeps the focus) and
// a context of its own, each frame clears a 640 x 640
// target of 4 samples a pixel (colour, and depth with stencil, cleared
// together), draws opaque full-screen layers into it back to front, each
// fragment fetching one texel of a 640 x 640 picture and comparing four
// depths of a shadow map four times the screen's size in each direction,
// resolves the target into a plain texture and presents that on the window.
// Any frame of the game's 3D view does at least this much; its cost is what
// the game's frame is measured against.
#include <GL/glew.h>
#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace benchfloor {

constexpr int32_t kSide = 640;
constexpr int32_t kSamples = 4;
constexpr int32_t kShadowScale = 4;
// What the driver stores per texel, or per sample of the multisampled
// target: RGB colour and 24-bit depth with stencil in four bytes each, the
// shadow map's 16-bit depth in two.
constexpr int64_t kColourBytes = 4;
constexpr int64_t kDepthStencilBytes = 4;
constexpr int64_t kShadowDepthBytes = 2;

// A texture of that side with every level of its mipmap chain.
constexpr int64_t MipmappedBytes(int64_t side, int64_t bytesPerTexel)
{
    int64_t bytes = 0;
    for (; side >= 1; side /= 2) {
        bytes += side * side * bytesPerTexel;
    }
    return bytes;
}

// What the floor's targets and textures take, from their sizes: the
// multisampled colour and depth-stencil, the shadow map, the plain target
// that the frame is resolved into and the picture.
constexpr int64_t TargetBytes()
{
    constexpr int64_t pixels = static_cast<int64_t>(kSide) * kSide;
    constexpr int64_t shadowSide = static_cast<int64_t>(kSide) * kShadowScale;
    return pixels * kSamples * (kColourBytes + kDepthStencilBytes) + shadowSide * shadowSide * kShadowDepthBytes +
           pixels * kColourBytes + MipmappedBytes(kSide, kColourBytes);
}

class FrameFloor {
public:
    // Leaves the context that was current before current again.
    FrameFloor()
    {
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        m_window = SDL_CreateWindow("", 0, 0, kSide, kSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window != nullptr ? SDL_GL_CreateContext(m_window) : nullptr;
        if (m_context != nullptr) {
            glewExperimental = GL_TRUE;
            GLint major = 0;
            GLint minor = 0;
            if (glewInit() == GLEW_OK) {
                glGetIntegerv(GL_MAJOR_VERSION, &major);
                glGetIntegerv(GL_MINOR_VERSION, &minor);
            }
            m_ready = (major > 3 || (major == 3 && minor >= 3)) && Build();
            SDL_GL_SetSwapInterval(0);
        }
        if (previousContext != nullptr) {
            SDL_GL_MakeCurrent(previousWindow, previousContext);
        }
    }
    ~FrameFloor()
    {
        if (m_context != nullptr) {
            SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
            SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
            SDL_GL_MakeCurrent(m_window, m_context);
            Release();
            SDL_GL_MakeCurrent(nullptr, nullptr);
            SDL_GL_DeleteContext(m_context);
            if (previousContext != nullptr && previousContext != m_context) {
                SDL_GL_MakeCurrent(previousWindow, previousContext);
            }
        }
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
        }
    }
    FrameFloor(const FrameFloor&) = delete;
    FrameFloor& operator=(const FrameFloor&) = delete;

    bool Ready() const { return m_ready; }

    // CPU seconds of every thread of the process for `frames` frames of
    // `layers` layers, each frame finished before the next begins.
    double Measure(int32_t layers, int32_t frames)
    {
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        SDL_GL_MakeCurrent(m_window, m_context);
        // The first frame after a pause warms the driver's caches.
        Frame(layers);
        const std::clock_t start = std::clock();
        for (int32_t i = 0; i < frames; ++i) {
            Frame(layers);
        }
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        if (previousContext != nullptr) {
            SDL_GL_MakeCurrent(previousWindow, previousContext);
        }
        return seconds;
    }

private:
    void Frame(int32_t layers)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
        glViewport(0, 0, kSide, kSide);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(m_layerProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_picture);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap);
        glBindVertexArray(m_vertexArray);
        for (int32_t layer = 0; layer < layers; ++layer) {
            // Back to front: every layer is shaded on every pixel.
            glUniform1f(m_depthLocation, 0.5f - 0.1f * static_cast<float>(layer));
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_plainFramebuffer);
        glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(m_presentProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_plainTexture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(m_window);
        glFinish();
    }

    bool Build()
    {
        m_layerProgram = Program(kLayerVertex, kLayerFragment);
        m_presentProgram = Program(kLayerVertex, kPresentFragment);
        if (m_layerProgram == 0 || m_presentProgram == 0) {
            return false;
        }
        glUseProgram(m_layerProgram);
        glUniform1i(glGetUniformLocation(m_layerProgram, "picture"), 0);
        glUniform1i(glGetUniformLocation(m_layerProgram, "shadowMap"), 1);
        m_depthLocation = glGetUniformLocation(m_layerProgram, "depth");
        glUseProgram(m_presentProgram);
        glUniform1i(glGetUniformLocation(m_presentProgram, "picture"), 0);
        glUniform1f(glGetUniformLocation(m_presentProgram, "depth"), 0.0f);
        glUseProgram(0);
        BuildQuad();
        BuildPicture();
        BuildShadowMap();
        return BuildTargets();
    }

    void BuildQuad()
    {
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    // A picture with a pattern, so that neighbouring fragments read different texels.
    void BuildPicture()
    {
        std::vector<uint32_t> texels(static_cast<size_t>(kSide) * kSide);
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        }
        glGenTextures(1, &m_picture);
        glBindTexture(GL_TEXTURE_2D, m_picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // Depths that vary across the map, compared with filtering.
    void BuildShadowMap()
    {
        const int32_t side = kSide * kShadowScale;
        std::vector<float> depths(static_cast<size_t>(side) * side);
        for (size_t i = 0; i < depths.size(); ++i) {
            depths[i] = static_cast<float>((i * 40503u) % 1000u) / 1000.0f;
        }
        glGenTextures(1, &m_shadowMap);
        glBindTexture(GL_TEXTURE_2D, m_shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     depths.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }

    bool BuildTargets()
    {
        glGenFramebuffers(1, &m_msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
        glGenTextures(1, &m_msaaColour);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_msaaColour);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, kSamples, GL_RGB, kSide, kSide, GL_TRUE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, m_msaaColour, 0);
        glGenRenderbuffers(1, &m_msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH24_STENCIL8, kSide, kSide);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepth);
        const bool msaaComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenTextures(1, &m_plainTexture);
        glBindTexture(GL_TEXTURE_2D, m_plainTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &m_plainFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_plainFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_plainTexture, 0);
        const bool plainComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return msaaComplete && plainComplete;
    }

    static GLuint Program(const char* vertexSource, const char* fragmentSource)
    {
        const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glBindAttribLocation(program, 0, "corner");
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            return 0;
        }
        return program;
    }

    static GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    void Release()
    {
        glDeleteProgram(m_layerProgram);
        glDeleteProgram(m_presentProgram);
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        for (GLuint* texture : {&m_picture, &m_shadowMap, &m_msaaColour, &m_plainTexture}) {
            glDeleteTextures(1, texture);
        }
        glDeleteRenderbuffers(1, &m_msaaDepth);
        glDeleteFramebuffers(1, &m_msaaFramebuffer);
        glDeleteFramebuffers(1, &m_plainFramebuffer);
    }

    static constexpr const char* kLayerVertex = R"(#version 330
in vec2 corner;
uniform float depth;
out vec2 uv;
void main()
{
    gl_Position = vec4(corner, depth, 1.0);
    uv = corner * 0.5 + 0.5;
}
)";
    // What the block program does on a textured, lit, shadowed fragment.
    static constexpr const char* kLayerFragment = R"(#version 330
in vec2 uv;
out vec4 color;
uniform sampler2D picture;
uniform sampler2DShadow shadowMap;
uniform float depth;
void main()
{
    vec4 texel = texture(picture, uv);
    vec2 step = vec2(1.0 / 2560.0);
    vec3 p = vec3(uv * 0.9 + 0.05, depth * 0.5 + 0.5);
    float lit = texture(shadowMap, vec3(p.xy + vec2(-step.x, -step.y), p.z));
    lit += texture(shadowMap, vec3(p.xy + vec2(step.x, -step.y), p.z));
    lit += texture(shadowMap, vec3(p.xy + vec2(-step.x, step.y), p.z));
    lit += texture(shadowMap, vec3(p.xy + vec2(step.x, step.y), p.z));
    color = vec4(texel.rgb * (0.55 + 0.45 * lit / 4.0), texel.a);
}
)";
    static constexpr const char* kPresentFragment = R"(#version 330
in vec2 uv;
out vec4 color;
uniform sampler2D picture;
void main()
{
    color = texture(picture, uv);
}
)";

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_ready = false;
    GLuint m_layerProgram = 0;
    GLuint m_presentProgram = 0;
    GLint m_depthLocation = -1;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_picture = 0;
    GLuint m_shadowMap = 0;
    GLuint m_msaaFramebuffer = 0;
    GLuint m_msaaColour = 0;
    GLuint m_msaaDepth = 0;
    GLuint m_plainFramebuffer = 0;
    GLuint m_plainTexture = 0;
};

} // namespace benchfloor
