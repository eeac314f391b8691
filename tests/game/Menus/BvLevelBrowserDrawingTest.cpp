/*
 * Runs the level browser on tours written for the test and reads single pixels of the
 * 640-pixel-wide picture back, comparing them with fixed colours and tile pictures. A test writes
 * its tours, opens a stub browser, presses keys and runs frames; a change made by a key is read
 * after a further frame. The last test leaves the stub aside and steps the real browser through
 * the shipped tours.
 */
#include "Core/BvCharacterTables.h"
#include "Core/BvOnlineView.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Forms/KeButtonList.h"
#include "LevelBrowserFixture.h"
#include "Menus/BvTourEditor.h"
#include "Screen/Surface/KeImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using browsertest::LevelBrowserFixture;
using browsertest::Shows;
using browsertest::StubBrowser;
using browsertest::TourSpec;

namespace {

// True when the three channels are equal, so black and white count as grey too: 0xAAAAAA passes,
// 0xAAAAAB does not.
bool Grey(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF;
    const uint32_t g = (pixel >> 8) & 0xFF;
    const uint32_t b = pixel & 0xFF;
    return r == g && g == b;
}

class BvLevelBrowserDrawingTest : public LevelBrowserFixture {};

} // namespace

TEST_F(BvLevelBrowserDrawingTest, SpecialsStandOverTheThumbnailAtHalfTheBlockSize)
{
    // EnemyImageTable is read with at() below, which throws on a missing key, so the tables are
    // filled first. The checks are EXPECTs, so a wrong picture still reaches the line that empties
    // them.
    m_world.FillCharacterTables();
    for (const int32_t blockSize : {64, 32}) {
        WriteTours({{.name = "First",
                     .levels = 1,
                     .blockSize = blockSize,
                     .cells = {{1, 1, BvTile::Start}, {2, 1, BvTile::Enemy}, {3, 1, BvTile::SpeedUp}}}});
        Open();
        BrowserFrame();
        // The thumbnail starts at 160, 160. Block size 64 gives half 32 and puts the Start at 192,
        // 192 and the enemy at 224, 192; block size 32 gives half 16, hence 176, 176 and 192, 176.
        const int32_t half = blockSize / 2;
        const BvMapSprites& sprites = Environment().Sprites();
        EXPECT_TRUE(Shows(m_screen, 160 + half, 160 + half, *BvMapSprites::Picture(*sprites.Character(), half)))
            << blockSize;
        EXPECT_TRUE(Shows(m_screen, 160 + 2 * half, 160 + half, *EnemyImageTable.at(half).front())) << blockSize;
        EXPECT_TRUE(Shows(m_screen, 160 + 3 * half, 160 + half, *BvMapSprites::Picture(*sprites.SpeedUp(), half)))
            << blockSize;
        // Dimmed outside the boxes; the side preview frame of the next level is absent.
        EXPECT_LE(Pixel(3, 3) >> 16, 0x26u);
        EXPECT_NE(Pixel(9, 279), 0xAAAAAAu);
    }
    WriteFrame("LevelBrowserSpecials");
    m_world.EmptyCharacterTables();
}

TEST_F(BvLevelBrowserDrawingTest, ALockedTourOrLevelGreysTheCentre)
{
    WriteTours({{.name = "Locked", .levels = 2, .locked = true, .cells = {{1, 1, 3}, {4, 4, BvTile::Finish}}}});
    Open();
    BrowserFrame();
    // A cell is 32 pixels here, so the samples fall in cells 0, 1 and 9 of the diagonal: an unset
    // cell, the tile at 1, 1 and the far corner.
    for (const int32_t at : {170, 200, 470}) {
        EXPECT_TRUE(Grey(Pixel(at, at))) << at;
    }
    // The next level's small map beside it.
    EXPECT_EQ(Pixel(640 - 92, 279), 0xAAAAAAu);
    // The text stands on a dark band: a cell of its row is far darker there
    // than the same place of the cell above (the same background tile).
    const auto red = [](uint32_t pixel) { return static_cast<int32_t>(pixel >> 16); };
    // 290 and 322 are one 32-pixel row apart, both 2 pixels into their cell. A red of 100 above
    // allows at most 52 in the band. The x values miss column 4, where the Finish would spoil the
    // comparison.
    for (const int32_t x : {166, 185, 470}) {
        EXPECT_LE(red(Pixel(x, 322)), red(Pixel(x, 290)) / 2 + 2) << x;
    }
    WriteFrame("LevelBrowserLockedTour");
    WriteTours({{.name = "Open", .levels = 1, .cells = {{1, 1, 3}}}});
    Open();
    BrowserFrame();
    EXPECT_FALSE(Grey(Pixel(180, 180)));
}

TEST_F(BvLevelBrowserDrawingTest, TheRedFrameFollowsTheFocusAndTheBannerStaysOutOfTheSharedView)
{
    WriteTours({{.name = "First", .levels = 2}});
    Environment().AddDownloadedMap("a.map");
    Open();
    BrowserFrame();
    EXPECT_EQ(Pixel(155, 300), 0xFF0000u);
    EXPECT_EQ(Pixel(157, 112), 0xAAAAAAu);
    Press(KeKey::Up);
    BrowserFrame(); // drawn before the key is handled
    EXPECT_NE(Pixel(155, 300), 0xFF0000u);
    EXPECT_EQ(Pixel(155, 120), 0xFF0000u);
    Press(KeKey::Down);
    Press(KeKey::Down);
    BrowserFrame();
    ASSERT_TRUE(Stub().Menu().List()->IsActive());
    EXPECT_NE(Pixel(155, 300), 0xFF0000u);
    EXPECT_NE(Pixel(155, 120), 0xFF0000u);
    Open(0, BvOnlineViewSharedMaps);
    BrowserFrame();
    EXPECT_NE(Pixel(157, 112), 0xAAAAAAu);
}

// The longest name the tour editor's box takes, on a tour whose number has
// two digits: the caption stays inside the banner, off the arrows beside it.
TEST_F(BvLevelBrowserDrawingTest, TheBannerFitsTheLongestTourNameBetweenItsArrows)
{
    std::vector<TourSpec> tours;
    // A tour after each, for its right arrow.
    for (int32_t i = 0; i < 11; ++i) {
        // Eleven tours make index 9 the tenth one, with a two-digit number, and leave index 10
        // behind it.
        tours.push_back({.name = "Tour" + std::to_string(i)});
    }
    tours[3].name = "THE LONGEST TOUR NAM";
    tours[9].name = std::string(BvTourEditor::kTourNameLength, 'W');
    // Ties the hand-written name to the editor's limit; after a change of the limit the test would
    // otherwise go on with a name that is not the longest.
    ASSERT_EQ(tours[3].name.size(), static_cast<size_t>(BvTourEditor::kTourNameLength));
    WriteTours(tours);
    for (const int32_t tour : {3, 9}) {
        Open(tour);
        BrowserFrame();
        int32_t inside = 0;
        int32_t outside = 0;
        for (int32_t y = 112; y < 140; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                const bool white = Pixel(x, y) == 0xFFFFFFu;
                (x < 158 || x > 482 ? outside : inside) += white ? 1 : 0;
            }
        }
        // Without this, a caption that was not drawn at all would pass the check for stray white.
        EXPECT_GT(inside, 0) << "tour " << tour;
        EXPECT_EQ(outside, 0) << "tour " << tour;
        // Both arrows keep their grey.
        EXPECT_EQ(Pixel(134, 125), 0xAAAAAAu) << "tour " << tour;
        EXPECT_EQ(Pixel(506, 125), 0xAAAAAAu) << "tour " << tour;
    }
    WriteFrame("BannerOfTwentyCharacters");
}

TEST_F(BvLevelBrowserDrawingTest, HoverPlaysOncePerFocusChange)
{
    WriteTours({{.name = "First", .levels = 2}});
    Open();
    BrowserFrame();
    BrowserFrame();
    EXPECT_TRUE(Sounds().empty());
    Press(KeKey::Up);
    BrowserFrame();
    BrowserFrame();
    // Sounds() hands over what was played and empties its list, so the check after Down counts one
    // change, not two.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Hover"});
    Press(KeKey::Down);
    BrowserFrame();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Hover"});
}

TEST_F(BvLevelBrowserDrawingTest, TheCopyPickHasATitleOfItsOwnAndNoItems)
{
    WriteTours({{.name = "First", .levels = 2, .cells = {{1, 1, 3}, {2, 8, BvTile::Start}}}});
    Open().SetBusy(true);
    BrowserFrame();
    WriteFrame("LevelBrowserCopyPick");
    EXPECT_TRUE(Stub().Menu().List()->GetButtons().empty());
}

TEST_F(BvLevelBrowserDrawingTest, TheTitleDrawsAUsersNameAsTypedAtTheHeightOfTheOtherTitles)
{
    WriteTours({{.name = "First", .levels = 1}});
    WriteSharedMaps({"42/a.map"});
    // The stub's user is "tester": small letters only.
    struct Case {
        BvOnlineView view;
        const char* shows;
    };
    for (const Case c : {Case{BvOnlineViewNone, "the language file's title"},
                         Case{BvOnlineViewSharedMaps, "the user's name over the user's levels"},
                         Case{BvOnlineViewUploadChoice, "the user's name over the levels to upload"}}) {
        Open(0, c.view);
        BrowserFrame();
        int32_t pixels = 0;
        // 640 lies below the scanned rows: if no white pixel turns up, top keeps it and the height
        // check fails too.
        int32_t top = 640;
        for (int32_t y = 60; y < 110; ++y) {
            for (int32_t x = 100; x < 540; ++x) {
                if (Pixel(x, y) == 0xFFFFFFu) {
                    ++pixels;
                    top = std::min(top, y);
                }
            }
        }
        EXPECT_GT(pixels, 0) << c.shows;
        EXPECT_EQ(top, 70) << c.shows;
    }
}

TEST_F(BvLevelBrowserDrawingTest, TheShippedToursInTheRealBrowser)
{
    UseShippedTours();
    Coordinator().ReplaceGameplay();
    Menus().StartTourPlay();
    MenuFrame();
    WriteFrame("LevelBrowserShipped10");
    BvLevelBrowser& browser = *Menus().LevelBrowser();
    // The first shipped 20 x 20 level.
    for (int32_t tour = 0; tour < Environment().TourCount() && Environment().GridSize() != 20; ++tour) {
        browser.SetTourIndex(tour);
        browser.SelectTour();
        const auto levels = static_cast<int32_t>(Environment().CurrentTourLevels().size());
        for (int32_t level = 0; level < levels && Environment().GridSize() != 20; ++level) {
            browser.SetLevelIndex(level);
            browser.RefreshPreviews();
        }
    }
    // The loops also end when the tours run out; this tells that apart from a hit.
    ASSERT_EQ(Environment().GridSize(), 20);
    MenuFrame();
    WriteFrame("LevelBrowserShipped20");
}
