// The level browser's frame: it draws over the menu background the menu
// manager has drawn, plays the focus sounds, steps the Fire and Finish
// animations, then handles the input.
#include "Menus/BvLevelBrowser.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvBestTimeText.h"
#include "Menus/BvMenuManager.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

namespace {
constexpr uint32_t kFilledCell = kDarkGrey;
constexpr uint32_t kEmptyCell = kLightGrey;
// FireFrame is indexed by a remainder of this count, so the index stays from 0 to 5 for cells of
// the grid.
constexpr int32_t kFireFrames = 6;
// The band under a lock's text: half its height, and how dark it is.
constexpr int32_t kLockBandHalfHeight = 17;
constexpr float kLockBandShade = 0.35f;

// Rounds toward zero, so a place that falls between pixels moves to the lower one: a quarter of a
// 1366 pixel wide target is 341.5 and gives 341.
int32_t Px(float value)
{
    return static_cast<int32_t>(value);
}

// The picture of a special tile at the preview's half block size; none for
// codes that are no special.
KeImage* SpecialPicture(const BvMapSprites& sprites, BvTileCode code, int32_t n, int32_t x, int32_t y, int32_t size)
{
    const BvBlockSprite* sprite = nullptr;
    switch (code) {
    case 255: sprite = sprites.Character(); break;
    case 254: sprite = sprites.Finish(); break;
    // Numbering the cells column by column gives neighbours in a column different frames, so a
    // patch of fire does not flicker in step. With n = 20, cell (1, 3) is number 23 and takes
    // frame 5, and the one below it takes frame 0.
    case 253: sprite = sprites.FireFrame((n * x + y) % kFireFrames); break;
    case 252: {
        // Enemy pictures are looked up by pixel size, not through a sprite. A size without an
        // entry, or with an empty list, gives no picture, and DrawSpecials then leaves the tile
        // out.
        const auto found = EnemyImageTable.find(size);
        return found != EnemyImageTable.end() && !found->second.empty() ? found->second.front() : nullptr;
    }
    case 251: sprite = sprites.JumpImpulse(); break;
    case 250: sprite = sprites.SpeedUp(); break;
    case 249: sprite = sprites.FlipVision(); break;
    case 248: sprite = sprites.RedGateKey(); break;
    case 247: sprite = sprites.RedGate(); break;
    case 246: sprite = sprites.Disco(); break;
    default: return nullptr;
    }
    return sprite != nullptr ? BvMapSprites::Picture(*sprite, size) : nullptr;
}
} // namespace

void BvLevelBrowser::Run()
{
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    // Starts each frame as not hovered. The arrows, the action menu and HandlePointer can only set
    // it to true, and UpdateCursor reads the sum of them at the end of HandleInput.
    m_hovered = false;
    // DeleteCurrentLevel raises this flag while HandlePopup is still busy with the delete
    // question. The notice therefore opens on the next frame, and clearing the flag keeps it from
    // opening again.
    if (m_deleteFailed) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::DeleteFailed), "");
        m_deleteFailed = false;
    }
    // Scales everything drawn so far to 15 percent, which leaves the background dim behind the
    // browser. It has to come before the browser's own drawing, or that would be dimmed too.
    target.MultiplyAll(0.15f);
    target.BlitKeyed(*m_heading, Px(0.5f * w - 0.5f * static_cast<float>(m_heading->Width())), 30, true,
                     KeSurface::KeyColor);
    // A title in mixed case keeps its capitals at the height of the others.
    target.BlitKeyed(*m_title, Px(0.5f * w - 0.5f * static_cast<float>(m_title->Width())), 70 - m_title->CapitalsTop(),
                     true, KeSurface::KeyColor);
    DrawFocusFrame();
    if (!SharedView()) {
        m_menus.DrawTourBanner(m_tourIndex);
    }
    // The next three calls build up one box and depend on their order: the preview covers its
    // backing plate, the special tiles lie on the preview, and the lock overlay greys both.
    DrawCentre();
    DrawSpecials();
    DrawLockOverlay();
    DrawSidePreviews();
    DrawArrows();
    DrawCaptionAndBestTime();
    PlayFocusSounds();
    OvEnvironmentManager& environment = Environment();
    environment.CycleFinishColour();
    // Half the block size, because the preview draws its tiles at that scale; DrawSpecials asks
    // for its fire pictures at the same size.
    environment.AnimateFire(environment.BlockSize() / 2, false);
    if (m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, true)) {
        m_hovered = true;
    }
    if (ThePopup()->IsActive()) {
        ThePopup()->Draw();
    }
    // Input comes after the drawing, so a level, tour or focus changed here is first seen in the
    // next frame.
    HandleInput();
}

void BvLevelBrowser::DrawFocusFrame() const
{
    if (m_menu.List()->IsActive()) {
        return;
    }
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    // Two rectangles, 5 and 6 pixels outside the box, lie next to each other and make the frame
    // thicker. Each side grows by g, so the width grows by 2g: on a 1280 pixel wide target the
    // first starts at 315 and is 650 wide around a box of 640 at 320.
    for (const int32_t grow : {5, 6}) {
        const auto g = static_cast<float>(grow);
        if (m_tourRowFocused) {
            target.Rect(Px(0.25f * w - g), Px(0.18f * h - g), Px(0.5f * w + 2.0f * g), 21 + 2 * grow, kRed, false,
                        false, 1.0f);
        } else {
            target.Rect(Px(0.25f * w - g), Px(0.25f * h - g), Px(0.5f * w + 2.0f * g), Px(0.5f * h + 2.0f * g), kRed,
                        false, false, 1.0f);
        }
    }
}

void BvLevelBrowser::DrawCentre() const
{
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    // The plate reaches 3 pixels past the preview on each side and remains visible as its border.
    // At 1280 by 720 it starts at (317, 177) and measures 646 by 366, with the preview at (320,
    // 180).
    target.Rect(Px(0.25f * w - 3.0f), Px(0.25f * h - 3.0f), Px(0.5f * w + 6.0f), Px(0.5f * h + 6.0f), kPaleGrey, true,
                false, 1.0f);
    target.BlitClipped(*m_centrePreview, Px(0.25f * w), Px(0.25f * h));
}

void BvLevelBrowser::DrawSpecials() const
{
    KeSurface& target = *m_devices.target;
    const OvEnvironmentManager& environment = Environment();
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    const int32_t n = environment.GridSize();
    const int32_t size = environment.BlockSize() / 2;
    // Kept as a float beside the whole-number size: with an odd block size the half pixel would
    // otherwise be lost in every column and the specials would drift away from their cells.
    const float step = 0.5f * static_cast<float>(environment.BlockSize());
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const KeImage* picture = SpecialPicture(environment.Sprites(), environment.GetCell(x, y), n, x, y, size);
            if (picture != nullptr) {
                target.BlitKeyed(*picture, Px(0.25f * w + step * static_cast<float>(x)),
                                 Px(0.25f * h + step * static_cast<float>(y)), false, KeSurface::KeyColor);
            }
        }
    }
}

void BvLevelBrowser::DrawLockOverlay() const
{
    const OvEnvironmentManager& environment = Environment();
    const bool tourLocked = environment.GetTour(environment.CurrentTour()).locked;
    // A locked tour shows the overlay even when it has no levels. The level's own lock counts only
    // while a level is on show, since an empty tour has none to ask about.
    if (!tourLocked && (!ShowsLevel() || !environment.IsLocked())) {
        return;
    }
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    target.GreyscaleRect(Px(0.25f * w), Px(0.25f * h), Px(0.5f * w), Px(0.5f * h));
    // A dark band under the text: light blocks, greyed, are as light as the text.
    target.MultiplyRect(Px(0.25f * w), Px(0.5f * h) - kLockBandHalfHeight, Px(0.5f * w), 2 * kLockBandHalfHeight,
                        kLockBandShade, false);
    const std::string text = LineText(tourLocked ? BvLine::TourLocked : BvLine::LevelLocked);
    const float alpha = m_game.PulseAlpha();
    // The same text is drawn twice at one centre, first black and heavier, then white and lighter,
    // so a dark edge stays around the letters. Both use the alpha read once above and so pulse
    // together.
    target.DrawText(kBlack, Px(0.5f * w), Px(0.5f * h),
                    {.size = 3, .weight = 4, .letterSpacing = 1, .centreX = true, .centreY = true, .alpha = alpha},
                    text);
    target.DrawText(kWhite, Px(0.5f * w), Px(0.5f * h),
                    {.size = 3, .weight = 3, .letterSpacing = 2, .centreX = true, .centreY = true, .alpha = alpha},
                    text);
}

void BvLevelBrowser::DrawSidePreviews() const
{
    KeSurface& target = *m_devices.target;
    const int32_t w = target.Width();
    const auto h = static_cast<float>(target.Height());
    for (size_t i = 0; i < m_previews.size(); ++i) {
        const Preview& preview = m_previews[i];
        const int32_t n = preview.size;
        // Size 0 stands for no neighbour on this side. Skipping it also keeps the division below
        // from dividing by zero.
        if (n <= 0) {
            continue;
        }
        // Whole pixels per cell in a square of 80: a grid of 20 gets cells of 4 and fills it,
        // while a grid of 30 gets cells of 2, covers 60 pixels and leaves the rest of the frame
        // empty at the right and bottom.
        const int32_t c = 80 / n;
        // Preview 0 sits at the left edge and preview 1 at the right. The frame of 82 starts one
        // pixel before the cells, which leaves a one pixel border around their 80.
        const int32_t frameX = i == 0 ? 9 : w - 92;
        const int32_t cellsX = i == 0 ? 10 : w - 91;
        target.Rect(frameX, Px(0.5f * h - 41.0f), 82, 82, kPaleGrey, false, true, 1.0f);
        const int32_t top = Px(0.5f * h - 40.0f);
        for (int32_t col = 0; col < n; ++col) {
            for (int32_t row = 0; row < n; ++row) {
                // Any code above zero counts as filled, so special tiles look like blocks at this
                // small scale.
                const uint32_t colour = preview.cells.Get(col, row) > 0 ? kFilledCell : kEmptyCell;
                target.Rect(cellsX + col * c, top + row * c, c, c, colour, true, true, 1.0f);
            }
        }
    }
}

void BvLevelBrowser::DrawArrows()
{
    KeButtonList& list = *m_menu.List();
    if (!SharedView()) {
        // A true result moves the focus to the tour row, just as the level arrows below take it
        // back to the level row. This runs before PlayFocusSounds, so such a move is heard in the
        // same frame.
        if (m_menus.RunTourArrows(m_tourIndex, m_tourRowFocused, list, m_pointer.MouseMode(), m_hovered)) {
            m_tourRowFocused = true;
        }
        if (m_hovered && !m_tourArrowLatch) {
            Play("Hover");
        }
        m_tourArrowLatch = m_hovered;
    }
    if (m_menus.RunLevelArrows(m_levelIndex, m_tourRowFocused, list, m_pointer.MouseMode(), m_hovered, SharedView())) {
        m_tourRowFocused = false;
    }
    if (m_hovered && !m_levelArrowLatch) {
        Play("Hover");
    }
    m_levelArrowLatch = m_hovered;
}

void BvLevelBrowser::DrawCaptionAndBestTime() const
{
    KeSurface& target = *m_devices.target;
    const auto w = static_cast<float>(target.Width());
    const auto h = static_cast<float>(target.Height());
    if (m_caption != nullptr) {
        target.BlitKeyed(*m_caption, Px(0.5f * w - 0.5f * static_cast<float>(m_caption->Width())),
                         Px(0.75f * h + 30.0f), true, KeSurface::KeyColor);
    }
    const KeText* text = m_bestTime != nullptr ? m_bestTime->Text() : nullptr;
    if (text == nullptr) {
        return;
    }
    const int32_t x = Px(0.5f * w - 0.5f * static_cast<float>(text->Width()));
    const int32_t y = Px(0.75f * h + 60.0f);
    // The shadow goes first at the same place, so the text covers it.
    if (const KeText* shadow = m_bestTime->Shadow()) {
        target.BlitKeyed(*shadow, x, y, true, KeSurface::KeyColor);
    }
    const KeTextStyle& style = text->Style();
    // Drawn anew each frame instead of copied from its surface, because its colour pulses. Size,
    // weight and spacing come from the text's own style, so it keeps the width used to centre it.
    target.DrawText(m_game.PulseColour(style.Colour()), x, y,
                    {.size = style.Size(), .weight = style.Weight(), .letterSpacing = style.LetterSpacing()},
                    text->Text());
}

void BvLevelBrowser::PlayFocusSounds()
{
    if (m_tourRowFocused && !m_tourFocusLatch) {
        Play("Hover");
    }
    m_tourFocusLatch = m_tourRowFocused;
    // The level row has the focus when neither the action menu nor the tour row does. Clearing the
    // latch in the other case lets the sound play on the next return; the latch starts out true,
    // so a browser that opens on the level row is silent.
    if (!m_menu.List()->IsActive() && !m_tourRowFocused) {
        if (!m_centreFocusLatch) {
            Play("Hover");
        }
        m_centreFocusLatch = true;
    } else {
        m_centreFocusLatch = false;
    }
}
