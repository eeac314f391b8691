/*
 * Draws the options list over the map and runs the entry chosen in it. Each frame first settles
 * whether the keys or the mouse choose, then draws the rows while finding the highlighted one, and
 * last acts on a click or confirm. Row and footer texts are rendered once and kept, so later
 * frames only copy pictures. Without a target the drawing is skipped, but the choice still works.
 */
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Editor/BvLevelEditor.h"
#include "Input/KeInput.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kPanelLeft = 5;
constexpr int32_t kOptionsPanelTop = 37;
constexpr int32_t kOptionsPanelHeight = 380;
constexpr int32_t kTitleX = 60;
constexpr int32_t kIconX = 20;
// Descriptions end at this column and titles start at kTitleX, so a long description grows
// leftwards towards its title.
constexpr int32_t kDescriptionRight = 600;
constexpr int32_t kFooterX = 20;
// The panel reaches from 37 to 37 + 380 = 417, which keeps the footer just inside its lower edge.
constexpr int32_t kFooterY = 390;
constexpr int32_t kLastEntry = BvLevelEditor::kDisplayControlCount - 1;
constexpr uint32_t kHighlight = 0x00C00A;

// The list's labels: a heavier, tighter black pass under the coloured one.
KeText Shadow(int32_t size, const std::string& text)
{
    return {kBlack, {.size = size, .weight = 3, .mixedCase = true}, text};
}

KeText Plain(int32_t size, uint32_t colour, const std::string& text)
{
    return {colour, {.size = size, .weight = 2, .letterSpacing = 2, .mixedCase = true}, text};
}

// Pixels in the key colour are left out, so whatever is already on the target shows through around
// the letters.
void Place(KeSurface& target, const KeSurface& label, int32_t x, int32_t y)
{
    target.BlitKeyed(label, x, y, false, KeSurface::KeyColor);
}

// The shadow and the label over it, both at the same top left, in one picture.
KeSurface Shadowed(const std::string& text, uint32_t colour)
{
    const KeText shadow = Shadow(3, text);
    const KeText label = Plain(3, colour, text);
    // The two passes differ in weight and spacing, so either may be the larger; the picture takes
    // the greater width and height to cut neither.
    KeSurface both(std::max(shadow.Width(), label.Width()), std::max(shadow.Height(), label.Height()));
    // Must come before both passes: what they leave uncovered keeps the key colour and stays
    // transparent in Place.
    both.Fill(KeSurface::KeyColor);
    Place(both, shadow, 0, 0);
    Place(both, label, 0, 0);
    return both;
}
} // namespace

// An entry runs on a click of this frame or on the confirm action, never
// while the button is merely held: a drag from the Options button down the
// list must not run the row it ends on.
void BvLevelEditor::DrawDisplayControls()
{
    KeSurface* target = m_devices.target;
    if (target != nullptr) {
        target->MultiplyRect(kPanelLeft, kOptionsPanelTop, target->Width() - 2 * kPanelLeft, kOptionsPanelHeight, 0.3f,
                             true);
        target->Rect(kPanelLeft, kOptionsPanelTop, target->Width() - 2 * kPanelLeft, kOptionsPanelHeight, kBlack, false,
                     true, 1.0f);
    }
    // Has to run before the loop, since in mouse mode it clears the selection that the loop then
    // sets again.
    UpdateOptionsMode();
    const auto mouseY = static_cast<float>(m_devices.input->MouseY());
    for (int32_t i = 0; i < kDisplayControlCount; ++i) {
        const auto top = static_cast<float>(displayControls[static_cast<size_t>(i)].y);
        // Both bounds are strict, so with a top of 70 the row starts at 71, and the pixel shared
        // by two rows belongs to neither.
        const bool highlighted = optionsKeyMode
                                     ? i == optionsSelection
                                     : top < mouseY && mouseY < top + static_cast<float>(BvDisplayControl::kRowHeight);
        if (highlighted) {
            optionsSelection = i;
            optionsHandCursor = true;
        }
        DrawControlRow(i, highlighted);
    }
    DrawOptionsFooter();
    // With the mouse between or outside the rows the selection is -1, and a click then leaves the
    // list open.
    if (optionsSelection != -1 && (LeftClicked() || m_game.InputActions()->Confirm())) {
        // The list is closed before the command runs, because the Place entry calls Update again
        // within this frame and should find it closed.
        optionsKeyMode = false;
        optionsOpen = false;
        RunDisplayControl(optionsSelection);
    }
    // This would undo a hand cursor set during the loop, which is why the rows only raise
    // optionsHandCursor; Frame applies it after this method returns.
    SetCursor(KeCursorArrow);
}

// Keys and the pad take the list over; the mouse takes it back as soon as it
// moves up or down. Outside key mode the mouse chooses anew every frame.
void BvLevelEditor::UpdateOptionsMode()
{
    const BvInputActions& actions = *m_game.InputActions();
    const auto mouseY = static_cast<float>(m_devices.input->MouseY());
    if (!optionsKeyMode && actions.AnyMovement()) {
        optionsKeyMode = true;
    }
    if (optionsKeyMode && mouseY != optionsMouseY) {
        optionsKeyMode = false;
        optionsMouseY = mouseY;
    }
    if (!optionsKeyMode) {
        optionsSelection = -1;
        return;
    }
    // Up and Down together cancel out. Down from the last entry wraps to 0, and Up from 0 gives
    // -1, which wraps to the last entry.
    optionsSelection += (actions.Down() ? 1 : 0) - (actions.Up() ? 1 : 0);
    if (optionsSelection < 0) {
        optionsSelection = kLastEntry;
    } else if (optionsSelection > kLastEntry) {
        optionsSelection = 0;
    }
}

void BvLevelEditor::DrawControlRow(int32_t entry, bool highlighted)
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    // Built on the first row drawn, for the whole list at once and in the order of
    // displayControls, since both are read with the same index. Texts changed afterwards do not
    // show until the labels are emptied.
    if (m_controlLabels.empty()) {
        for (const BvDisplayControl& control : displayControls) {
            m_controlLabels.push_back({Shadowed(control.title, kWhite), Shadowed(control.title, kHighlight),
                                       Shadowed(control.description, kWhite),
                                       Shadowed(control.description, kHighlight)});
        }
    }
    const BvDisplayControl& control = displayControls[static_cast<size_t>(entry)];
    const ControlLabels& labels = m_controlLabels[static_cast<size_t>(entry)];
    const int32_t y = control.y;
    // A description 250 wide starts at 600 - 250 = 350.
    const int32_t descriptionX = kDescriptionRight - control.descriptionWidth;
    if (highlighted) {
        const int32_t right = target->Width() - 30;
        target->Line(kIconX, y + 16, right, y + 16, kHighlight, true, 1.0f, 1.0f);
        target->Line(kIconX, y - 4, right, y - 4, kHighlight, true, 1.0f, 1.0f);
    }
    // Both colours were rendered beforehand, so a moving highlight only picks another picture and
    // renders no text.
    Place(*target, highlighted ? labels.descriptionLit : labels.description, descriptionX, y);
    Place(*target, highlighted ? labels.titleLit : labels.title, kTitleX, y);
    if (control.Icon() != nullptr) {
        Place(*target, *control.Icon(), kIconX, y - 1);
    }
}

void BvLevelEditor::DrawOptionsFooter()
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    // Only m_footer is tested, so the shadow has to be created and dropped together with it.
    if (!m_footer) {
        m_footerShadow = std::make_unique<KeText>(Shadow(2, LineText(BvLine::ClosesThisList)));
        m_footer = std::make_unique<KeText>(Plain(2, kWhite, LineText(BvLine::ClosesThisList)));
    }
    // The shadow goes first; the other way round it would cover the white text.
    Place(*target, *m_footerShadow, kFooterX, kFooterY);
    Place(*target, *m_footer, kFooterX, kFooterY);
}
