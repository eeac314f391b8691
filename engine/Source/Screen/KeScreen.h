#pragma once

#include "Screen/KeComposedPicture.h"
#include "Screen/KeCursorKind.h"
#include "Screen/KeDirtyRects.h"
#include "Screen/KeFpsOverlayColours.h"
#include "Screen/KeLetterbox.h"
#include "Screen/KePixelRect.h"
#include "Screen/KePresentTexture.h"
#include "Screen/KeScreenOptions.h"
#include "Screen/Surface/KeSurface.h"

#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeDrawUniforms;
class KeInput;
class KeShader;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

// The engine's one screen: the window and the software back buffer (this
// surface) into which every 2D drawing goes. Once per frame Present shows the
// back buffer: on the OpenGL path (a context of 3.3 or higher) it is uploaded
// and drawn on a full-screen quad with the basic program, over the 3D scene;
// otherwise an SDL renderer, which shares nothing with the game, presents it
// and the game makes no OpenGL call at all. Either way the play area is
// letterboxed into the window. The screen also applies the cursor mode, draws
// the FPS overlay, keeps vertical synchronisation and switches full screen.
class KeScreen : public KeSurface {
public:
    KeScreen(int32_t width, int32_t height, const KeScreenOptions& options);
    ~KeScreen() override;

    // Has the window's OpenGL colour and depth buffers cleared (on the OpenGL
    // path) and marks the frame as prepared; Present requires it. Nothing but
    // the present draws on the window, so the clear is made right before the
    // present draws, and not at all in a frame that presents nothing.
    void PrepareFrame();
    void Present(float frameTime);
    // The frames presented so far; safe to read from any thread.
    uint64_t PresentCount() const { return m_presentCount.load(); }
    // The presents that reached the window (a buffer swap, or the software
    // renderer's present); a present whose picture did not change has none.
    // Safe to read from any thread.
    uint64_t SwapCount() const { return m_swapCount.load(); }
    // The next present draws and swaps even when nothing it shows changed:
    // for work that holds the frame loop, so that the window is shown live.
    void RedrawAtNextPresent();

    // On: the overlay's colours; off: the averaging starts afresh.
    void SetFpsOverlay(bool on, const KeFpsOverlayColours& colours, float frameTime);
    // Requests vertical synchronisation once, however often it is called.
    void EnableVsync();
    // Nothing when the state is already on; input, when given, takes the new letterbox.
    void SetFullscreen(bool on, KeInput* input);
    // Has the whole window cleared, bars included (as PrepareFrame does), and
    // puts the OpenGL viewport on the play area (OpenGL path only).
    void ResetViewport();
    // Only the OpenGL viewport back on the play area, clearing nothing.
    void RestoreViewport() const;
    void SetTitle(const std::string& title);
    void BindDefaultFramebuffer() const;

    // SDL's video, on a display with windows (retried while the display
    // server does not answer); false when none came up.
    static bool StartVideoSubsystem();
    static void SetCursorMode(KeCursorKind mode);
    static void ApplyCursor();

    // The letterbox: play-area scale and origin (in play-area pixels).
    void GetRenderScale(float* x, float* y) const;
    void GetViewportOrigin(int32_t* x, int32_t* y) const;

    void SetScreenUniforms(const glm::mat4& mvp, float displaySize, float colourMultiplier, bool renderToTexture);
    // changed: the parts of the picture (rows from the top) that changed.
    void DrawScreenQuad(KeDirtyRects& changed);
    // The debug view: the back buffer on the faces of a spinning cube, which
    // the held arrow keys move (Left and Right sideways, Up and Down nearer
    // and further). Presented before the quad, which covers it while it is on.
    void DrawScreenCube();

    // What the OpenGL present draws the back buffer on: the full-screen quad
    // (on from the start) and the debug cube (off; nothing in the game turns
    // it on). Turning the cube on makes its buffers and draw record.
    void SetDrawScreenQuad(bool on) { m_drawScreenQuad = on; }
    void SetDrawDebugCube(bool on);
    bool DrawsScreenQuad() const { return m_drawScreenQuad; }
    bool DrawsDebugCube() const { return m_drawDebugCube; }
    float CubeAngle() const { return m_cubeAngle; }
    const glm::vec3& CubePosition() const { return m_cubePosition; }
    // The cube's last matrix; none until the cube is turned on.
    const KeDrawUniforms* CubeUniforms() const { return m_cubeUniforms.get(); }

    bool IsOpenGLEnabled() const { return m_openGL; }
    bool IsVsyncRequested() const { return m_vsyncRequested; }
    bool IsVsyncActive() const { return m_vsyncActive; }
    bool IsFullscreen() const { return m_fullscreen; }
    bool IsFramePrepared() const { return m_framePrepared; }
    int32_t ShownFps() const { return m_shownFps; }
    KeShader* BasicShader() const { return m_basicShader; }
    KeShader* ShadowMapShader() const { return m_shadowMapShader; }
    SDL_Window* Window() const { return m_window; }
    // What the OpenGL path's last present uploaded, and whether it drew and
    // swapped at all, for tests and benchmarks.
    const KePresentTexture& PresentTexture() const { return m_presentTexture; }
    bool LastPresentDrew() const { return m_lastPresentDrew; }
    // The present's draws over a 3D scene, each its program's first in its
    // state, so that the driver has made its code for them before the first
    // 3D frame (the scene's texture is bound on unit 1): draw 0 composes the
    // back buffer over the scene into the composed picture (made here when
    // there is none), 1 draws the same on the window at once, 2 shows the
    // composed picture on the window. Each reaches one pixel, of the composed
    // picture, which the next composition draws whole again, or of the
    // window, which every present that shows a picture draws over first.
    // False when it could not draw yet: nothing has been presented.
    static constexpr int32_t kSceneDraws = 3;
    bool RehearseSceneDraw(int32_t draw);
    // A 3D scene was drawn into the texture under the back buffer: the next
    // present draws and swaps even when the back buffer did not change.
    void MarkSceneChanged();
    // Only part of it (rows from the bottom) of a scene of width x height.
    void MarkSceneChanged(const KePixelRect& part, int32_t width, int32_t height);

    // Written by the game: the mouse position for the cursor image; the cursor
    // image of cursor mode 3; the share of rows laid over the 3D view; the
    // colour multiplier; whether the 3D scene is under the back buffer.
    KeInput* Input() const { return m_input; }
    void SetInput(KeInput* input) { m_input = input; }
    void SetDisplaySize(float share) { m_displaySize = share; }
    void SetColourMultiplier(float multiplier) { m_colourMultiplier = multiplier; }
    bool RenderToTexture() const { return m_renderToTexture; }
    void SetRenderToTexture(bool on) { m_renderToTexture = on; }

private:
    void CreateWindowAndBackBuffer(int32_t width, int32_t height);
    bool InitOpenGL();
    void InitSoftwarePresent();
    void LoadWindowIcon(const std::string& path);
    void Destroy();

    void ClearWindow();
    void ClearWindowIfDue();
    bool QuadCoversWindow() const;
    // What the present draws anew: where the back buffer and the scene changed.
    KeDirtyRects ChangedParts() const;
    // The back buffer over the scene, composed where it changed (or drawn
    // there at once while the change is small), shown whole.
    void DrawComposedQuad(KeDirtyRects& changed);
    void ComposeParts(const std::vector<KePixelRect>& parts);
    // The parts in which the picture held lags behind, drawn on the window.
    void DrawLaggingParts();
    void DrawFpsOverlay(float frameTime);
    void DrawCursor();
    // False when nothing the window shows changed since the last swap.
    bool PresentOpenGL();
    static int WatchWindowEvents(void* screen, SDL_Event* event);
    void PresentSoftware();
    void CapFrameRate();
    // Takes a changed window size (full screen) into the letterbox and the input.
    void FollowWindowSize();
    // Full screen where no window manager takes SDL's request: the window
    // laid over its display by hand, and back to its own size and place.
    void FillDisplayByHand();
    void LeaveDisplayFilledByHand();
    KeLetterbox CurrentLetterbox() const;
    void ReleaseRendererContext() const;

    bool m_fullscreen;
    bool m_centred;
    bool m_filledByHand = false;
    // The window's place and size before it was laid over the display by hand.
    int m_windowedX = 0;
    int m_windowedY = 0;
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
    SDL_Texture* m_streamingTexture = nullptr;
    KePresentTexture m_presentTexture;
    KeComposedPicture m_composed;
    // Where the window shows what the composed picture does not hold yet
    // (rows from the top); composed once they cover more than a share of the
    // screen of 1 / kLaggingShareDenominator.
    std::vector<KePixelRect> m_composedBehind;
    static constexpr int64_t kLaggingShareDenominator = 8;
    // The last present changed the whole picture.
    bool m_lastChangedThroughout = false;
    // The part of the scene changed since the last present, rows from the top.
    KePixelRect m_sceneChangedPart;
    // What the screen quad showed at the last swap, besides the back buffer.
    struct QuadInputs {
        float displaySize = -1.0f;
        float colourMultiplier = 0.0f;
        bool renderToTexture = false;
        int32_t sceneTexture = -1;
        KeLetterbox letterbox;
        bool operator==(const QuadInputs&) const = default;
    };
    QuadInputs m_shownQuad;
    bool m_sceneChanged = true;
    // Frames still drawn whatever changed: set from SDL's event watch when the
    // window system may have lost what the window shows, and on a new window
    // size, which the driver may take only at the swap after the next.
    std::atomic<int> m_framesToRedraw{kRedrawFrames};
    std::atomic<uint64_t> m_presentCount{0};
    std::atomic<uint64_t> m_swapCount{0};
    static constexpr int kRedrawFrames = 2;
    bool m_lastPresentDrew = false;
    bool m_windowClearDue = true;
    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::string m_windowIconPath;
    KeSurface* m_cursorImage = nullptr;
    KeInput* m_input = nullptr;
    bool m_framePrepared = false;
    bool m_openGL = true;
    KeShader* m_basicShader = nullptr;
    // The presentation of an opaque frame at full brightness.
    KeShader* m_plainShader = nullptr;
    KeShader* m_shadowMapShader = nullptr;
    bool m_drawScreenQuad = true;
    bool m_drawDebugCube = false;
    float m_cubeAngle = 0.0f;
    glm::vec3 m_cubePosition{0.0f, 0.0f, -12.0f};
    std::unique_ptr<KeDrawUniforms> m_cubeUniforms;
    glm::mat4 m_screenMvp{1.0f};
    float m_displaySize = 1.0f;
    float m_colourMultiplier = 1.0f;
    bool m_renderToTexture = false;
    bool m_vsyncRequested = false;
    bool m_vsyncActive = false;
    bool m_fpsOverlay = false;
    KeFpsOverlayColours m_fpsColours;
    bool m_requireOpenGL;
    std::string m_errorMessageSuffix;
    int32_t m_shownFps = 0;
    int32_t m_fpsSum = 0;
    int32_t m_fpsFrames = 0;
    uint64_t m_lastFpsUpdate = 0;
    KeLetterbox m_letterbox;
    double m_nextFrameDue = 0.0;
};

// Makes (255, 0, 255) the transparent colour of an SDL surface.
void SetMagentaColorKey(SDL_Surface* surface);
