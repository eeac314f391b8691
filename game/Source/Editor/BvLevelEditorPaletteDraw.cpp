/*
 * Slides the palette panel in and out at the right edge of the screen and draws its cells, grid
 * and selection mark. DrawPalette first moves paletteShownWidth, and backing, cells and lines then
 * take their left edge from it, so they travel together. It also sets paletteOpen, by which Update
 * picks palette or map for the input and DrawMapOverlay decides whether to draw. Columns count
 * from the right, with column 0 at the screen's edge. The entry lookups at the end serve the map
 * preview too.
 */
#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvFireAnimation.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kPalettePanelTop = 64;
constexpr int32_t kEdgeBarWidth = 5;
constexpr float kSlideSeconds = 0.2f;
constexpr int32_t kPaletteSize = kSmallBlockSize;
constexpr auto kPaletteCell = static_cast<float>(kPaletteSize);
} // namespace

// The panel slides open at 640 pixels a second while the pointer is over it
// or the toggle holds it, and closes the same way; column 0 always shows.
void BvLevelEditor::DrawPalette()
{
    const int32_t w = Width();
    const int32_t h = Height();
    const auto mouseX = static_cast<float>(m_devices.input != nullptr ? m_devices.input->MouseX() : -1);
    // The step is a share of the whole travel, so a slide takes 0.2 seconds at any frame rate and
    // for any pair of widths.
    const float step = (paletteWidth - paletteClosedWidth) / kSlideSeconds * m_game.FrameTime();
    // The width before this frame's step decides, so the zone that keeps the panel open grows with
    // it. paletteHeldClosed overrides both pointer and toggle.
    if ((mouseX > static_cast<float>(w) - paletteShownWidth || paletteToggled) && !paletteHeldClosed) {
        paletteShownWidth = std::min(paletteWidth, paletteShownWidth + step);
        // True from the first frame of the slide, so the palette has the input before it is fully
        // out.
        paletteOpen = true;
    } else {
        paletteShownWidth = std::max(paletteClosedWidth, paletteShownWidth - step);
        paletteOpen = false;
    }
    // The hold ends once the pointer is left of the panel. Until then a pointer resting over the
    // closed strip cannot reopen it, and the release counts from the next frame.
    if (static_cast<float>(w) - paletteShownWidth > mouseX) {
        paletteHeldClosed = false;
    }
    // Checked only after the slide, since the input step depends on paletteOpen even when nothing
    // can be drawn.
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    target->Rect(static_cast<int32_t>(static_cast<float>(w) - paletteShownWidth) - kEdgeBarWidth, kPalettePanelTop,
                 kEdgeBarWidth, h - kPalettePanelTop, kWhite, true, true, 1.0f);
    // Only whole columns count: 100 pixels shown with 32-pixel cells give 3, and the 4 left over
    // show just the backing.
    const auto columns = static_cast<int32_t>(std::floor(paletteShownWidth / static_cast<float>(paletteCellSize)));
    target->MultiplyRect(static_cast<int32_t>(static_cast<float>(w) - std::floor(paletteShownWidth)), kPalettePanelTop,
                         static_cast<int32_t>(paletteShownWidth), h - kPalettePanelTop, 0.7f, true);
    DrawPaletteCells(columns);
    DrawPaletteGrid(columns);
    // The same condition by which Update sends input to the palette, so the mark shows where the
    // cursor keys act. Column 0 qualifies while held closed because it stays visible.
    if (paletteOpen || (paletteHeldClosed && paletteColumn == 0.0f)) {
        DrawPaletteSelection();
    }
}

// A column only partly slid in is drawn against the panel's left edge.
void BvLevelEditor::DrawPaletteCells(int32_t columns) const
{
    KeSurface& target = *m_devices.target;
    const int32_t w = Width();
    const int32_t n = Environment().GridSize();
    // One fixed frame for the whole panel, the one the map preview would show at x 0, y 3.
    const int32_t fireFrame = (3 * n) % BvFireAnimation::FrameCount;
    const auto left = static_cast<float>(w) - paletteShownWidth;
    for (int32_t column = columns - 1; column >= 0; --column) {
        const auto x = static_cast<int32_t>(std::max(static_cast<float>(w - paletteCellSize * (column + 1)), left));
        for (int32_t row = 0; row < paletteRows; ++row) {
            const KeImage* picture = EntryPicture(BvEditorPalette::EntryAt(column, row), kPaletteSize, fireFrame);
            if (picture != nullptr) {
                target.BlitKeyed(*picture, x, kPalettePanelTop + paletteCellSize * row, true, KeSurface::KeyColor);
            }
        }
    }
}

// No line along the right or the bottom edge. The lines run straight, so
// they are drawn as rectangles one pixel wide (the same pixels, filled fast).
void BvLevelEditor::DrawPaletteGrid(int32_t columns) const
{
    KeSurface& target = *m_devices.target;
    const int32_t w = Width();
    const int32_t h = Height();
    const auto left = static_cast<float>(w) - paletteShownWidth;
    const int32_t firstColumn = w - paletteCellSize * columns;
    const auto rowStart = static_cast<int32_t>(std::max(left, static_cast<float>(firstColumn)));
    for (int32_t row = 0; row < paletteRows; ++row) {
        const int32_t y = kPalettePanelTop + paletteCellSize * row;
        target.Rect(rowStart, y, w - rowStart, 1, kWhite, true, true, 1.0f);
    }
    // Here k runs from the leftmost column to the right, opposite to the column numbers of
    // DrawPaletteCells.
    for (int32_t k = 0; k < columns; ++k) {
        const auto x = static_cast<int32_t>(std::max(left, static_cast<float>(firstColumn + paletteCellSize * k)));
        if (x < w) {
            target.Rect(x, kPalettePanelTop, 1, h - kPalettePanelTop, kWhite, true, true, 1.0f);
        }
    }
}

// Filled for the last 199 ms of every second, framed for the rest.
void BvLevelEditor::DrawPaletteSelection() const
{
    KeSurface& target = *m_devices.target;
    // In a target 800 wide with 32-pixel cells, column 2 starts at 800 - 64 - 32 = 704. The cells
    // are placed by paletteCellSize, so it has to equal kPaletteCell for the mark to sit on them.
    const auto x = static_cast<int32_t>(static_cast<float>(Width()) - kPaletteCell * paletteColumn - kPaletteCell);
    const auto y = static_cast<int32_t>(kPaletteCell * paletteRow + static_cast<float>(kPalettePanelTop));
    const int32_t side = kPaletteSize;
    if (BlinkFilled()) {
        target.Rect(x, y, side, side, kCyan, true, true, 1.0f);
        return;
    }
    target.Rect(x, y, side, side, kCyan, false, true, 1.0f);
    target.Rect(x + 1, y + 1, side - 2, side - 2, kCyan, false, true, 1.0f);
}

// Null when the entry has no picture, which callers check for. The fireFrame matters to the fire
// entry alone.
KeImage* BvLevelEditor::EntryPicture(int32_t entry, int32_t size, int32_t fireFrame) const
{
    if (entry == BvEditorPalette::StartEntry) {
        return FirstOf(PlayerImageTable, size);
    }
    if (entry == BvEditorPalette::EnemyEntry) {
        return FirstOf(EnemyImageTable, size);
    }
    const BvBlockSprite* sprite = EntrySprite(entry, fireFrame);
    return sprite != nullptr ? BvMapSprites::Picture(*sprite, size) : nullptr;
}

// Entries from 20 on show block 1 onwards, then the decorations; an entry
// past both lists (or a blank one) shows nothing. Start and Enemy have no
// record: their pictures are the character tables'.
const BvBlockSprite* BvLevelEditor::EntrySprite(int32_t entry, int32_t fireFrame) const
{
    const BvMapSprites& sprites = Environment().Sprites();
    switch (entry) {
    case 2: return sprites.Finish();
    case 3: return sprites.FireFrame(fireFrame);
    case 5: return sprites.JumpImpulse();
    case 6: return sprites.SpeedUp();
    case 7: return sprites.FlipVision();
    case 8: return sprites.RedGateKey();
    case 9: return sprites.RedGate();
    case 10: return sprites.Disco();
    default: break;
    }
    // Has to precede the cast below: a small entry would turn negative there and wrap to a huge
    // index.
    if (entry < BvEditorPalette::FirstBlockEntry || entry > BvEditorPalette::LastEntry) {
        return nullptr;
    }
    // Entry 20 gives k 1, so block 0 is not offered. With 8 blocks, entry 26 is the last block,
    // and entry 27 gives k 8 and d 0, the first decoration.
    const auto k = static_cast<size_t>(entry - (BvEditorPalette::FirstBlockEntry - 1));
    if (k < sprites.Blocks().size()) {
        return sprites.Blocks()[k];
    }
    const size_t d = k - sprites.Blocks().size();
    return d < sprites.Decorations().size() ? sprites.Decorations()[d] : nullptr;
}

// Uses the same index as EntrySprite, so the two must change together. There is no upper limit: an
// entry past the decorations also gives true, but EntrySprite returns null for it and
// DrawPreview3D stops before using the answer.
bool BvLevelEditor::IsDecorationEntry(int32_t entry) const
{
    return entry >= BvEditorPalette::FirstBlockEntry &&
           entry - (BvEditorPalette::FirstBlockEntry - 1) >=
               static_cast<int32_t>(Environment().Sprites().Blocks().size());
}
