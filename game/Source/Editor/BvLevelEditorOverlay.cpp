/*
 * Draws the mark on the map cell under the cursor and, beneath it, a preview of the chosen palette
 * entry. DrawMapOverlay asks PreviewShown whether a preview is due, passes it to the 2D or the 3D
 * drawer, and then draws the mark as BlinkFilled says. The drawers get their pictures from the
 * entry lookups that the palette panel also uses. Everything here is const: cursor, paletteIndex
 * and mouse mode are read as the input step left them.
 */
#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvOptions.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvFireAnimation.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"

namespace {
constexpr int kKeypadPeriod = 99;
// Has to stay the number under which EntrySprite returns the red gate, or the preview takes the
// wrong shape.
constexpr int32_t kRedGateEntry = 9;
} // namespace

// Nothing while the palette is open or opening: the panel has the input.
void BvLevelEditor::DrawMapOverlay() const
{
    if (paletteOpen) {
        return;
    }
    const bool threeD = m_game.Options()->ThreeDChosen();
    const OvEnvironmentManager& environment = Environment();
    const KeImage* tile = environment.Sprites().Background(environment.BlockSize());
    // The background picture sets the step from cell to cell, and the block size stands in when
    // there is none. With 32-pixel tiles, cursorX 3 gives x 96.
    const int32_t tw = tile != nullptr ? tile->Width() : environment.BlockSize();
    const int32_t th = tile != nullptr ? tile->Height() : environment.BlockSize();
    const auto x = static_cast<int32_t>(static_cast<float>(tw) * cursorX);
    const auto y = static_cast<int32_t>(static_cast<float>(th) * cursorY);
    if (PreviewShown()) {
        threeD ? DrawPreview3D() : DrawPreview2D(x, y);
    }
    const bool filled = BlinkFilled();
    if (threeD) {
        const BvBlockSprite* mark = filled ? environment.Sprites().EditorCursor() : environment.Sprites().EditorFlash();
        if (mark != nullptr) {
            Environment().DrawBlock({.texture = mark->Texture(), .x = cursorX, .y = cursorY});
        }
        return;
    }
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    if (filled) {
        target->Rect(x, y, tw, th, kCyan, true, true, 1.0f);
        return;
    }
    target->Rect(x, y, tw, th, kCyan, false, true, 1.0f);
    // A second frame one pixel further in makes the border two pixels thick without leaving the
    // cell.
    target->Rect(static_cast<int32_t>(static_cast<float>(tw) * cursorX + 1.0f),
                 static_cast<int32_t>(static_cast<float>(th) * cursorY + 1.0f), tw - 2, th - 2, kCyan, false, true,
                 1.0f);
}

// Erasing shows the bare mark: with Delete held, or the right button under
// the mouse's control.
bool BvLevelEditor::PreviewShown() const
{
    if (paletteIndex <= 0) {
        return false;
    }
    const KeInput* input = m_devices.input;
    // With no input device no erasing can be under way, so the preview stays.
    if (input == nullptr) {
        return true;
    }
    const bool deleteHeld = input->IsHeld(KeKey::Delete) || input->IsHeld(kKeypadPeriod);
    const bool rightButton = input->IsMouseHeld(KeInput::MouseRight) || input->WasClicked(KeInput::MouseRight);
    return !deleteHeld && !(paletteMouseMode && rightButton);
}

void BvLevelEditor::DrawPreview2D(int32_t x, int32_t y) const
{
    const OvEnvironmentManager& environment = Environment();
    const int32_t n = environment.GridSize();
    // Cells are numbered row by row and wrapped to the frame count, so a still cursor keeps one
    // fire picture: on a 10-wide grid, x 3 and y 2 give 23 % FrameCount.
    const int32_t fireFrame =
        static_cast<int32_t>(static_cast<float>(n) * cursorY + cursorX) % BvFireAnimation::FrameCount;
    const KeImage* picture = EntryPicture(paletteIndex, environment.BlockSize(), fireFrame);
    if (picture != nullptr && m_devices.target != nullptr) {
        m_devices.target->BlitKeyed(*picture, x, y, true, KeSurface::KeyColor);
    }
}

// Cubes stand on the cell, squares lie flat on it, and both stand a little
// above what the cell holds.
void BvLevelEditor::DrawPreview3D() const
{
    OvEnvironmentManager& environment = Environment();
    const int32_t size = environment.BlockSize();
    const int32_t n = environment.GridSize();
    const int32_t entry = paletteIndex;
    KeTexture* texture = nullptr;
    // Start and Enemy come first because EntrySprite has nothing for them.
    if (entry == BvEditorPalette::StartEntry) {
        texture = FirstOf(PlayerTextureTable, size);
    } else if (entry == BvEditorPalette::EnemyEntry) {
        texture = FirstOf(EnemyTextureTable, size);
    } else {
        const int32_t fireFrame =
            static_cast<int32_t>(static_cast<float>(n) * cursorY + cursorX) % BvFireAnimation::FrameCount;
        const BvBlockSprite* sprite = EntrySprite(entry, fireFrame);
        if (sprite != nullptr) {
            texture = IsDecorationEntry(entry) && size == kSmallBlockSize ? sprite->Texture32() : sprite->Texture();
        }
    }
    if (texture == nullptr) {
        return;
    }
    // What is not listed here lies flat. An entry added to EntrySprite below FirstBlockEntry needs
    // a place in this test if it is to stand as a cube.
    const bool cube = entry == BvEditorPalette::StartEntry || entry == BvEditorPalette::FinishEntry ||
                      entry == BvEditorPalette::EnemyEntry || entry == kRedGateEntry ||
                      (entry >= BvEditorPalette::FirstBlockEntry && !IsDecorationEntry(entry));
    environment.DrawBlock({.texture = texture,
                           .halfSize = entry == BvEditorPalette::FinishEntry,
                           .flat = !cube,
                           .decal = true,
                           .x = cursorX,
                           .y = cursorY});
}
