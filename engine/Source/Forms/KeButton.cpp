/*
 * Paints one menu button in layers: background, border rings, focus decoration and finally the
 * centred label. The owning list sets the corner through Place, the style gives the size, and
 * drawing and hit tests both work from that box. One rendered label serves the normal, focused and
 * disabled states, so Draw has to settle its colour before blitting it.
 */
#include "Forms/KeButton.h"

#include "Screen/KeScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <cmath>

// With a null style the size stays 0 by 0 and HasCustomStyle false, which is how
// KeButtonList::Finalize knows to apply its default.
KeButton::KeButton(const KeButtonStyle* style, const KeTextStyle* textStyle, std::string label) : KeButtonStyle(0, 0)
{
    SetLabel(textStyle, std::move(label));
    ApplyStyle(style);
}

KeButton::~KeButton() = default;

void KeButton::SetLabel(const KeTextStyle* textStyle, std::string label)
{
    // Copied before the std::move below, which may leave label empty.
    m_name = label;
    m_normalLabelColour = textStyle != nullptr ? textStyle->Colour() : 0;
    m_label = std::make_unique<KeText>(KeText::FromStyle(textStyle, true, std::move(label)));
}

void KeButton::ApplyStyle(const KeButtonStyle* style)
{
    if (style == nullptr) {
        return;
    }
    CopyLookFrom(*style);
    SetOffset(std::trunc(style->OffsetX()), std::trunc(style->OffsetY()));
    m_customStyle = true;
}

std::string KeButton::LabelText() const
{
    return m_label->Text();
}

bool KeButton::IsOver(int32_t x, int32_t y) const
{
    // A box at left 10 with width 100 takes x from 10 to 110, so buttons that touch share an edge.
    return m_left <= x && x <= m_left + Width() && m_top <= y && y <= m_top + Height();
}

void KeButton::SetLabelColour(uint32_t colour)
{
    // Draw comes here every frame, so the text is rendered again only on a real change.
    if (m_label->Style().Colour() != colour) {
        m_label->Style().Colour(colour);
        m_label->Render();
    }
}

void KeButton::DrawRings(KeSurface& target, bool halt, int32_t thickness, uint32_t colour)
{
    // Each ring lies one pixel further in: thickness 2 on 100 by 30 draws 100 by 30, then 98 by
    // 28.
    for (int32_t i = 0; i < thickness; ++i) {
        target.Rect(m_left + i, m_top + i, Width() - 2 * i, Height() - 2 * i, colour, false, halt, 1.0f);
    }
}

void KeButton::DrawBackground(KeSurface& target, bool halt, KeScreen* screen)
{
    if (!IsEnabled()) {
        if (DisabledImage() != nullptr) {
            target.BlitKeyed(*DisabledImage(), m_left, m_top, halt, KeSurface::KeyColor);
        } else {
            target.Rect(m_left, m_top, Width(), Height(), DisabledBackground(), true, halt, 1.0f);
        }
        SetLabelColour(DisabledLabelColour());
        // Applied before Draw adds the border and label, so neither is dimmed.
        target.MultiplyRect(m_left, m_top, Width(), Height(), 0.5f, halt);
        return;
    }
    if (NormalImage() != nullptr) {
        target.BlitKeyed(*NormalImage(), m_left, m_top, halt, KeSurface::KeyColor);
    } else {
        target.Rect(m_left, m_top, Width(), Height(), NormalBackground(), true, halt, 1.0f);
    }
    if (IsHovered() && screen != nullptr) {
        KeScreen::SetCursorMode(KeCursorHand);
    }
}

void KeButton::DrawFocus(KeSurface& target, bool halt)
{
    if (FocusedLabelOn()) {
        SetLabelColour(FocusedLabelColour());
    }
    if (FocusedImage() != nullptr) {
        target.BlitKeyed(*FocusedImage(), m_left, m_top, halt, KeSurface::KeyColor);
    }
    if (FocusedFill()) {
        target.Rect(m_left, m_top, Width(), Height(), FocusedFillColour(), true, halt, 1.0f);
    } else {
        DrawRings(target, halt, FocusedBorderThickness(), FocusedBorderColour());
    }
}

void KeButton::Draw(KeSurface& target, bool halt, KeScreen* screen)
{
    DrawBackground(target, halt, screen);
    DrawRings(target, halt, BorderThickness(), BorderColour());
    if (IsFocused()) {
        DrawFocus(target, halt);
    } else if (IsEnabled()) {
        // Restores the colour after focus or a disabled spell; a disabled button without focus
        // keeps the colour DrawBackground gave it.
        SetLabelColour(m_normalLabelColour);
    }
    if (ShowLabel()) {
        // A label wider than the button overhangs on both sides: width 40 with a label of 60
        // starts 10 pixels left of the box.
        const int32_t x = m_left + Width() / 2 - m_label->Width() / 2;
        const int32_t y = m_top + Height() / 2 - m_label->Height() / 2;
        target.BlitKeyed(*m_label, x, y, halt, KeSurface::KeyColor);
    }
}
