#include "Screen/KeScreen.h"

#include "Input/KeInput.h"
#include "Platform/WindowManager.h"
#include "Screen/KePrimitives.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/WindowCapture.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kSize = 640;

bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

std::unique_ptr<KeScreen> OpenScreen(bool requireOpenGL = false, const std::string& icon = "")
{
    testing::internal::CaptureStdout();
    auto screen = std::make_unique<KeScreen>(
        kSize, kSize,
        KeScreenOptions{
            .requireOpenGL = requireOpenGL, .centred = true, .windowIconPath = icon, .errorMessageSuffix = " Suffix."});
    testing::internal::GetCapturedStdout();
    return screen;
}

// Every pixel different from its neighbours, so that a flip, a shift or a
// stretch shows; drawn with alpha byte 0 (opaque).
uint32_t PatternPixel(int32_t x, int32_t y)
{
    return static_cast<uint32_t>((x * 255 / (kSize - 1)) << 16 | (y * 255 / (kSize - 1)) << 8 |
                                 ((x * 7 + y * 3) & 0xFF));
}

void DrawPattern(KeScreen& screen)
{
    uint32_t* pixels = screen.Pixels();
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            pixels[y * screen.Pitch() + x] = PatternPixel(x, y);
        }
    }
}

void PresentPattern(KeScreen& screen)
{
    screen.PrepareFrame();
    DrawPattern(screen);
    screen.Present(1.0f / 60.0f);
}

// The first pixel of the window (width x height, play area at left, top)
// that differs from the pattern in the rows [firstRow, lastRow); bars and
// rows outside must be black. "" when all match.
std::string FirstMismatch(const std::vector<uint32_t>& shown, int32_t width, int32_t height, int32_t left, int32_t top,
                          int32_t patternRows)
{
    if (shown.size() != static_cast<size_t>(width * height)) {
        return "no capture of the window";
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t px = x - left;
            const int32_t py = y - top;
            const bool inPattern = px >= 0 && px < kSize && py >= 0 && py < patternRows;
            const uint32_t expected = inPattern ? PatternPixel(px, py) : 0u;
            const uint32_t got = shown[static_cast<size_t>(y * width + x)];
            if (got != expected) {
                char text[128];
                std::snprintf(text, sizeof text, "window pixel (%d, %d) is %06X, expected %06X", x, y, got, expected);
                return text;
            }
        }
    }
    return "";
}

// Checks inside a child process: prints what failed and ends with status 2.
void Require(bool condition, const std::string& what)
{
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        std::fflush(stderr);
        std::_Exit(2);
    }
}

class KeScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!HasDisplay()) {
            GTEST_SKIP() << "needs a display";
        }
    }
};
using KeScreenDeathTest = KeScreenTest;

} // namespace

TEST_F(KeScreenTest, OpenGLPathPresentsTheBackBufferPixelForPixelTopRowFirst)
{
    // Twice: a second screen in the same process starts its meshes afresh.
    // The first carries the game's window icon.
    for (int round = 0; round < 2; ++round) {
        auto screen = OpenScreen(false, round == 0 ? "Assets/Icon.png" : "");
        ASSERT_TRUE(screen->IsOpenGLEnabled());
        ASSERT_NE(screen->BasicShader(), nullptr);
        ASSERT_NE(screen->ShadowMapShader(), nullptr);
        PresentPattern(*screen);
        EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize), "");
    }
}

TEST_F(KeScreenTest, PresentsKeepOneTextureAndSendOnlyTheRowsThatChanged)
{
    auto screen = OpenScreen();
    ASSERT_TRUE(screen->IsOpenGLEnabled());
    PresentPattern(*screen);
    const uint32_t name = screen->PresentTexture().Name();
    EXPECT_EQ(screen->PresentTexture().UploadedRows(), kSize);
    for (int i = 0; i < 100; ++i) {
        PresentPattern(*screen);
        ASSERT_EQ(screen->PresentTexture().Name(), name) << "present " << i;
        ASSERT_EQ(screen->PresentTexture().UploadedRows(), 0) << "present " << i;
    }
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_FALSE(screen->LastPresentDrew());

    // Rows 10 and 12 changed: rows 10 to 12 go up, and the window shows them.
    screen->PrepareFrame();
    DrawPattern(*screen);
    screen->Pixels()[10 * screen->Pitch() + 5] ^= 0x00FFFFFFu;
    screen->Pixels()[12 * screen->Pitch() + 600] ^= 0x00FFFFFFu;
    screen->Present(1.0f / 60.0f);
    EXPECT_EQ(screen->PresentTexture().UploadedRows(), 3);
    const std::vector<uint32_t> shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
    EXPECT_EQ(shown[10 * kSize + 5], PatternPixel(5, 10) ^ 0x00FFFFFFu);
    EXPECT_EQ(shown[12 * kSize + 600], PatternPixel(600, 12) ^ 0x00FFFFFFu);
    EXPECT_EQ(shown[11 * kSize + 5], PatternPixel(5, 11));

    // The upload keys what it sends: the key stays, alpha 0 becomes opaque,
    // other alphas stay (at the start and at the end of row 20).
    const uint32_t drawn[] = {KeSurface::KeyColor, 0x00123456u, 0x80123456u, 0xFF123456u, 0x00FF00FEu, 0x01000000u};
    screen->PrepareFrame();
    DrawPattern(*screen);
    for (int32_t i = 0; i < 6; ++i) {
        screen->Pixels()[20 * screen->Pitch() + i] = drawn[i];
        screen->Pixels()[20 * screen->Pitch() + kSize - 6 + i] = drawn[i];
    }
    screen->Present(1.0f / 60.0f);
    std::vector<uint32_t> texture(static_cast<size_t>(kSize * kSize));
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texture.data());
    const uint32_t keyed[] = {KeSurface::KeyColor, 0xFF123456u, 0x80123456u, 0xFF123456u, 0xFFFF00FEu, 0x01000000u};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(texture[static_cast<size_t>(20 * kSize + i)], keyed[i]) << i;
        EXPECT_EQ(texture[static_cast<size_t>(20 * kSize + kSize - 6 + i)], keyed[i]) << i;
    }

    // Fewer rows shown: the same texture takes storage of the new size.
    screen->SetDisplaySize(0.5f);
    PresentPattern(*screen);
    EXPECT_EQ(screen->PresentTexture().Name(), name);
    EXPECT_EQ(screen->PresentTexture().UploadedRows(), kSize / 2);
}

TEST_F(KeScreenTest, AnUnchangedFrameIsDrawnAgainOnlyWhenTheSceneTheQuadOrTheWindowChanged)
{
    auto screen = OpenScreen();
    PresentPattern(*screen);
    EXPECT_TRUE(screen->LastPresentDrew());
    PresentPattern(*screen);
    PresentPattern(*screen);
    ASSERT_FALSE(screen->LastPresentDrew());
    const struct {
        const char* what;
        void (*change)(KeScreen&);
    } cases[] = {
        {"a scene drawn under it", [](KeScreen& s) { s.MarkSceneChanged(); }},
        {"a colour multiplier", [](KeScreen& s) { s.SetColourMultiplier(0.5f); }},
        {"the share of rows shown", [](KeScreen& s) { s.SetDisplaySize(0.75f); }},
        {"the scene texture bound", [](KeScreen& s) { s.SetRenderToTexture(true); }},
        {"the window exposed",
         [](KeScreen&) {
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&event);
             SDL_PumpEvents();
         }},
    };
    for (const auto& c : cases) {
        c.change(*screen);
        PresentPattern(*screen);
        EXPECT_TRUE(screen->LastPresentDrew()) << c.what;
        // The window's own events ask for one frame more.
        PresentPattern(*screen);
        PresentPattern(*screen);
        EXPECT_FALSE(screen->LastPresentDrew()) << c.what << ", again";
    }
    // What a skipped present leaves on screen is the frame drawn before it.
    screen->SetDisplaySize(1.0f);
    screen->SetColourMultiplier(1.0f);
    screen->SetRenderToTexture(false);
    PresentPattern(*screen);
    PresentPattern(*screen);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize), "");
}

TEST_F(KeScreenTest, DisplaySizeLaysOnlyTheTopRowsOverTheView)
{
    auto screen = OpenScreen();
    screen->SetDisplaySize(0.5f);
    PresentPattern(*screen);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize / 2), "");
}

// A race lays only the top rows over its view once the countdown is over:
// the screen's picture changes size while a block's texture is bound.
TEST_F(KeScreenTest, ANewShareOfRowsLeavesTheTextureBoundBeforeAsItWas)
{
    auto screen = OpenScreen();
    PresentPattern(*screen);
    GLuint block = 0;
    glGenTextures(1, &block);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, block);
    const std::vector<uint32_t> blockPixels(8 * 8, 0xFF0000FFu);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 8, 0, GL_BGRA, GL_UNSIGNED_BYTE, blockPixels.data());
    screen->SetDisplaySize(0.5f);
    PresentPattern(*screen);
    PresentPattern(*screen);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize / 2), "");
    glBindTexture(GL_TEXTURE_2D, block);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    glDeleteTextures(1, &block);
}

TEST_F(KeScreenTest, OnlyAnOpaqueFullBrightPictureIsShownAsItIsTheOthersAreLaidOverTheScene)
{
    auto screen = OpenScreen();
    PresentPattern(*screen);
    EXPECT_TRUE(screen->PresentTexture().Opaque());

    // Keyed pixels let the scene through: without one, black.
    screen->PrepareFrame();
    DrawPattern(*screen);
    for (int32_t x = 0; x < 8; ++x) {
        screen->Pixels()[3 * screen->Pitch() + x] = KeSurface::KeyColor;
    }
    screen->Present(1.0f / 60.0f);
    EXPECT_FALSE(screen->PresentTexture().Opaque());
    std::vector<uint32_t> shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
    EXPECT_EQ(shown[3 * kSize + 7], 0u);
    EXPECT_EQ(shown[3 * kSize + 8], PatternPixel(8, 3));

    // A colour multiplier dims an opaque picture.
    screen->SetColourMultiplier(0.5f);
    PresentPattern(*screen);
    EXPECT_TRUE(screen->PresentTexture().Opaque());
    shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
    const uint32_t bright = PatternPixel(639, 639);
    const uint32_t dimmed = shown[639 * kSize + 639];
    for (int shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR(static_cast<int>((dimmed >> shift) & 0xFF), static_cast<int>((bright >> shift) & 0xFF) / 2, 1)
            << "channel at bit " << shift;
    }
}

// A picture with keyed pixels is composed over the scene only where it
// changed; the window shows the whole of it each time, as composed whole. A
// small change is shown before it is composed, a large one composes what was
// left: either way every frame shows exactly the picture it drew.
TEST_F(KeScreenTest, APictureOverTheSceneIsComposedAgainOnlyWhereItChangedAndShownWhole)
{
    auto screen = OpenScreen();
    struct Square {
        int32_t x;
        int32_t y;
        int32_t side;
        bool Holds(int32_t px, int32_t py) const
        {
            return x >= 0 && px >= x && px < x + side && py >= y && py < y + side;
        }
    };
    const auto present = [&screen](const Square& square) {
        screen->PrepareFrame();
        DrawPattern(*screen);
        // A keyed row lets the scene (none: black) through.
        for (int32_t x = 0; x < kSize; ++x) {
            screen->Pixels()[300 * screen->Pitch() + x] = KeSurface::KeyColor;
        }
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                if (square.Holds(x, y)) {
                    screen->Pixels()[y * screen->Pitch() + x] = 0x123456u;
                }
            }
        }
        screen->Present(1.0f / 60.0f);
    };
    const auto expected = [](const Square& square, int32_t x, int32_t y) {
        if (square.Holds(x, y)) {
            return 0x123456u;
        }
        return y == 300 ? 0u : PatternPixel(x, y);
    };
    for (const Square& square :
         {Square{-1, -1, 0}, {100, 40, 4}, {500, 600, 4}, {-1, -1, 0}, {20, 250, 4}, {40, 200, 400}, {-1, -1, 0}}) {
        SCOPED_TRACE(std::to_string(square.x) + ", " + std::to_string(square.y) + " side " +
                     std::to_string(square.side));
        present(square);
        EXPECT_FALSE(screen->PresentTexture().Opaque());
        const std::vector<uint32_t> shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
        ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
        int32_t wrong = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                wrong += shown[static_cast<size_t>(y * kSize + x)] != expected(square, x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // Only the little square changed from the frame before: its rows, and its
    // columns within the groups of four pixels compared at once.
    present({7, 9, 4});
    const KePixelRect changed = screen->PresentTexture().Changed();
    EXPECT_EQ(changed.y0, 9);
    EXPECT_EQ(changed.y1, 13);
    EXPECT_TRUE(changed.x0 <= 7 && changed.x0 > 7 - 4) << changed.x0;
    EXPECT_TRUE(changed.x1 >= 11 && changed.x1 < 11 + 4) << changed.x1;
}

namespace {
// A back buffer of four quadrants, red, green, blue and white from the top
// left, so that where the cube shows it, its orientation shows too.
uint32_t QuadrantColour(int32_t x, int32_t y)
{
    const bool right = x >= kSize / 2;
    const bool bottom = y >= kSize / 2;
    return bottom ? (right ? 0xFFFFFFu : 0x0000FFu) : (right ? 0x00FF00u : 0xFF0000u);
}

void PresentQuadrants(KeScreen& screen)
{
    screen.PrepareFrame();
    for (int32_t y = 0; y < kSize; ++y) {
        for (int32_t x = 0; x < kSize; ++x) {
            screen.Pixels()[y * screen.Pitch() + x] = QuadrantColour(x, y);
        }
    }
    screen.Present(1.0f / 60.0f);
}

// The first and last column of the middle row that show anything.
std::pair<int32_t, int32_t> LitSpan(const std::vector<uint32_t>& shown)
{
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t x = 0; x < kSize; ++x) {
        if (shown[static_cast<size_t>(kSize / 2 * kSize + x)] != 0u) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}
} // namespace

TEST_F(KeScreenTest, TheDebugCubeShowsTheBackBufferOnItsSpinningFacesAndTheArrowsMoveIt)
{
    auto screen = OpenScreen();
    ASSERT_TRUE(screen->IsOpenGLEnabled());
    EXPECT_TRUE(screen->DrawsScreenQuad());
    EXPECT_FALSE(screen->DrawsDebugCube());
    EXPECT_EQ(screen->CubeUniforms(), nullptr);
    screen->SetDrawScreenQuad(false);
    screen->SetDrawDebugCube(true);
    ASSERT_NE(screen->CubeUniforms(), nullptr);

    // Unturned at first: the front face, square in the middle of a black
    // window, carries the whole back buffer the right way up.
    PresentQuadrants(*screen);
    std::vector<uint32_t> shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
    const auto at = [&shown](int32_t x, int32_t y) { return shown[static_cast<size_t>(y * kSize + x)]; };
    const int32_t c = kSize / 2;
    EXPECT_EQ(at(c - 20, c - 20), 0xFF0000u);
    EXPECT_EQ(at(c + 20, c - 20), 0x00FF00u);
    EXPECT_EQ(at(c - 20, c + 20), 0x0000FFu);
    EXPECT_EQ(at(c + 20, c + 20), 0xFFFFFFu);
    EXPECT_EQ(at(c - 120, c), 0u);
    EXPECT_EQ(at(c + 120, c), 0u);
    EXPECT_EQ(at(10, 10), 0u);
    const auto [left, right] = LitSpan(shown);
    EXPECT_GT(left, c - 100);
    EXPECT_LT(right, c + 100);
    EXPECT_NEAR(left + right, kSize, 4);

    // It spins by itself, every frame drawn although nothing else changed;
    // 20 frames with Right held move it 2 to the right.
    KeInput input(screen.get());
    screen->SetInput(&input);
    uint8_t keys[KeInput::KeyCount] = {};
    keys[static_cast<int>(KeKey::Right)] = 1;
    for (int frame = 0; frame < 20; ++frame) {
        input.UpdateKeys(keys);
        PresentQuadrants(*screen);
        ASSERT_TRUE(screen->LastPresentDrew()) << frame;
        input.EndFrame();
    }
    EXPECT_NEAR(screen->CubeAngle(), 21 * 0.005f, 1e-5f);
    EXPECT_NEAR(screen->CubePosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(screen->CubePosition().z, -12.0f, 1e-4f);
    keys[static_cast<int>(KeKey::Right)] = 0;
    keys[static_cast<int>(KeKey::Up)] = 1;
    input.UpdateKeys(keys);
    PresentQuadrants(*screen);
    EXPECT_NEAR(screen->CubePosition().z, -11.9f, 1e-4f);
    shown = testenv::CaptureWindow(screen->Window(), kSize, kSize);
    ASSERT_EQ(shown.size(), static_cast<size_t>(kSize * kSize));
    const auto [movedLeft, movedRight] = LitSpan(shown);
    EXPECT_GT(movedLeft, left + 50);
    EXPECT_GT(movedRight, right + 50);

    // Back to the quad: the window is the back buffer again.
    screen->SetInput(nullptr);
    screen->SetDrawDebugCube(false);
    screen->SetDrawScreenQuad(true);
    PresentPattern(*screen);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize), "");
}

TEST_F(KeScreenTest, WiderWindowLetterboxesThePlayAreaAndTheMouseFollows)
{
    auto screen = OpenScreen();
    KeInput input(screen.get());
    screen->SetInput(&input);
    SDL_SetWindowSize(screen->Window(), 800, kSize);
    SDL_PumpEvents();
    // The driver may take the new size only at the swap of the frame that follows.
    PresentPattern(*screen);
    PresentPattern(*screen);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), 800, kSize), 800, kSize, 80, 0, kSize), "");
    input.SetMousePosition(400, 320);
    EXPECT_EQ(input.MouseX(), 320);
    EXPECT_EQ(input.MouseY(), 320);
    screen->SetInput(nullptr);
}

// Where no window manager carries out the request (a bare X server, as the
// tests' own), full screen lays the window over the display by hand, so that
// the picture scaled for the display is not cut at the window's edge; going
// back gives the window its own size, place and picture again.
TEST_F(KeScreenTest, FullScreenWithoutAWindowManagerFillsTheDisplayAndGoesBack)
{
    auto screen = OpenScreen();
    if (platform::HasWindowManager(screen->Window())) {
        GTEST_SKIP() << "a window manager looks after this display";
    }
    KeInput input(screen.get());
    screen->SetInput(&input);
    PresentPattern(*screen);
    const std::vector<int> windowed = testenv::WindowPlace(screen->Window());
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(screen->Window()), &display), 0);
    ASSERT_NE(windowed, (std::vector<int>{display.x, display.y, display.w, display.h}));

    screen->SetFullscreen(true, &input);
    PresentPattern(*screen);
    PresentPattern(*screen);
    EXPECT_TRUE(screen->IsFullscreen());
    EXPECT_EQ(testenv::WindowPlace(screen->Window()), (std::vector<int>{display.x, display.y, display.w, display.h}));
    // The play area as large as the display's shorter side allows, in its middle; the pointer follows.
    const float scale = static_cast<float>(std::min(display.w, display.h)) / static_cast<float>(kSize);
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    screen->GetRenderScale(&scaleX, &scaleY);
    EXPECT_FLOAT_EQ(scaleX, scale);
    input.SetMousePosition(display.w / 2, display.h / 2);
    EXPECT_EQ(input.MouseX(), kSize / 2);
    EXPECT_EQ(input.MouseY(), kSize / 2);

    screen->SetFullscreen(false, &input);
    PresentPattern(*screen);
    PresentPattern(*screen);
    EXPECT_FALSE(screen->IsFullscreen());
    EXPECT_EQ(testenv::WindowPlace(screen->Window()), windowed);
    EXPECT_EQ(FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize), "");
    screen->SetInput(nullptr);
}

TEST_F(KeScreenTest, FpsAverageSkipsZeroFrameTimesAndChangesOnlyAfterHalfASecond)
{
    auto screen = OpenScreen();
    testenv::ManualClock clock;
    screen->SetFpsOverlay(false, {.text = 0xFF0000, .vsyncText = 0x00FF00}, 0.02f);
    EXPECT_EQ(screen->ShownFps(), 50);
    screen->SetFpsOverlay(true, {.text = 0xFF0000, .vsyncText = 0x00FF00}, 0.02f);
    const float frameTimes[] = {0.01f, 0.0f, 0.02f};
    for (const float frameTime : frameTimes) {
        screen->PrepareFrame();
        screen->Present(frameTime);
    }
    clock.Advance(500);
    screen->PrepareFrame();
    screen->Present(0.0f);
    EXPECT_EQ(screen->ShownFps(), 50);
    clock.Advance(1);
    screen->PrepareFrame();
    screen->Present(0.0f);
    EXPECT_EQ(screen->ShownFps(), 75);
}

TEST_F(KeScreenDeathTest, PresentWithoutPrepareFrameIsAProgrammingError)
{
    EXPECT_DEATH(
        {
            auto screen = OpenScreen();
            screen->Present(0.016f);
        },
        "m_framePrepared");
}

TEST_F(KeScreenDeathTest, MissingWindowIconHalts)
{
    EXPECT_EXIT(OpenScreen(false, "Assets/NoSuchIcon.png"), testing::ExitedWithCode(1), "Halt: Could not find image");
}

TEST(KeScreenVideo, ADisplayThatDoesNotAnswerIsRefusedRatherThanAWindowlessDriverTaken)
{
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("DISPLAY", ":4321", 1);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(KeScreen::StartVideoSubsystem());
    // A user who asks for the windowless driver gets it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(KeScreen::StartVideoSubsystem());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", display.c_str(), 1);
    driver.empty() ? unsetenv("SDL_VIDEODRIVER") : setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
}

TEST_F(KeScreenDeathTest, SoftwarePathWhenTheDriverOffersLessThan33)
{
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            testing::internal::CaptureStdout();
            auto screen = std::make_unique<KeScreen>(kSize, kSize, KeScreenOptions{.centred = true});
            const std::string printed = testing::internal::GetCapturedStdout();
            Require(!screen->IsOpenGLEnabled(), "the OpenGL path was taken");
            Require(screen->BasicShader() == nullptr, "a shader was built");
            Require(printed.find("Compiling shader") == std::string::npos, "a shader was compiled");
            Require(screen->IsVsyncRequested() && !screen->IsVsyncActive(), "vsync is claimed on the software path");
            PresentPattern(*screen);
            Require(SDL_GL_GetCurrentContext() == nullptr, "an OpenGL context is left current for the game");
            const std::string mismatch =
                FirstMismatch(testenv::CaptureWindow(screen->Window(), kSize, kSize), kSize, kSize, 0, 0, kSize);
            Require(mismatch.empty(), mismatch);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(KeScreenDeathTest, RequiredOpenGLBelow33HaltsNamingTheDriversVersion)
{
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
            KeScreen screen(kSize, kSize, {.requireOpenGL = true, .centred = true});
        },
        testing::ExitedWithCode(1), "OpenGL Initialization failed: OpenGL version 3\\.0[^\n]* detected\\.");
}
