/*
 * Counts the GPU fences that KeTargetSwitch holds when rendering moves to another target or the
 * driver ends a scene by itself, under different workaround settings. Each check sets the flags,
 * draws, triggers a switch, a read-back or a texture upload, then reads FencesHeld. The flags and
 * the held fences are static state that outlives a single call, so they are reset between cases
 * and after each test.
 */
#include "Screen/KeTargetSwitch.h"

#include "Screen/KeDriverWorkarounds.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeSurface.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kSide = 32;

class KeTargetSwitchTest : public testenv::GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the target would be set up regardless.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        UseOffscreenTarget(kSide, kSide);
    }

    void TearDown() override
    {
        // Fences are GL objects, so they are let go before the base class tears down.
        KeTargetSwitch::Release();
        KeDriverWorkarounds::SetCurrent({});
        GlTest::TearDown();
    }

    static void Use(bool wait, bool keep)
    {
        KeDriverWorkarounds::SetCurrent({.waitBeforeTargetSwitch = wait, .keepRecentFences = keep});
    }

    static void DrawSomething()
    {
        // A clear is enough to count as a drawn scene, with no shader or mesh.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

GLint BoundForDrawing()
{
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return bound;
}
} // namespace

// Each switch holds the fence of the scene drawn before it; once a later
// scene is rendered the earlier holds go, so waiting switches keep one.
TEST_F(KeTargetSwitchTest, ASwitchHoldsTheLastScenesFenceUntilALaterSceneIsRendered)
{
    struct Case {
        std::string what;
        bool wait;
        bool keep;
        bool toTheBoundOne;
        bool driverPass;
        size_t held;
    };
    // The count follows keep, not wait: waiting alone holds 0. The exception is a switch to the
    // framebuffer already bound, which ends no scene and so holds 0 even with both flags set.
    const std::vector<Case> cases = {
        {"no workarounds", false, false, false, false, 0},
        {"waits only", true, false, false, true, 0},
        {"to another framebuffer", true, true, false, false, 1},
        {"to the one bound already", true, true, true, false, 0},
        {"before a driver pass", true, true, false, true, 1},
        {"fences held without waits", false, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Use(c.wait, c.keep);
        DrawSomething();
        if (c.driverPass) {
            KeTargetSwitch::BeforeDriverPass();
        } else {
            KeTargetSwitch::Before(c.toTheBoundOne ? static_cast<uint32_t>(BoundForDrawing()) : 0u);
        }
        EXPECT_EQ(KeTargetSwitch::FencesHeld(), c.held);
        KeTargetSwitch::Release();
        EXPECT_EQ(KeTargetSwitch::FencesHeld(), 0u);
    }

    Use(true, true);
    // Without dropping earlier holds this would end at 50 instead of 1.
    constexpr int kSwitches = 50;
    for (int i = 0; i < kSwitches; ++i) {
        DrawSomething();
        KeTargetSwitch::BeforeDriverPass();
    }
    EXPECT_EQ(KeTargetSwitch::FencesHeld(), 1u);
}

// The driver ends a scene by itself before it reads a texture back or writes
// new pixels into one a scene draws: those hold the fence as a switch does.
TEST_F(KeTargetSwitchTest, AReadBackAndANewPictureForATextureHoldTheSceneTheDriverEnds)
{
    Use(true, true);
    testing::internal::CaptureStdout();
    const auto target = std::make_unique<KeTextureRenderer>(kSide, kSide, 1.0f);
    testing::internal::GetCapturedStdout();
    KeSurface first(2, 2);
    first.Fill(0x000000FF);
    KeTexture texture(&first, KeTextureFilter::Nearest);
    // Uploads the first picture now, so that the later Bind replaces a picture instead of making a
    // first upload.
    texture.Bind(0);

    KeTargetSwitch::Release();
    DrawSomething();
    const std::unique_ptr<KeSurface> picture(target->ReadPixels());
    EXPECT_EQ(KeTargetSwitch::FencesHeld(), 1u);

    KeTargetSwitch::Release();
    KeSurface second(2, 2);
    second.Fill(0x0000FF00);
    texture.SetSurface(&second);
    // Drawn between SetSurface and Bind, so that a scene is pending when Bind sends the new
    // picture.
    DrawSomething();
    texture.Bind(0);
    EXPECT_EQ(KeTargetSwitch::FencesHeld(), 1u);
    target->Release();
}
