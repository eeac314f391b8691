#include "Screen/KeScreen.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Input/KeInput.h"
#include "Platform/SystemCursors.h"
#include "Platform/WindowLoss.h"
#include "Platform/WindowManager.h"
#include "Screen/KeCursorKind.h"
#include "Screen/KeDrawUniforms.h"
#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeTargetSwitch.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeImage.h"

#include <GL/glew.h>
#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
// When the display server does not answer, SDL falls back to a driver
// without windows, whose contexts GLEW cannot use; only a user who asks for
// one gets it.
bool IsWindowlessFallback()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool windowless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return windowless && (asked == nullptr || std::strcmp(asked, driver) != 0);
}

constexpr double kCappedFrameMs = 1000.0 / 60.0;

// The debug cube: a step of the held arrow keys and of the spin per frame,
// the spin's wrap, and its view (the field of view is taken as radians, as
// the view was first tuned with).
constexpr float kCubeStep = 0.1f;
constexpr float kCubeSpin = 0.005f;
constexpr float kCubeSpinWrap = 90.0f;
constexpr float kCubeFieldOfView = 45.0f;
constexpr float kCubeNear = 1.0f;
constexpr float kCubeFar = 200.0f;

} // namespace

bool KeScreen::StartVideoSubsystem()
{
    // A display server that many clients reach at once, or one resetting after
    // its last client left, may refuse a client for a moment; a few short
    // retries ride that out.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (!IsWindowlessFallback()) {
                return true;
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            SDL_SetError("the display did not answer");
        }
        SDL_Delay(100);
    }
    return false;
}

void SetMagentaColorKey(SDL_Surface* surface)
{
    SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 255, 0, 255));
}

KeScreen::KeScreen(int32_t width, int32_t height, const KeScreenOptions& options)
    : m_fullscreen(options.fullscreen), m_centred(options.centred), m_windowIconPath(options.windowIconPath),
      m_requireOpenGL(options.requireOpenGL), m_errorMessageSuffix(options.errorMessageSuffix)
{
    KeSurface::SetDefaultFormat(0, 0, 0, 0);
    if (!StartVideoSubsystem()) {
        KeFatalHalt("Error: Could not open the screen",
                    std::string("Unable to start the video subsystem: ") + SDL_GetError() + m_errorMessageSuffix);
    }
    CreateWindowAndBackBuffer(width, height);
    if (m_fullscreen && !platform::HasWindowManager(m_window)) {
        FillDisplayByHand();
    }
    m_openGL = InitOpenGL();
    if (!m_openGL) {
        InitSoftwarePresent();
    }
    EnableVsync();
    if (!m_windowIconPath.empty()) {
        LoadWindowIcon(m_windowIconPath);
    }
    SDL_SetCursor(nullptr);
    const SDL_PixelFormat* format = SdlSurface()->format;
    KeSurface::SetDefaultFormat(format->BitsPerPixel, format->Rmask, format->Gmask, format->Bmask);
    m_letterbox = CurrentLetterbox();
    ResetViewport();
    SDL_AddEventWatch(WatchWindowEvents, this);
}

KeScreen::~KeScreen()
{
    Destroy();
}

void KeScreen::CreateWindowAndBackBuffer(int32_t width, int32_t height)
{
    Free();
    const int position = m_centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (m_fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_window = SDL_CreateWindow("", position, position, width, height, flags);
    if (!m_window) {
        KeFatalHalt("Error: Could not create the window",
                    std::string("Unable to create the window: ") + SDL_GetError() + m_errorMessageSuffix);
    }
    // No version or profile is asked for: whatever the driver offers, the
    // version test decides between the OpenGL and the software path.
    m_glContext = SDL_GL_CreateContext(m_window);
    // After the context: making it sets X error handlers of its own for a while.
    platform::WatchForWindowLoss(m_window);
    AdoptSdlSurface(CreateSdlSurface(width, height, 0xFF000000u));
}

bool KeScreen::InitOpenGL()
{
    if (!m_glContext) {
        if (m_requireOpenGL) {
            KeFatalHalt("OpenGL Initialization failed", std::string("No OpenGL context could be created: ") +
                                                            SDL_GetError() +
                                                            "\n\nThis application requires version 3.3 or higher. "
                                                            "Try updating your graphic card driver.");
        }
        return false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glewExperimental = GL_TRUE;
    const GLenum glewError = glewInit();
    if (glewError != GLEW_OK) {
        KeFatalHalt("GLEW Initialization failed", std::string("There was an error trying to initialize GLEW. Error: ") +
                                                      reinterpret_cast<const char*>(glewGetErrorString(glewError)));
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string versionText = version ? version : "";
    std::printf("OpenGL version supported by this platform: %s\n\n", versionText.c_str());
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    while (glGetError() != GL_NO_ERROR) {
        // A context below 3.0 does not know the version queries.
    }
    if (!(major > 3 || (major == 3 && minor >= 3))) {
        if (m_requireOpenGL) {
            KeFatalHalt("OpenGL Initialization failed", "OpenGL version " + versionText +
                                                            " detected.\n\nThis application requires version 3.3 or "
                                                            "higher. Try updating your graphic card driver.");
        }
        // The software path makes no OpenGL call, so the context goes.
        SDL_GL_DeleteContext(m_glContext);
        m_glContext = nullptr;
        return false;
    }
    KeDriverWorkarounds::ChooseForCurrentContext();
    m_basicShader = new KeShader("Shaders/BasicShader/BasicShader.vert", "Shaders/BasicShader/BasicShader.frag",
                                 {.errorSuffix = m_errorMessageSuffix});
    for (const char* name : {"MVP", "textureID", "useTexture", "renderedSceneTextureID", "screenDisplaySize",
                             "renderToTexture", "pixelSizeX", "pixelSizeY", "screenColorMultiplier", "greyScale"}) {
        m_basicShader->AddUniform(name);
    }
    m_plainShader = new KeShader("Shaders/BasicShader/BasicShader.vert", "Shaders/PresentShader/PresentShader.frag",
                                 {.errorSuffix = m_errorMessageSuffix});
    m_plainShader->AddUniform("MVP");
    m_plainShader->AddUniform("textureID");
    m_shadowMapShader = KeShader::MakeShadowMap(m_errorMessageSuffix).release();
    m_screenMvp = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 2.0f) *
                  glm::lookAt(glm::vec3(0, 0, 1), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)) * glm::mat4(1.0f);
    m_cubeAngle = 0.0f;
    if (m_drawScreenQuad) {
        KePrimitives::CreateQuadBuffers();
    }
    return true;
}

void KeScreen::InitSoftwarePresent()
{
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        KeFatalHalt("Error: Could not create the renderer",
                    std::string("Unable to create the renderer: ") + SDL_GetError() + m_errorMessageSuffix);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "best");
    SDL_RenderSetLogicalSize(m_renderer, Width(), Height());
    m_streamingTexture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, Width(), Height());
    if (!m_streamingTexture) {
        KeFatalHalt("Error: Could not create the renderer",
                    std::string("Unable to create the screen texture: ") + SDL_GetError() + m_errorMessageSuffix);
    }
    ReleaseRendererContext();
}

void KeScreen::ReleaseRendererContext() const
{
    // An SDL renderer that draws with OpenGL leaves its own context current;
    // the game must not see it, or its texture uploads would land there.
    if (m_renderer && SDL_GL_GetCurrentContext()) {
        SDL_GL_MakeCurrent(m_window, nullptr);
    }
}

void KeScreen::LoadWindowIcon(const std::string& path)
{
    KeImage icon(nullptr, 0, 0, nullptr, path);
    SetMagentaColorKey(icon.SdlSurface());
    SDL_SetWindowIcon(m_window, icon.SdlSurface());
}

void KeScreen::Destroy()
{
    SDL_DelEventWatch(WatchWindowEvents, this);
    if (m_glContext) {
        // GL objects go while their context still exists.
        SDL_GL_MakeCurrent(m_window, m_glContext);
        delete m_basicShader;
        delete m_plainShader;
        delete m_shadowMapShader;
        m_presentTexture.Release();
        m_composed.Release();
        KeTargetSwitch::Release();
        KePrimitives::ReleaseBuffers();
    }
    m_cubeUniforms.reset();
    m_basicShader = nullptr;
    m_plainShader = nullptr;
    m_shadowMapShader = nullptr;
    if (m_streamingTexture) {
        SDL_DestroyTexture(m_streamingTexture);
        m_streamingTexture = nullptr;
    }
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    platform::ReleaseSystemCursors();
    if (m_glContext) {
        SDL_GL_DeleteContext(m_glContext);
        m_glContext = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    platform::SettleWindowLoss();
    Free();
    SDL_Quit();
}

void KeScreen::PrepareFrame()
{
    m_windowClearDue = true;
    m_framePrepared = true;
}

void KeScreen::Present(float frameTime)
{
    if (!m_framePrepared) {
        std::printf("Warning: Screen not prepared for frame!\n");
        KE_ASSERT(m_framePrepared);
    }
    m_framePrepared = false;
    m_presentCount.fetch_add(1);
    if (m_fpsOverlay) {
        DrawFpsOverlay(frameTime);
    }
    DrawCursor();
    FollowWindowSize();
    if (m_openGL) {
        m_lastPresentDrew = PresentOpenGL();
    } else {
        PresentSoftware();
        m_lastPresentDrew = true;
    }
    // Without a swap there is no vertical sync to wait for.
    if (!m_vsyncActive || !m_lastPresentDrew) {
        CapFrameRate();
    }
}

void KeScreen::DrawFpsOverlay(float frameTime)
{
    // Shown only when the swap interval really took, not merely when asked for.
    const bool vsync = m_vsyncActive;
    const std::string text = std::string(vsync ? "VSYNC + " : "") + "FPS: " + std::to_string(m_shownFps);
    const uint32_t colour = vsync ? m_fpsColours.vsyncText : m_fpsColours.text;
    const uint32_t background = vsync ? m_fpsColours.vsyncBackground : m_fpsColours.background;
    DrawTextEx(colour, static_cast<int32_t>(static_cast<float>(Width()) * 0.5f), 10,
               {.size = 4, .weight = 4, .letterSpacing = 1, .centreX = true, .background = background}, true, text);
    // Two frames within one SDL tick have a frame time of 0: no sample.
    if (frameTime > 0.0f) {
        m_fpsFrames += 1;
        m_fpsSum += static_cast<int32_t>(1.0 / static_cast<double>(frameTime));
    }
    const uint64_t now = GetMilliseconds();
    if (now > m_lastFpsUpdate && now - m_lastFpsUpdate > 500 && m_fpsFrames > 0) {
        m_shownFps = m_fpsSum / m_fpsFrames;
        m_fpsSum = 0;
        m_fpsFrames = 0;
        m_lastFpsUpdate = now;
    }
}

void KeScreen::DrawCursor()
{
    if (KeMouseOutsideWindow) {
        return;
    }
    if (KeCursorMode == KeCursorImage && m_cursorImage && m_input) {
        platform::HideCursor();
        if (m_input->MouseX() >= 0 && m_input->MouseY() >= 0) {
            BlitKeyed(*m_cursorImage, m_input->MouseX(), m_input->MouseY(), false, KeyColor);
        }
        return;
    }
    ApplyCursor();
}

bool KeScreen::PresentOpenGL()
{
    const int32_t rows = std::clamp(static_cast<int32_t>(static_cast<float>(Height()) * m_displaySize), 1, Height());
    m_presentTexture.Update(Pixels(), Width(), rows, Pitch(), SdlSurface()->format->Rmask == 0x000000FFu, KeyColor);
    GLint sceneTexture = 0;
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &sceneTexture);
    glActiveTexture(GL_TEXTURE0);
    const QuadInputs quad{m_displaySize, m_colourMultiplier, m_renderToTexture, sceneTexture, m_letterbox};
    // An idle frame (a menu nobody touches) would otherwise cost the driver a
    // full-window draw and swap for the picture already on screen.
    const int redraws = m_framesToRedraw.load();
    // The spinning cube changes every frame.
    if (m_presentTexture.UploadedRows() == 0 && !m_sceneChanged && redraws == 0 && quad == m_shownQuad &&
        !m_drawDebugCube) {
        return false;
    }
    if (redraws > 0) {
        m_framesToRedraw.fetch_sub(1);
    }
    // A quad of other inputs shows another picture throughout.
    KeDirtyRects changed = ChangedParts();
    if (!(quad == m_shownQuad)) {
        changed.AddWhole();
    }
    m_shownQuad = quad;
    m_sceneChanged = false;
    m_sceneChangedPart = {};
    glEnable(GL_TEXTURE_2D);
    if (m_drawDebugCube) {
        ClearWindowIfDue();
        DrawScreenCube();
    }
    if (m_drawScreenQuad) {
        DrawScreenQuad(changed);
    }
    // Nothing drawn on it: the window is still shown cleared.
    ClearWindowIfDue();
    KeTargetSwitch::BeforeDriverPass();
    SDL_GL_SwapWindow(m_window);
    m_swapCount.fetch_add(1);
    return true;
}

void KeScreen::RedrawAtNextPresent()
{
    if (m_framesToRedraw.load() < 1) {
        m_framesToRedraw.store(1);
    }
}

int KeScreen::WatchWindowEvents(void* screen, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: static_cast<KeScreen*>(screen)->m_framesToRedraw.store(kRedrawFrames); break;
        default: break;
        }
    }
    return 1;
}

void KeScreen::PresentSoftware()
{
    ApplyColorKey(KeyColor, false);
    SDL_UpdateTexture(m_streamingTexture, nullptr, Pixels(), Pitch() * static_cast<int>(sizeof(uint32_t)));
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_streamingTexture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    m_swapCount.fetch_add(1);
    ReleaseRendererContext();
    SDL_Delay(1);
}

void KeScreen::CapFrameRate()
{
    const double now = static_cast<double>(GetMilliseconds());
    // The first frame, or one that fell a whole frame behind, starts the
    // schedule afresh instead of racing to catch up.
    if (m_nextFrameDue <= 0.0 || now >= m_nextFrameDue + kCappedFrameMs || m_nextFrameDue - now > 2 * kCappedFrameMs) {
        m_nextFrameDue = now;
    } else if (now < m_nextFrameDue) {
        SleepMilliseconds(static_cast<uint32_t>(m_nextFrameDue - now));
    }
    m_nextFrameDue += kCappedFrameMs;
}

void KeScreen::SetFpsOverlay(bool on, const KeFpsOverlayColours& colours, float frameTime)
{
    m_fpsOverlay = on;
    if (on) {
        m_fpsColours = colours;
        return;
    }
    m_shownFps = frameTime > 0.0f ? static_cast<int32_t>(1.0 / static_cast<double>(frameTime)) : 0;
    m_fpsSum = 0;
    m_fpsFrames = 0;
    m_lastFpsUpdate = GetMilliseconds();
}

void KeScreen::EnableVsync()
{
    if (m_vsyncRequested) {
        return;
    }
    m_vsyncRequested = true;
    if (!m_openGL) {
        return;
    }
    if (SDL_GL_SetSwapInterval(1) == 0) {
        m_vsyncActive = true;
        return;
    }
    // Not every display has a swap interval (a virtual X server has none);
    // the frame rate is capped instead.
    std::printf("Warning: Unable to set vertical synchronization on (%s); frames are capped at 60 per second.\n",
                SDL_GetError());
}

void KeScreen::SetFullscreen(bool on, KeInput* input)
{
    if (on == m_fullscreen) {
        return;
    }
    if (on && !platform::HasWindowManager(m_window)) {
        FillDisplayByHand();
    } else if (!on && m_filledByHand) {
        LeaveDisplayFilledByHand();
    } else {
        SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    m_fullscreen = on;
    m_letterbox = CurrentLetterbox();
    ResetViewport();
    if (input) {
        input->UpdateViewport();
    }
}

// Without a window manager nobody carries out SDL's full-screen request: the
// window would keep its size and place while SDL took it for the display's
// and scaled the picture for that, cut at the window's edge. A window without
// borders over the whole display is full screen there.
void KeScreen::FillDisplayByHand()
{
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &display) != 0) {
        return;
    }
    SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
    SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, display.x, display.y);
    SDL_SetWindowSize(m_window, display.w, display.h);
    m_filledByHand = true;
}

void KeScreen::LeaveDisplayFilledByHand()
{
    SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
    SDL_SetWindowBordered(m_window, SDL_TRUE);
    m_filledByHand = false;
}

void KeScreen::FollowWindowSize()
{
    const KeLetterbox current = CurrentLetterbox();
    if (current == m_letterbox) {
        return;
    }
    m_letterbox = current;
    m_framesToRedraw.store(kRedrawFrames);
    ResetViewport();
    if (m_input) {
        m_input->UpdateViewport();
    }
}

KeLetterbox KeScreen::CurrentLetterbox() const
{
    if (m_openGL) {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        return ComputeLetterbox(width, height, Width(), Height());
    }
    SDL_Rect viewport{};
    KeLetterbox box;
    SDL_RenderGetViewport(m_renderer, &viewport);
    SDL_RenderGetScale(m_renderer, &box.scaleX, &box.scaleY);
    box.x = viewport.x;
    box.y = viewport.y;
    ReleaseRendererContext();
    return box;
}

void KeScreen::ResetViewport()
{
    m_windowClearDue = true;
    RestoreViewport();
}

// Made right before the first draw on the window, after any drawing into a
// picture of its own (the composition): a software rasteriser draws the clear
// and the window's quad in one go instead of finishing the clear on its own.
// Not made at all where it would show nowhere: the quad alone, opaque and
// without a depth test, covering every pixel of a window without bars.
void KeScreen::ClearWindowIfDue()
{
    if (!m_windowClearDue) {
        return;
    }
    if (m_drawScreenQuad && !m_drawDebugCube && QuadCoversWindow()) {
        m_windowClearDue = false;
        return;
    }
    ClearWindow();
}

bool KeScreen::QuadCoversWindow() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    const KeLetterbox& box = m_letterbox;
    return box.x == 0 && box.y == 0 && static_cast<int>(static_cast<float>(Width()) * box.scaleX) >= width &&
           static_cast<int>(static_cast<float>(Height()) * box.scaleY) >= height;
}

// A clear of the whole drawable reaches the letterbox bars; it clears what
// the window's framebuffer holds, whichever framebuffer is bound for drawing.
void KeScreen::ClearWindow()
{
    m_windowClearDue = false;
    KeTargetSwitch::Before(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void KeScreen::RestoreViewport() const
{
    if (!m_openGL) {
        return;
    }
    const KeLetterbox& box = m_letterbox;
    glViewport(static_cast<GLint>(static_cast<float>(box.x) * box.scaleX),
               static_cast<GLint>(static_cast<float>(box.y) * box.scaleY),
               static_cast<GLsizei>(static_cast<float>(Width()) * box.scaleX),
               static_cast<GLsizei>(static_cast<float>(Height()) * box.scaleY));
}

void KeScreen::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(m_window, title.c_str());
}

void KeScreen::BindDefaultFramebuffer() const
{
    if (m_openGL) {
        KeRenderState::BindDefaultFramebuffer();
    }
}

void KeScreen::SetCursorMode(KeCursorKind mode)
{
    KeCursorMode = mode;
    SDL_ShowCursor(SDL_ENABLE);
}

void KeScreen::ApplyCursor()
{
    switch (KeCursorMode) {
    case KeCursorArrow: platform::ShowSystemCursor(platform::SystemCursor::Arrow); break;
    case KeCursorIBeam: platform::ShowSystemCursor(platform::SystemCursor::IBeam); break;
    case KeCursorHand: platform::ShowSystemCursor(platform::SystemCursor::Hand); break;
    case KeCursorImage:
    case KeCursorHidden:
        if (!KeMouseOutsideWindow) {
            platform::HideCursor();
        }
        break;
    default: platform::ShowCurrentCursor(); break;
    }
}

void KeScreen::GetRenderScale(float* x, float* y) const
{
    *x = m_letterbox.scaleX;
    *y = m_letterbox.scaleY;
}

void KeScreen::GetViewportOrigin(int32_t* x, int32_t* y) const
{
    *x = m_letterbox.x;
    *y = m_letterbox.y;
}

void KeScreen::SetScreenUniforms(const glm::mat4& mvp, float displaySize, float colourMultiplier, bool renderToTexture)
{
    const KeShader& shader = *m_basicShader;
    shader.SetUniformMatrix4("MVP", glm::value_ptr(mvp));
    shader.SetUniform1i("textureID", 0);
    shader.SetUniform1i("renderedSceneTextureID", 1);
    shader.SetUniform1f("screenDisplaySize", displaySize);
    shader.SetUniform1f("pixelSizeX", 1.0f / static_cast<float>(Width()));
    shader.SetUniform1f("pixelSizeY", 1.0f / static_cast<float>(Height()));
    shader.SetUniform1f("screenColorMultiplier", colourMultiplier);
    shader.SetUniform1i("renderToTexture", renderToTexture ? 1 : 0);
    shader.SetUniform1i("useTexture", 1);
    shader.SetUniform1i("greyScale", 0);
}

void KeScreen::MarkSceneChanged()
{
    m_sceneChanged = true;
    m_sceneChangedPart = KePixelRect::Whole(Width(), Height());
}

void KeScreen::MarkSceneChanged(const KePixelRect& part, int32_t width, int32_t height)
{
    if (width != Width() || height != Height()) {
        MarkSceneChanged();
        return;
    }
    m_sceneChanged = true;
    m_sceneChangedPart = m_sceneChangedPart.Union({part.x0, height - part.y1, part.x1, height - part.y0});
}

// The back buffer's pixels lie where they show only while it covers every
// row of the screen.
KeDirtyRects KeScreen::ChangedParts() const
{
    KeDirtyRects parts(Width(), Height());
    if (m_displaySize != 1.0f) {
        parts.AddWhole();
        return parts;
    }
    parts.Add(m_presentTexture.Changed());
    parts.Add(m_sceneChangedPart);
    return parts;
}

void KeScreen::DrawScreenQuad(KeDirtyRects& changed)
{
    // The quad's triangles wind clockwise: culling front faces keeps them.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    // An opaque back buffer over the whole screen at full brightness hides
    // the scene: the plain shading shows the same pixels. It needs neither
    // the depth test (the quad is the one thing drawn on the window) nor the
    // blending a 3D pass left on (its output is opaque).
    if (m_presentTexture.Opaque() && m_displaySize == 1.0f && m_colourMultiplier == 1.0f) {
        ClearWindowIfDue();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(m_plainShader->Program());
        m_plainShader->SetUniformMatrix4("MVP", glm::value_ptr(m_screenMvp));
        m_plainShader->SetUniform1i("textureID", 0);
        KePrimitives::DrawQuad(nullptr);
        m_composed.Drop();
        return;
    }
    // A picture that changes throughout frame after frame (a race's moving
    // camera) goes on the window at once: composed first, it would only cost
    // the copy more. Drawn over the cube, the quad keeps the cube's depth test.
    const bool throughout = changed.Whole();
    const bool direct = m_drawDebugCube || (throughout && m_lastChangedThroughout);
    m_lastChangedThroughout = throughout;
    if (!direct) {
        DrawComposedQuad(changed);
        return;
    }
    ClearWindowIfDue();
    if (m_drawDebugCube) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
    }
    glUseProgram(m_basicShader->Program());
    SetScreenUniforms(m_screenMvp, m_displaySize, m_colourMultiplier, m_renderToTexture);
    KePrimitives::DrawQuad(nullptr);
    m_composed.Drop();
}

// Composed upside down, the picture's rows lie top first in its texture, as
// the back buffer's in theirs: the plain shading shows either the same way.
// The quad turned over winds the other way round. The composition is opaque
// and alone in its target: neither depth test nor blending changes a pixel.
//
// A small change is not composed at once: the window shows the picture held,
// and over it, drawn at once, the parts in which the picture lags behind.
// Composing costs a software rasteriser a pass of all its threads over a
// target of its own; the lagging parts cost only their pixels. They are
// composed once they have grown past a share of the screen.
void KeScreen::DrawComposedQuad(KeDirtyRects& changed)
{
    KeDirtyRects behind(Width(), Height());
    if (!m_composed.Holds(Width(), Height())) {
        behind.AddWhole();
    } else {
        for (const KePixelRect& part : m_composedBehind) {
            behind.Add(part);
        }
        for (const KePixelRect& part : changed.Rects()) {
            behind.Add(part);
        }
    }
    m_composedBehind.clear();
    if (behind.Area() * kLaggingShareDenominator > static_cast<int64_t>(Width()) * Height()) {
        ComposeParts(behind.Rects());
    } else {
        m_composedBehind = behind.Rects();
    }
    ClearWindowIfDue();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_composed.Texture());
    glUseProgram(m_plainShader->Program());
    m_plainShader->SetUniformMatrix4("MVP", glm::value_ptr(m_screenMvp));
    m_plainShader->SetUniform1i("textureID", 0);
    KePrimitives::DrawQuad(nullptr);
    DrawLaggingParts();
}

void KeScreen::ComposeParts(const std::vector<KePixelRect>& parts)
{
    // Making the picture's storage took unit 0 from the back buffer.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_presentTexture.Name());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glUseProgram(m_basicShader->Program());
    const glm::mat4 turnedOver = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * m_screenMvp;
    SetScreenUniforms(turnedOver, m_displaySize, m_colourMultiplier, m_renderToTexture);
    for (const KePixelRect& part : parts) {
        m_composed.BeginComposing(part);
        KePrimitives::DrawQuad(nullptr);
    }
    m_composed.EndComposing();
    RestoreViewport();
    glCullFace(GL_FRONT);
}

// Shaded on the window as the composition shades them into the picture: the
// same texels at the same places give the same pixels. Each part takes in a
// pixel of the window around it, for a letterbox's scale that falls between
// pixels: the shading is right wherever it reaches.
void KeScreen::DrawLaggingParts()
{
    if (m_composedBehind.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, m_presentTexture.Name());
    glUseProgram(m_basicShader->Program());
    SetScreenUniforms(m_screenMvp, m_displaySize, m_colourMultiplier, m_renderToTexture);
    const KeLetterbox& box = m_letterbox;
    // A column or a row of the picture (rows from the bottom, as OpenGL
    // counts them) where it lies on the window.
    const auto column = [&box](int32_t x) { return static_cast<float>(box.x + x) * box.scaleX; };
    const auto row = [&box](int32_t y) { return static_cast<float>(box.y + y) * box.scaleY; };
    glEnable(GL_SCISSOR_TEST);
    for (const KePixelRect& part : m_composedBehind) {
        const auto x0 = static_cast<GLint>(std::floor(column(part.x0))) - 1;
        const auto x1 = static_cast<GLint>(std::ceil(column(part.x1))) + 1;
        const auto y0 = static_cast<GLint>(std::floor(row(Height() - part.y1))) - 1;
        const auto y1 = static_cast<GLint>(std::ceil(row(Height() - part.y0))) + 1;
        glScissor(x0, y0, x1 - x0, y1 - y0);
        KePrimitives::DrawQuad(nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
}

void KeScreen::SetDrawDebugCube(bool on)
{
    m_drawDebugCube = on;
    if (on && m_openGL && !m_cubeUniforms) {
        KePrimitives::CreateCubeBuffers();
        m_cubeUniforms = std::make_unique<KeDrawUniforms>();
    }
}

void KeScreen::DrawScreenCube()
{
    if (m_input) {
        m_cubePosition.x +=
            (m_input->IsHeld(KeKey::Right) ? kCubeStep : 0.0f) - (m_input->IsHeld(KeKey::Left) ? kCubeStep : 0.0f);
        m_cubePosition.z +=
            (m_input->IsHeld(KeKey::Up) ? kCubeStep : 0.0f) - (m_input->IsHeld(KeKey::Down) ? kCubeStep : 0.0f);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The quad leaves front faces culled; the cube's faces wind
    // counter-clockwise seen from outside, so its back faces go.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const float aspect = static_cast<float>(Width()) / static_cast<float>(Height());
    const glm::mat4 mvp = glm::perspective(kCubeFieldOfView, aspect, kCubeNear, kCubeFar) *
                          glm::lookAt(glm::vec3(0, 0, 1), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)) *
                          glm::translate(glm::mat4(1.0f), m_cubePosition) *
                          glm::rotate(glm::mat4(1.0f), m_cubeAngle, glm::vec3(1.0f, 1.0f, 1.0f));
    m_cubeAngle += kCubeSpin;
    if (m_cubeAngle > kCubeSpinWrap) {
        m_cubeAngle = 0.0f;
    }
    if (!m_cubeUniforms) {
        m_cubeUniforms = std::make_unique<KeDrawUniforms>();
    }
    m_cubeUniforms->SetMvp(mvp);
    glUseProgram(m_basicShader->Program());
    SetScreenUniforms(mvp, m_displaySize, m_colourMultiplier, m_renderToTexture);
    KePrimitives::DrawCube();
}
