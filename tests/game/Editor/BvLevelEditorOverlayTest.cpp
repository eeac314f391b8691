/*
 * Draws the editor's 2D map overlay onto a plain screen and compares pixels. The overlay has two
 * layers in the cursor's cell: a preview of the chosen tile and over it a cyan mark, which changes
 * between a frame and a filled square with the blink phase. Tests set the editor's state and the
 * phase first, then draw, so each picture depends on those alone.
 */
#include "Editor/BvLevelEditor.h"

#include "EditorDrawTestSupport.h"
#include "Environment/BvBlockSprite.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"

#include <gtest/gtest.h>

#include <functional>

using editortest::EditorDrawFixture;

namespace {

// Any pixel still in this colour was not touched by the overlay.
constexpr uint32_t kGround = 0x101010;

class BvLevelEditorOverlayTest : public EditorDrawFixture {
protected:
    // The overlay alone on a plain screen.
    void Overlay()
    {
        m_screen.Fill(kGround);
        Editor().DrawMapOverlay();
    }

    // Block 1 is the tile that palette entry 20 previews.
    const KeImage& BlockPicture(int32_t size) const
    {
        return *BvMapSprites::Picture(*m_environment->Sprites().Blocks()[1], size);
    }

    // The mark framed around the cell at (x, y) of this side, two pixels thick.
    void ExpectFrame(int32_t x, int32_t y, int32_t side) const
    {
        // For the cell at (192, 128) with side 64 these are (192, 128), (193, 129), (255, 191) and
        // (254, 190); the pixels just outside, (191, 127) and (256, 192), must stay ground.
        for (const int32_t d : {0, 1}) {
            EXPECT_EQ(Pixel(x + d, y + d), kCyan) << x << ", " << y;
            EXPECT_EQ(Pixel(x + side - 1 - d, y + side - 1 - d), kCyan) << x << ", " << y;
        }
        EXPECT_EQ(Pixel(x - 1, y - 1), kGround);
        EXPECT_EQ(Pixel(x + side, y + side), kGround);
    }
};

} // namespace

TEST_F(BvLevelEditorOverlayTest, ThePreviewLiesUnderTheMarkInTheCursorsCellAtEitherSize)
{
    Editor().paletteIndex = 20;
    Editor().cursorX = 3;
    Editor().cursorY = 2;
    // 800 is the last phase that shows the frame; at 801 the mark is filled and hides the preview.
    AtBlinkPhase(800);
    Overlay();
    EXPECT_TRUE(ShowsPicture(192, 128, BlockPicture(64), 2));
    ExpectFrame(192, 128, 64);
    EXPECT_NE(Pixel(192 + 32, 128 + 32), kCyan);

    OpenLevel(kLarge);
    Editor().paletteIndex = 20;
    Editor().cursorX = 3;
    Editor().cursorY = 2;
    AtBlinkPhase(801);
    Overlay();
    EXPECT_EQ(Pixel(96 + 16, 64 + 16), kCyan) << "filled after 800 ms";
    // Cell (3, 2) with side 32 covers x 96 to 127 and y 64 to 95, so this is its last pixel and
    // the next one is outside.
    EXPECT_EQ(Pixel(127, 95), kCyan);
    EXPECT_EQ(Pixel(128, 96), kGround);
    EXPECT_EQ(Pixel(95, 63), kGround);
    AtBlinkPhase(800);
    Overlay();
    EXPECT_TRUE(ShowsPicture(96, 64, BlockPicture(32), 2));
    ExpectFrame(96, 64, 32);
}

TEST_F(BvLevelEditorOverlayTest, TheFirePreviewTakesTheFrameOfItsCell)
{
    Editor().paletteIndex = 3;
    Editor().cursorX = 3;
    Editor().cursorY = 2;
    Overlay();
    // (10 x 2 + 3) mod 6.
    EXPECT_TRUE(ShowsPicture(192, 128, *m_environment->Sprites().FireFrame(5)->Surface64(), 2));
}

TEST_F(BvLevelEditorOverlayTest, ErasingOrAnOpeningPaletteLeavesOutThePreviewOrEverything)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool preview;
        bool mark;
    };
    const Case cases[] = {
        {"a block", [] {}, true, true},
        {"Blank", [this] { Editor().paletteIndex = 0; }, false, true},
        {"Delete held", [this] { m_frames.Hold({KeKey::Delete}); }, false, true},
        {"right button, mouse mode",
         [this] {
             Editor().paletteMouseMode = true;
             m_frames.HoldButton(KeInput::MouseRight);
         },
         false, true},
        {"right button, keys", [this] { m_frames.HoldButton(KeInput::MouseRight); }, true, true},
        {"palette opening", [this] { Editor().paletteOpen = true; }, false, false},
    };
    for (const Case& c : cases) {
        // The defaults come before the case's own set-up, which may override them, and undo what
        // the case before changed.
        Editor().paletteIndex = 20;
        Editor().paletteMouseMode = false;
        Editor().paletteOpen = false;
        c.setUp();
        // Moves the held input into the current frame, as the overlay is drawn here without an
        // editor frame.
        m_frames.Next();
        // An early phase, so the mark is a frame and leaves the preview visible.
        AtBlinkPhase(100);
        Overlay();
        EXPECT_EQ(ShowsPicture(0, 0, BlockPicture(64), 2), c.preview) << c.name;
        EXPECT_EQ(Pixel(0, 0) == kCyan, c.mark) << c.name;
        // Let go here, or the next case would start with an erasing input still held.
        m_frames.Hold({KeKey::Delete}, false);
        m_frames.HoldButton(KeInput::MouseRight, false);
        m_frames.Next();
    }
}
