/*
 * Draws the tour banner and the browse arrows and tests points against them. The helpers at the
 * top derive positions from the screen size, and drawing and hit tests share the rows' heights, so
 * a change to RowTop or RowBottom moves both. Each frame a screen passes its row focus to
 * RunTourArrows or RunLevelArrows, which draw the arrows that have somewhere to lead and return
 * the focus as it then stands. Clicks are tested separately, through the static hit functions,
 * which don't check whether an arrow is shown.
 */
#include "Menus/BvBrowseArrows.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvScreenSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

#include <string>

namespace {
float W()
{
    return static_cast<float>(ScreenWidth);
}

float H()
{
    return static_cast<float>(ScreenHeight);
}

// The rows' vertical extent: the back edge of an arrow and the mouse area.
float RowTop(bool tourRow)
{
    // At a height of 600 the tour row runs from 105 to 131 and the level row from 287 to 313, both
    // 26 high.
    return tourRow ? 0.18f * H() - 3.0f : 0.5f * H() - 13.0f;
}

float RowBottom(bool tourRow)
{
    return tourRow ? 0.18f * H() + 23.0f : 0.5f * H() + 13.0f;
}

float TipY(bool tourRow)
{
    // Halfway between RowTop and RowBottom, which keeps the arrow symmetrical: 118 for the tour
    // row and 300 for the level row at a height of 600.
    return tourRow ? 0.18f * H() + 10.0f : 0.5f * H();
}

float BackX(bool left)
{
    return left ? 0.25f * W() - 20.0f : 0.75f * W() + 20.0f;
}

float TipX(bool left)
{
    return left ? 0.25f * W() - 33.0f : 0.75f * W() + 33.0f;
}

bool InArea(bool left, bool tourRow, float x, float y)
{
    // The area starts at the arrow's back edge and reaches 7 pixels past its tip. At a width of
    // 800 the left one covers 160 to 180, with the tip at 167.
    const float x0 = left ? 0.25f * W() - 40.0f : 0.75f * W() + 20.0f;
    const float x1 = left ? 0.25f * W() - 20.0f : 0.75f * W() + 40.0f;
    return x >= x0 && x <= x1 && y >= RowTop(tourRow) && y <= RowBottom(tourRow);
}

bool Hit(bool left, bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y)
{
    if (onlyInMouseMode && !mouseMode) {
        return false;
    }
    return InArea(left, tourRow, x, y);
}

int32_t Px(float value)
{
    // Drops the fraction, for drawing only; the hit tests compare the floats. At a width of 802
    // the left back edge lies at 180.5 and is drawn at 180.
    return static_cast<int32_t>(value);
}

constexpr int32_t kBannerTextSize = 3;
constexpr int32_t kLongBannerTextSize = 2;

// The banner takes the longest name the tour editor's box does: a caption
// wider than the banner's inside at the banner's size is drawn a size
// smaller, so that it never runs under the arrows beside it.
int32_t BannerTextSize(const std::string& caption)
{
    // Measured with the weight and spacing of the black copy that DrawTourBanner draws first, so a
    // change to that look belongs here too.
    const KeText bold(kBlack, KeTextLook{.size = kBannerTextSize, .weight = 3, .letterSpacing = 1}, caption);
    return bold.Width() <= Px(0.5f * W() + 4.0f) ? kBannerTextSize : kLongBannerTextSize;
}
} // namespace

void BvBrowseArrows::DrawTourBanner(int32_t tour) const
{
    KeSurface& target = *m_target;
    target.Rect(Px(0.25f * W() - 3.0f), Px(0.18f * H() - 3.0f), Px(0.5f * W() + 6.0f), 27, kNormal, false, true, 1.0f);
    // Inset by one pixel on each side, so the darkening leaves the frame's outline as drawn.
    target.MultiplyRect(Px(0.25f * W() - 2.0f), Px(0.18f * H() - 2.0f), Px(0.5f * W() + 4.0f), 25, 0.5f, true);
    const OvEnvironmentManager& environment = *m_game.Environment();
    // The name comes from the environment's current tour but the number from the argument, so the
    // caller must pass the current tour for the two to match.
    std::string name = environment.GetTour(environment.CurrentTour()).name;
    if (name.empty()) {
        name = LineText(BvLine::NewTourName);
    }
    // The font draws capitals only, and a typed tour name is mostly small letters.
    const std::string caption = KeText::UpperCase(std::to_string(tour + 1) + ". " + name);
    const int32_t size = BannerTextSize(caption);
    const int32_t x = Px(0.5f * W());
    // A smaller caption stays in the middle of the banner's height.
    const int32_t y = Px(0.18f * H() + 3.0f) + 2 * (kBannerTextSize - size);
    // The black copy, bolder, keeps the white one readable over any backdrop.
    target.DrawText(kBlack, x, y, {.size = size, .weight = 3, .letterSpacing = 1, .centreX = true}, caption);
    target.DrawText(kWhite, x, y, {.size = size, .weight = 2, .letterSpacing = 2, .centreX = true}, caption);
}

bool BvBrowseArrows::HitTourBanner(float x, float y, bool onlyInMouseMode, bool mouseMode)
{
    if (onlyInMouseMode && !mouseMode) {
        return false;
    }
    return x >= 0.25f * W() && x <= 0.75f * W() && y >= 0.18f * H() - 3.0f && y <= 0.18f * H() + 23.0f;
}

bool BvBrowseArrows::HitLeftArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y)
{
    return Hit(true, onlyInMouseMode, tourRow, mouseMode, x, y);
}

bool BvBrowseArrows::HitRightArrow(bool onlyInMouseMode, bool tourRow, bool mouseMode, float x, float y)
{
    return Hit(false, onlyInMouseMode, tourRow, mouseMode, x, y);
}

bool BvBrowseArrows::Held(KeKey key, KeKey other) const
{
    // Without an input object no key counts as held, and PointerOver likewise reports false, so
    // the arrows are still drawn, unlit.
    return m_input != nullptr && (m_input->IsHeld(key) || m_input->IsHeld(other));
}

bool BvBrowseArrows::PointerOver(bool left, bool tourRow) const
{
    return m_input != nullptr &&
           InArea(left, tourRow, static_cast<float>(m_input->MouseX()), static_cast<float>(m_input->MouseY()));
}

bool BvBrowseArrows::RunArrow(bool left, bool tourRow, bool keyLights, bool mouseMode, bool& hover) const
{
    // Outside mouse mode a resting pointer can't light an arrow or take the focus from the keys.
    const bool pointed = mouseMode && PointerOver(left, tourRow);
    if (pointed) {
        hover = true;
    }
    const bool lit = pointed || keyLights;
    DrawArrow(left, tourRow, lit ? kLit : kNormal);
    return lit;
}

bool BvBrowseArrows::RunTourArrows(int32_t tour, bool tourRowFocused, KeButtonList& list, bool mouseMode,
                                   bool& hover) const
{
    bool focus = tourRowFocused;
    // RunArrow also draws, so the test before it decides whether the arrow appears at all: the
    // first tour, 0, has no left arrow.
    if (tour >= 1 && RunArrow(true, true, tourRowFocused && Held(KeKey::Left, KeKey::Home), mouseMode, hover)) {
        focus = true;
        list.SetActive(false);
    }
    const int32_t tours = m_game.Environment()->TourCount();
    // Uses the updated focus, so a pointer on the left arrow already lets the right key light this
    // one in the same frame. With 3 tours, tour 2 gives 3 < 3 and no arrow is drawn.
    if (tour + 1 < tours && RunArrow(false, true, focus && Held(KeKey::Right, KeKey::End), mouseMode, hover)) {
        focus = true;
        list.SetActive(false);
    }
    return focus;
}

bool BvBrowseArrows::RunLevelArrows(int32_t level, bool tourRowFocused, KeButtonList& list, bool mouseMode, bool& hover,
                                    bool sharedView) const
{
    bool tourFocus = tourRowFocused;
    // The keys light a level arrow only while neither the tour row nor the button list has the
    // focus; the pointer needs neither condition.
    if (level >= 1 && RunArrow(true, false, !tourRowFocused && !list.IsActive() && Held(KeKey::Left, KeKey::Home),
                               mouseMode, hover)) {
        tourFocus = false;
        list.SetActive(false);
    }
    const OvEnvironmentManager& environment = *m_game.Environment();
    const auto levels =
        static_cast<int32_t>(sharedView ? environment.DownloadedMaps().size() : environment.CurrentTourLevels().size());
    // Lighting the left arrow has by now released the tour focus and deactivated the list, which
    // can let the right key count in this frame. An empty list of levels draws no right arrow.
    if (level + 1 < levels &&
        RunArrow(false, false, !tourFocus && !list.IsActive() && Held(KeKey::Right, KeKey::End), mouseMode, hover)) {
        tourFocus = false;
        list.SetActive(false);
    }
    // True as well when no arrow was lit but the tour row didn't have the focus on entry.
    return !tourFocus;
}

void BvBrowseArrows::DrawArrow(bool left, bool tourRow, uint32_t colour) const
{
    KeSurface& target = *m_target;
    DrawTriangle(target, Px(BackX(left)), Px(TipX(left)), Px(RowTop(tourRow)), Px(RowBottom(tourRow)),
                 Px(TipY(tourRow)), colour);
}

// Three outline lines, then 26 lines from the tip to each point of the back
// edge, which fill the triangle.
void BvBrowseArrows::DrawTriangle(KeSurface& target, int32_t back, int32_t tip, int32_t top, int32_t bottom,
                                  int32_t tipY, uint32_t colour)
{
    target.Line(back, top, tip, tipY, colour, true, 1.0f, 1.0f);
    target.Line(back, top, back, bottom, colour, true, 1.0f, 1.0f);
    target.Line(back, bottom, tip, tipY, colour, true, 1.0f, 1.0f);
    // Offsets 0 to 25 suffice for a back edge 26 pixels long, since the outline has already drawn
    // the line from its bottom end to the tip. A taller row would need more lines to stay filled.
    for (int32_t offset = 0; offset < 26; ++offset) {
        target.Line(tip, tipY, back, top + offset, colour, true, 1.0f, 1.0f);
    }
}
