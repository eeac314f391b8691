#include "Menus/BvBrowseArrows.h"

#include "Core/BvLine.h"
#include "Forms/KeButtonList.h"
#include "MenuScreenFixture.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr uint32_t kUnpainted = 0x123456;
enum Shown { None, Grey, Red };

class BvBrowseArrowsTest : public MenuScreenFixture {
protected:
    BvBrowseArrowsTest() { UseShippedTours(); }

    // What a pixel inside an arrow shows.
    Shown At(int32_t x, int32_t y) const
    {
        const uint32_t pixel = Pixel(x, y);
        return pixel == kUnpainted                ? None
               : pixel == BvBrowseArrows::kLit    ? Red
               : pixel == BvBrowseArrows::kNormal ? Grey
                                                  : None;
    }

    KeButtonList m_list{&m_screen, nullptr, nullptr};
};

} // namespace

TEST_F(BvBrowseArrowsTest, MouseAreasIncludeTheirEdges)
{
    struct Case {
        bool left, tourRow;
        float x, y;
        bool hit;
    };
    // W = H = 640: the tour row from 0.18 H - 3 to 0.18 H + 23, the level row
    // 307 .. 333; left x 120 .. 140, right 500 .. 520.
    const float top = 0.18f * 640.0f - 3.0f;
    const float bottom = 0.18f * 640.0f + 23.0f;
    const Case cases[] = {
        {true, true, 120.0f, top, true},       {true, true, 140.0f, bottom, true},
        {true, true, 119.9f, 120.0f, false},   {true, true, 130.0f, bottom + 0.1f, false},
        {false, true, 500.0f, 120.0f, true},   {false, true, 520.0f, 120.0f, true},
        {false, true, 520.1f, 120.0f, false},  {true, false, 120.0f, 307.0f, true},
        {true, false, 140.0f, 333.0f, true},   {true, false, 130.0f, 306.9f, false},
        {false, false, 510.0f, 333.1f, false}, {false, false, 500.0f, 320.0f, true},
    };
    for (const Case& c : cases) {
        const bool hit = c.left ? BvBrowseArrows::HitLeftArrow(false, c.tourRow, false, c.x, c.y)
                                : BvBrowseArrows::HitRightArrow(false, c.tourRow, false, c.x, c.y);
        EXPECT_EQ(hit, c.hit) << c.left << c.tourRow << " " << c.x << ", " << c.y;
        // Asked only in mouse mode, nothing is hit outside it.
        EXPECT_FALSE(BvBrowseArrows::HitLeftArrow(true, c.tourRow, false, c.x, c.y));
    }
    EXPECT_TRUE(BvBrowseArrows::HitTourBanner(160.0f, top, false, false));
    EXPECT_TRUE(BvBrowseArrows::HitTourBanner(480.0f, bottom, true, true));
    EXPECT_FALSE(BvBrowseArrows::HitTourBanner(159.9f, 120.0f, false, false));
    EXPECT_FALSE(BvBrowseArrows::HitTourBanner(300.0f, 120.0f, true, false));
}

TEST_F(BvBrowseArrowsTest, ArrowsLightUpForTheFocusedRowsKeysOrThePointerAndTakeTheFocus)
{
    const int32_t tours = Environment().TourCount();
    const auto levels = static_cast<int32_t>(Environment().CurrentTourLevels().size());
    ASSERT_GE(tours, 3);
    ASSERT_GE(levels, 2);
    struct Case {
        bool tourRow;
        int32_t index;
        bool tourFocus;
        bool listActive;
        int key;      // held, or 0
        int pointerX; // 0: the pointer far off
        bool mouseMode;
        int downloads; // -1: the tour's levels, else the shared view with that many maps
        Shown left, right;
        bool focusAfter, listActiveAfter, hover;
    };
    const Case cases[] = {
        // The tour row: no left arrow on the first tour, none to the right on the last.
        {true, 0, false, true, 0, 0, false, -1, None, Grey, false, true, false},
        {true, tours - 1, false, true, 0, 0, false, -1, Grey, None, false, true, false},
        // Its keys light it whenever it has the focus, the list active or not.
        {true, 1, true, true, SDL_SCANCODE_LEFT, 0, false, -1, Red, Grey, true, false, false},
        {true, 1, true, true, SDL_SCANCODE_END, 0, false, -1, Grey, Red, true, false, false},
        {true, 1, false, true, SDL_SCANCODE_HOME, 0, false, -1, Grey, Grey, false, true, false},
        // The pointer lights it in mouse mode only, and hands the row the focus.
        {true, 1, false, true, 0, 130, true, -1, Red, Grey, true, false, true},
        {true, 1, false, true, 0, 130, false, -1, Grey, Grey, false, true, false},
        // The level row answers its keys only while the list is inactive and the tour row unfocused.
        {false, 0, false, false, SDL_SCANCODE_RIGHT, 0, false, -1, None, Red, true, false, false},
        {false, 0, false, true, SDL_SCANCODE_RIGHT, 0, false, -1, None, Grey, true, true, false},
        {false, 1, true, false, SDL_SCANCODE_HOME, 0, false, -1, Grey, Grey, false, false, false},
        {false, levels - 1, false, false, 0, 0, false, -1, Grey, None, true, false, false},
        {false, 1, true, true, 0, 130, true, -1, Red, Grey, true, false, true},
        // The shared view counts the downloaded maps.
        {false, 0, false, false, 0, 0, false, 0, None, None, true, false, false},
        {false, 0, false, false, 0, 0, false, 2, None, Grey, true, false, false},
    };
    const BvBrowseArrows arrows(Coordinator(), &m_screen, &m_frames.input);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.tourRow << ", index " << c.index << ", key " << c.key
                                        << ", pointer " << c.pointerX);
        Environment().ClearDownloadedMaps();
        for (int i = 0; i < c.downloads; ++i) {
            Environment().AddDownloadedMap("Someone/Level.map");
        }
        const int32_t rowY = c.tourRow ? 125 : 320;
        m_frames.Hold({c.key});
        m_frames.MoveMouse(c.pointerX != 0 ? c.pointerX : 600, c.pointerX != 0 ? rowY : 600);
        m_frames.Next();
        m_frames.Hold({c.key}, false);
        m_screen.Fill(kUnpainted);
        m_list.SetActive(c.listActive);
        bool hover = false;
        const bool focus =
            c.tourRow ? arrows.RunTourArrows(c.index, c.tourFocus, m_list, c.mouseMode, hover)
                      : arrows.RunLevelArrows(c.index, c.tourFocus, m_list, c.mouseMode, hover, c.downloads >= 0);
        EXPECT_EQ(At(134, rowY), c.left);
        EXPECT_EQ(At(506, rowY), c.right);
        EXPECT_EQ(focus, c.focusAfter);
        EXPECT_EQ(m_list.IsActive(), c.listActiveAfter);
        EXPECT_EQ(hover, c.hover);
    }
}

TEST_F(BvBrowseArrowsTest, TheBannerNamesAnUnnamedTourByTextLine117)
{
    const BvBrowseArrows arrows(Coordinator(), &m_screen, &m_frames.input);
    const auto banner = [&](const std::string& name) {
        BvTourEntry entry = Environment().GetTour(Environment().CurrentTour());
        entry.name = name;
        Environment().SetTour(Environment().CurrentTour(), entry);
        m_screen.Fill(0x406080);
        arrows.DrawTourBanner(Environment().CurrentTour());
        return std::vector<uint32_t>(m_screen.Pixels(), m_screen.Pixels() + m_screen.PixelCount());
    };
    const std::vector<uint32_t> unnamed = banner("");
    EXPECT_EQ(unnamed, banner(LineText(BvLine::NewTourName)));
    EXPECT_NE(unnamed, banner("DEEP FOREST"));
    // Small letters show as capitals.
    EXPECT_EQ(banner("Deep forest"), banner("DEEP FOREST"));
    // The frame, and the darkened inside.
    EXPECT_EQ(Pixel(157, 112), 0xAAAAAAu);
    EXPECT_EQ(Pixel(170, 114), 0x203040u);
    // With the arrows of a middle tour and level, the right level arrow lit by its key.
    bool hover = false;
    arrows.RunTourArrows(1, false, m_list, false, hover);
    m_frames.Hold({SDL_SCANCODE_RIGHT});
    m_frames.Next();
    m_list.SetActive(false);
    arrows.RunLevelArrows(1, false, m_list, false, hover, false);
    m_frames.Hold({SDL_SCANCODE_RIGHT}, false);
    WriteFrame("BrowseArrows");
}
