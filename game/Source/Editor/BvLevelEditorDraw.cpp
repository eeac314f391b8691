#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeForm.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {
constexpr int32_t kBoxLeft = 50;
constexpr int32_t kBoxPadding = 8;
constexpr uint32_t kStatusRed = 0xFF8080;
constexpr uint32_t kStatusGreen = 0x50FF50;
constexpr uint32_t kCaptionGrey = 0x525252;
constexpr int32_t kCaptionTop = 615;
constexpr int32_t kIconsBottomGap = 11;
constexpr int32_t kForcedFireSize = kSmallBlockSize;
} // namespace

// One frame in BvAppStateLevelEditor, after the map view and the animations:
// the editor's interface over the map, then its input and the options list.
// In a frame that redraws the map or draws its pick picture only the toolbar
// and its box are drawn, and the status keeps its visibility.
void BvLevelEditor::Frame()
{
    SetCursor(KeCursorArrow);
    DrawGui();
    DrawPlayerEyes();
    OvEnvironmentManager& environment = Environment();
    if (!environment.MapChanged() && !environment.PickPass()) {
        DrawCaption();
        DrawPalette();
        // A clock that went back counts as within the time; an editor opened
        // in the clock's first seconds has no status to show yet.
        statusVisible = statusState != StatusNone &&
                        static_cast<int64_t>(GetMilliseconds()) - statusTime < kStatusShownMs && StatusStillTrue();
        if (statusVisible) {
            StatusMessage();
        }
        BvPopup* popup = ThePopup();
        if (popup != nullptr && popup->IsActive()) {
            popup->Draw();
        } else if (nameEditing) {
            DrawNameBox();
        }
        DrawStatusIcons();
    }
    // A second Finish colour step, and the palette's fire redrawn at once.
    environment.CycleFinishColour();
    environment.AnimateFire(kForcedFireSize, true);
    Update();
    if (optionsOpen) {
        DrawDisplayControls();
    }
    if (optionsHandCursor) {
        SetCursor(KeCursorHand);
        optionsHandCursor = false;
    }
}

void BvLevelEditor::DrawGui()
{
    KeSurface* target = m_devices.target;
    const int32_t mx = m_devices.input != nullptr ? m_devices.input->MouseX() : -1;
    const int32_t my = m_devices.input != nullptr ? m_devices.input->MouseY() : -1;
    const BvGuiButton* tooltip = nullptr;
    for (BvGuiButton& button : guiButtons) {
        if (!button.visible) {
            continue;
        }
        button.hovered = button.IsOver(mx, my);
        const KeImage* picture = button.hovered ? button.HoverImage() : button.Image();
        if (target != nullptr && picture != nullptr) {
            target->BlitKeyed(*picture, button.x, button.y, false, KeSurface::KeyColor);
        }
        if (button.hovered) {
            SetHandCursor();
            tooltip = &button;
        }
    }
    // A change in this frame takes back a saved status at once, although the
    // timing is not checked again until the map has been redrawn.
    if (statusVisible && StatusStillTrue()) {
        DrawInformationBox(StatusText(), statusRed ? kStatusRed : kStatusGreen);
    } else if (tooltip != nullptr) {
        DrawInformationBox(LineText(tooltip->tooltipLine), kWhite);
    } else if (paletteOpen || (paletteHeldClosed && paletteColumn == 0.0f)) {
        DrawInformationBox(PaletteName(PaletteCursorEntry()), kWhite);
    }
}

// "Saved" tells of the level on disk: any change since then takes it back,
// however recent the save.
bool BvLevelEditor::StatusStillTrue() const
{
    return statusState != StatusSaved || !edited;
}

// The entry a choice at the palette cursor gives, so that the box names
// what a click there would choose (the cell past the last entry is Blank).
int32_t BvLevelEditor::PaletteCursorEntry() const
{
    return BvEditorPalette::EntryAt(static_cast<int32_t>(paletteColumn), static_cast<int32_t>(paletteRow));
}

// The box stays on the screen: a text too long for it is cut at its inner
// edge rather than carrying the box past the screen's border.
void BvLevelEditor::DrawInformationBox(const std::string& text, uint32_t colour) const
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    if (!m_boxLabel || text != m_boxText || colour != m_boxColour) {
        m_boxLabel = std::make_unique<KeText>(
            colour, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true}, text);
        m_boxText = text;
        m_boxColour = colour;
    }
    const KeText& label = *m_boxLabel;
    const int32_t boxWidth = std::min(label.Width() + 2 * kBoxPadding, target->Width() - kBoxLeft);
    const int32_t boxHeight = std::min(label.Height() + 2 * kBoxPadding, target->Height() - kBoxLeft);
    if (boxWidth <= 2 * kBoxPadding || boxHeight <= 2 * kBoxPadding) {
        return;
    }
    target->MultiplyRect(kBoxLeft, kBoxLeft, boxWidth, boxHeight, 0.2f, true);
    target->Rect(kBoxLeft, kBoxLeft, boxWidth, boxHeight, kBlack, false, true, 1.0f);
    const int32_t inner = boxWidth - 2 * kBoxPadding;
    const int32_t textLeft = kBoxLeft + kBoxPadding;
    if (label.Width() <= inner) {
        target->BlitKeyed(label, textLeft, textLeft, false, KeSurface::KeyColor);
        return;
    }
    KeSurface cut(inner, label.Height());
    cut.Fill(KeSurface::KeyColor);
    cut.BlitKeyed(label, 0, 0, false, KeSurface::KeyColor);
    target->BlitKeyed(cut, textLeft, textLeft, false, KeSurface::KeyColor);
}

void BvLevelEditor::DrawCaption() const
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    const OvEnvironmentManager& environment = Environment();
    const std::string caption = std::to_string(environment.CurrentLevel() + 1) + ". " + environment.GetLevelName();
    // The name is shown as it was typed, small letters and all.
    if (!m_captionWhite || caption != m_captionText) {
        m_captionWhite = std::make_unique<KeText>(
            kWhite, KeTextLook{.size = 3, .weight = 4, .letterSpacing = 2, .mixedCase = true}, caption);
        m_captionGrey = std::make_unique<KeText>(
            kCaptionGrey, KeTextLook{.size = 3, .weight = 3, .letterSpacing = 3, .mixedCase = true}, caption);
        m_captionText = caption;
    }
    // Both centred on the same column, the grey over the white. The capitals
    // stand where a capitals-only caption has them, which leaves the tails of
    // the small letters room inside the screen.
    const auto centre = static_cast<float>(static_cast<int32_t>(static_cast<float>(target->Width()) * 0.5f - 1.0f));
    for (const KeText* label : {m_captionWhite.get(), m_captionGrey.get()}) {
        const auto left = static_cast<int32_t>(centre - static_cast<float>(label->Width()) * 0.5f);
        target->BlitKeyed(*label, left, kCaptionTop - label->CapitalsTop(), false, KeSurface::KeyColor);
    }
}

void BvLevelEditor::DrawNameBox() const
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    const auto w = static_cast<float>(target->Width());
    const auto h = static_cast<float>(target->Height());
    target->Rect(static_cast<int32_t>(w * 0.25f), static_cast<int32_t>(h * 0.5f - 35.0f),
                 static_cast<int32_t>(w * 0.5f), 70, kBlack, true, true, 1.0f);
    target->BlitKeyed(*m_nameLabel, static_cast<int32_t>(w * 0.25f + 15.0f), static_cast<int32_t>(h * 0.5f - 20.0f),
                      true, KeSurface::KeyColor);
    m_nameForm->Draw(*target);
}

void BvLevelEditor::DrawStatusIcons() const
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    const OvEnvironmentManager& environment = Environment();
    const int32_t y = target->Height() - m_editedIcon->Height() - kIconsBottomGap;
    target->BlitKeyed(environment.IsLocked() ? *m_lockedIcon : *m_unlockedIcon, 10, y, true, KeSurface::KeyColor);
    target->BlitKeyed(environment.IsEditable() ? *m_editableIcon : *m_notEditableIcon, 36, y, true,
                      KeSurface::KeyColor);
    if (edited) {
        target->BlitKeyed(*m_editedIcon, 62, y, true, KeSurface::KeyColor);
    }
}

bool BvLevelEditor::BlinkFilled() const
{
    return (static_cast<int64_t>(GetMilliseconds()) - blinkStart) % 1000 > 800;
}

void BvLevelEditor::DrawPlayerEyes()
{
    OvGameplayManager* gameplay = m_game.Gameplay();
    if (gameplay != nullptr && gameplay->LivePlayer() != nullptr) {
        gameplay->DrawEyes(gameplay->LivePlayer()->Skin());
    }
}
