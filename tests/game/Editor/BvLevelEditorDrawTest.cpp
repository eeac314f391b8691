/*
 * Checks the editor's drawing by reading pixels back from the 640 by 640 screen. A test sets the
 * pointer, the keys, the frame time or the editor's fields, draws a frame, and compares the result
 * with a reference picture, a colour count or single pixels. Some state reaches the screen one
 * frame late, so several tests draw twice or settle first. The cases cover the toolbar, the
 * information box, the status message, the sliding palette, its selection, and the level's
 * caption.
 */
#include "Editor/BvLevelEditor.h"

#include "App/KeUtilities.h"
#include "Core/BvLine.h"
#include "EditorDrawTestSupport.h"
#include "Environment/BvBlockSprite.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using editortest::EditorDrawFixture;

namespace {

// Adds ways to read the information box and to count or predict colours.
class BvLevelEditorDrawTest : public EditorDrawFixture {
protected:
    // The information box holds this text, upper-cased, in that colour.
    bool BoxShows(const std::string& text, uint32_t colour) const
    {
        // The style has to equal the box's own. If it differed, checks that a text is shown would
        // fail, but checks that it is not shown would pass for the wrong reason.
        const KeText label(colour, {.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true}, text);
        return ShowsPicture(58, 58, label);
    }

    int64_t Now() const { return static_cast<int64_t>(GetMilliseconds()); }

    // Pixels of this colour in a rectangle.
    int32_t Count(uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
    {
        int32_t count = 0;
        // The right and bottom bounds are left out: 603 to 608 by 64 to 640 covers 5 * 576 pixels.
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                count += Pixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    static uint32_t Darkened(uint32_t pixel, float factor)
    {
        // Sends the pixel through the surface's own multiplication, so the rounding agrees with
        // the drawn panel; the mask drops the top byte, leaving the colour.
        KeSurface one(1, 1);
        one.Pixels()[0] = pixel;
        one.MultiplyRect(0, 0, 1, 1, factor, true);
        return one.Pixels()[0] & 0xFFFFFFu;
    }
};

} // namespace

TEST_F(BvLevelEditorDrawTest, AButtonIsHoveredStrictlyInsideItsEdgesAndShowsItsTooltip)
{
    const BvGuiButton& save = Editor().guiButtons[BvLevelEditor::ButtonSave];
    struct Case {
        int32_t x, y;
        bool hovered;
    };
    // The button covers 104 to 136 across and 2 to 34 down. The first four points lie on its
    // edges, the last four one pixel inside them.
    const Case cases[] = {{104, 18, false}, {136, 18, false}, {120, 2, false}, {120, 34, false},
                          {105, 18, true},  {135, 18, true},  {120, 3, true},  {120, 33, true}};
    for (const Case& c : cases) {
        m_frames.MoveMouse(c.x, c.y);
        DrawnFrame();
        EXPECT_EQ(save.hovered, c.hovered) << c.x << ", " << c.y;
        EXPECT_EQ(ShowsPicture(save.x, save.y, c.hovered ? *save.HoverImage() : *save.Image()), true)
            << c.x << ", " << c.y;
        EXPECT_EQ(BoxShows(LineText(save.tooltipLine), 0xFFFFFF), c.hovered) << c.x << ", " << c.y;
    }
}

TEST_F(BvLevelEditorDrawTest, TheStatusShowsForUnderTwoSecondsAndBeatsTheTooltip)
{
    struct Case {
        int64_t ago;
        bool shown;
    };
    // A clock that went back (a status set "in the future") still shows it.
    for (const Case c : {Case{1999, true}, Case{2000, false}, Case{-5, true}}) {
        Editor().statusState = BvLevelEditor::StatusLocked;
        Editor().StatusMessage();
        // Written after StatusMessage, so that the age chosen by the case is the one the frame
        // sees.
        Editor().statusTime = Now() - c.ago;
        DrawnFrame();
        EXPECT_EQ(Editor().statusVisible, c.shown) << c.ago;
        // The box follows the check of the frame before.
        m_frames.MoveMouse(120, 18);
        DrawnFrame();
        EXPECT_TRUE(Editor().guiButtons[BvLevelEditor::ButtonSave].hovered);
        EXPECT_EQ(BoxShows(LineText(Editor().statusLine), Editor().statusRed ? 0xFF8080 : 0x50FF50), c.shown) << c.ago;
        EXPECT_EQ(BoxShows(LineText(BvLine::Save), 0xFFFFFF), !c.shown) << c.ago;
        // Takes the pointer off the button, so the next case starts without a tooltip.
        m_frames.MoveMouse(300, 300);
    }
}

// An editor opened within two seconds of the clock's start has set no
// status: nothing shows, and the tooltip keeps its box.
TEST_F(BvLevelEditorDrawTest, NoStatusShowsBeforeOneIsSetHoweverEarlyTheClock)
{
    Editor().statusState = BvLevelEditor::StatusNone;
    // With an age of zero the message would be well inside its two seconds, so only the missing
    // status can keep it hidden.
    Editor().statusTime = Now();
    DrawnFrame();
    EXPECT_FALSE(Editor().statusVisible);
    m_frames.MoveMouse(120, 18);
    DrawnFrame();
    EXPECT_TRUE(BoxShows(LineText(BvLine::Save), 0xFFFFFF));
}

// "Saved" speaks of the level on disk: a change made while it shows takes
// it back, and the next save brings it again.
TEST_F(BvLevelEditorDrawTest, TheSavedStatusShowsOnlyWhileTheLevelIsTheOneOnDisk)
{
    // The key is down for a single drawn frame, then released, and the editor settles before
    // anything is compared.
    const auto pressAndSettle = [this](KeKey key) {
        m_frames.Hold({key});
        DrawnFrame();
        m_frames.Hold({key}, false);
        Settle();
    };
    const auto savedShows = [this] { return BoxShows(LineText(BvLine::LevelSaved), 0x50FF50); };
    m_frames.MoveMouse(300, 300);
    Settle();
    pressAndSettle(KeKey::S);
    ASSERT_TRUE(savedShows());
    pressAndSettle(KeKey::G);
    // Confirms that the key did change the level; otherwise the vanished message would have no
    // cause.
    ASSERT_TRUE(LevelWasGenerated());
    EXPECT_FALSE(savedShows()) << "the generated level is not on disk";
    EXPECT_TRUE(ShowsPicture(62, 640 - Editor().EditedIcon()->Height() - 11, *Editor().EditedIcon()));
    pressAndSettle(KeKey::S);
    EXPECT_TRUE(savedShows());
    EXPECT_FALSE(Editor().edited);
}

TEST_F(BvLevelEditorDrawTest, ALineTooLongForTheScreenIsCutInsideTheBox)
{
    Settle();
    // Entry 0 is the one the box names here. Sixty wide letters run past the screen, which the
    // width check below confirms.
    Editor().paletteNames[0] = std::string(60, 'W');
    Editor().paletteOpen = true;
    DrawnFrame();
    // The box ends at the screen's last column, outlined there.
    const KeText label(0xFFFFFF, {.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true},
                       Editor().paletteNames[0]);
    ASSERT_GT(label.Width(), 640);
    // Samples the last column at the box's top edge, on its side and at its bottom edge, so the
    // outline is closed at the cut.
    for (const int32_t y : {50, 60, 50 + label.Height() + 15}) {
        EXPECT_EQ(Pixel(639, y), 0x000000u) << y;
    }
    EXPECT_EQ(Pixel(620, 50), 0x000000u);
    // The text stops short of the outline (above the palette's first line).
    EXPECT_EQ(Count(0xFFFFFF, 632, 51, 639, 64), 0);
    // Text must appear to the left of the cut, or the empty strip beside the outline would prove
    // nothing.
    EXPECT_GT(Count(0xFFFFFF, 58, 58, 632, 64), 0);
}

TEST_F(BvLevelEditorDrawTest, TheBoxNamesTheEntryAChoiceAtThePaletteCursorGives)
{
    Settle();
    Editor().paletteOpen = true;
    Editor().paletteColumn = 0;
    Editor().paletteRow = 12;
    DrawnFrame();
    EXPECT_TRUE(BoxShows("Blank", 0xFFFFFF));
    // The bottom cell of the last column is past entry 90: choosing it gives
    // Blank, so it is named Blank, however many sprites there are.
    Editor().paletteNames.resize(95, "Decoration");
    // Set again before each frame, since drawing can close the palette while the pointer is
    // elsewhere. Cell (4, 17) works out to 4 * 18 + 17 + 2 = 91, one past the last entry.
    Editor().paletteOpen = true;
    Editor().paletteColumn = 4;
    Editor().paletteRow = 17;
    DrawnFrame();
    EXPECT_TRUE(BoxShows("Blank", 0xFFFFFF));
    Editor().paletteOpen = true;
    // 1 * 18 + 0 + 2 gives entry 20, the first block.
    Editor().paletteColumn = 1;
    Editor().paletteRow = 0;
    DrawnFrame();
    EXPECT_TRUE(BoxShows("Default Block", 0xFFFFFF));
}

TEST_F(BvLevelEditorDrawTest, ThePaletteSlidesOnTheFrameTimeBetweenItsTwoWidths)
{
    m_frames.MoveMouse(300, 300);
    Settle();
    m_frames.MoveMouse(630, 300);
    // At 640 pixels a second, 0.2 s moves the edge by 128, exactly the way from 32 to 160.
    App().SetFrameTime(0.2f);
    DrawnFrame();
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 160.0f) << "open in one frame";
    EXPECT_TRUE(Editor().paletteOpen);
    // A full second would move it by 640, so this shows that the width stops at 160, and the frame
    // after it that closing stops at 32.
    App().SetFrameTime(1.0f);
    DrawnFrame();
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 160.0f);
    m_frames.MoveMouse(100, 300);
    DrawnFrame();
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 32.0f);
    EXPECT_FALSE(Editor().paletteOpen);
    // 640 pixels a second, from the width before the step.
    m_frames.MoveMouse(630, 300);
    // 0.1 s adds 64 to the closed width of 32, which gives 96 and catches the panel halfway.
    App().SetFrameTime(0.1f);
    DrawnFrame();
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 96.0f);
    m_frames.MoveMouse(100, 300);
    App().SetFrameTime(1.0f);
    DrawnFrame();
    // Held closed after a choice: the pointer over the panel opens nothing
    // until it has left the panel.
    Editor().paletteHeldClosed = true;
    m_frames.MoveMouse(630, 300);
    DrawnFrame();
    EXPECT_FLOAT_EQ(Editor().paletteShownWidth, 32.0f);
    EXPECT_TRUE(Editor().paletteHeldClosed);
    m_frames.MoveMouse(300, 300);
    DrawnFrame();
    EXPECT_FALSE(Editor().paletteHeldClosed);
}

TEST_F(BvLevelEditorDrawTest, APanelHundredPixelsWideShowsThreeColumnsDarkenedBehindItsBar)
{
    m_frames.MoveMouse(300, 300);
    Settle();
    // Both pixels are read before the panel covers anything, as the values to compare with. Row 80
    // lies between the grid lines at 64 and 96.
    const uint32_t under541 = Pixel(541, 80);
    const uint32_t under520 = Pixel(520, 80);
    // With no time passing, the panel cannot slide away from the width of 100 set below.
    App().SetFrameTime(0.0f);
    Editor().paletteToggled = true;
    Editor().paletteShownWidth = 100.0f;
    DrawnFrame();
    // The panel begins at 640 - 100 = 540 and the bar takes the five columns before it.
    for (int32_t x = 535; x < 540; ++x) {
        EXPECT_EQ(Pixel(x, 300), 0xFFFFFFu) << x;
    }
    // x 541 is inside the panel but left of its first whole column at 544, so only the darkening
    // shows. x 520 is beyond the bar and must stay as it was.
    EXPECT_EQ(Pixel(541, 80), Darkened(under541, 0.7f));
    EXPECT_EQ(Pixel(520, 80), under520);
    // Column 1 holds block 1 from its first row; column 2 stands against the
    // panel's edge, with its grid line; column 3 is not drawn.
    const KeImage* block = BvMapSprites::Picture(*Environment().Sprites().Blocks()[1], 32);
    EXPECT_TRUE(ShowsPicture(576, 64, *block, 1));
    EXPECT_EQ(Pixel(544, 300), 0xFFFFFFu);
    EXPECT_EQ(Pixel(544, 64), 0xFFFFFFu);
    EXPECT_NE(Pixel(541, 64), 0xFFFFFFu) << "the rows' lines start at the first whole column";
}

TEST_F(BvLevelEditorDrawTest, TheSelectionIsFramedUpTo800MsIntoTheBlinkAndFilledAfter)
{
    Settle();
    Editor().paletteToggled = true;
    App().SetFrameTime(0.2f);
    Editor().paletteColumn = 1;
    Editor().paletteRow = 2;
    // Column 1 starts 64 pixels from the right edge; row 2 lies two 32-pixel rows below the
    // palette's top at 64.
    const int32_t x = 640 - 64;
    const int32_t y = 64 + 64;
    for (const int64_t phase : {800, 801}) {
        AtBlinkPhase(phase);
        DrawnFrame();
        EXPECT_EQ(Pixel(x, y), 0x00FFFFu) << phase;
        EXPECT_EQ(Pixel(x + 1, y + 1), 0x00FFFFu) << phase;
        EXPECT_EQ(Pixel(x + 31, y + 31), 0x00FFFFu) << phase;
        // The corners have the selection colour in both phases, so the centre alone tells a frame
        // from a filled cell.
        EXPECT_EQ(Pixel(x + 16, y + 16) == 0x00FFFFu, phase == 801) << phase;
    }
}

TEST_F(BvLevelEditorDrawTest, AFrameAfterAMapRedrawDrawsTheToolbarButNoPaletteCaptionOrIcons)
{
    Settle();
    const auto caption = [this] { return Count(0x525252, 200, 612, 440, 640); };
    // The closed panel is 32 wide, which puts its bar at 603 to 607; a complete bar is 5 * 576
    // white pixels.
    const auto bar = [this] { return Count(0xFFFFFF, 603, 64, 608, 640); };
    EXPECT_GT(caption(), 0);
    EXPECT_EQ(bar(), 5 * 576);
    const KeImage& unlocked = *Editor().UnlockedIcon();
    EXPECT_TRUE(ShowsPicture(10, 640 - Editor().EditedIcon()->Height() - 11, unlocked));

    // The first frame redraws the map and leaves the pick pass set; the frame drawn after it is
    // the reduced one under test.
    Environment().SetMapChanged(true);
    DrawnFrame();
    ASSERT_TRUE(Environment().PickPass());
    Editor().statusState = BvLevelEditor::StatusSaved;
    // A status this fresh would show in an ordinary frame, so its absence comes from the kind of
    // frame.
    Editor().statusTime = static_cast<int64_t>(GetMilliseconds());
    DrawnFrame();
    EXPECT_EQ(caption(), 0);
    // The map may have white of its own in this strip, so the bar is only required to be
    // incomplete.
    EXPECT_LT(bar(), 5 * 576);
    EXPECT_FALSE(ShowsPicture(10, 640 - Editor().EditedIcon()->Height() - 11, unlocked));
    EXPECT_FALSE(Editor().statusVisible) << "no status timing in such a frame";
    const BvGuiButton& save = Editor().guiButtons[BvLevelEditor::ButtonSave];
    EXPECT_TRUE(ShowsPicture(save.x, save.y, *save.Image()));
    // The next frame is an ordinary one again and takes up the same status, which is still recent
    // enough.
    DrawnFrame();
    EXPECT_TRUE(Editor().statusVisible);
}

TEST_F(BvLevelEditorDrawTest, TheCaptionDrawsEveryLetterOfTheNameAsTypedWithItsCapitalsWhereTheyStood)
{
    Settle();
    // The bounds start outside the screen, so the first grey pixel found sets both; with none,
    // bottom stays at -1.
    struct Ink {
        int32_t pixels = 0;
        int32_t top = 640;
        int32_t bottom = -1;
    };
    // The caption's grey over the band along the bottom of the screen.
    const auto ink = [this](const std::string& name) {
        Environment().AssignLevelName(name);
        DrawnFrame();
        Ink found;
        for (int32_t y = 600; y < 640; ++y) {
            // The band is centred on x 320 and leaves out the icons at the left.
            for (int32_t x = 100; x < 540; ++x) {
                if (Pixel(x, y) == 0x525252u) {
                    ++found.pixels;
                    found.top = std::min(found.top, y);
                    found.bottom = std::max(found.bottom, y);
                }
            }
        }
        return found;
    };
    // Grey that is there without any letter is counted first, so each letter has to add to it.
    const Ink blank = ink(" ");
    const Ink capitals = ink("M");
    EXPECT_EQ(capitals.top, 615) << "the capitals stand where a capitals-only caption has them";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const Ink drawn = ink(std::string(1, letter));
        EXPECT_GT(drawn.pixels, blank.pixels) << letter;
        // Row 639 is the screen's last, so ink that reaches it may have been cut off.
        EXPECT_LT(drawn.bottom, 639) << letter << " is cut by the screen's edge";
    }
    // g, y and p reach below the line on which a capital M stands, so the lowest grey row must
    // move down.
    EXPECT_GT(ink("gypsy").bottom, capitals.bottom) << "the tails of the small letters show";
    WriteEditorFrame("CaptionGypsy");
}
