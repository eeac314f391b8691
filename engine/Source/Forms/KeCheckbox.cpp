/*
 * Toggles, commits and draws a checkbox. A click reaches it through Activate, which needs the
 * focus set first, and Space through Update; both flip m_checked, and the string value follows
 * only when CommitValue runs. Draw layers the fill, the border rings, the mark and, when disabled,
 * a dimming pass, taking its look from the style fields copied into the checkbox itself.
 */
#include "Forms/KeCheckbox.h"

#include "Input/KeInput.h"
#include "Screen/KeScreen.h"
#include "Text/KeText.h"

#include <SDL.h>

KeCheckbox::KeCheckbox(const KeCheckboxStyle* style, float x, float y)
{
    // The style comes first, because the mark below is built from the text style it brings. A
    // later SetStyle does not rebuild that mark.
    SetStyle(style);
    m_x = x;
    m_y = y;
    m_mark = std::make_unique<KeText>(KeText::FromStyle(MarkTextStyle(), false, "V"));
}

KeCheckbox::~KeCheckbox() = default;

void KeCheckbox::SetStyle(const KeCheckboxStyle* style)
{
    if (style == nullptr) {
        return;
    }
    CopyLookFrom(*style);
    m_customStyle = true;
}

void KeCheckbox::Update(KeInput& input, KeScreen* /*screen*/, bool setCursor)
{
    if (!IsEnabled()) {
        return;
    }
    if (IsHovered() && setCursor) {
        KeScreen::SetCursorMode(KeCursorHand);
    }
    if (IsFocused() && input.WasPressed(SDL_SCANCODE_SPACE)) {
        m_checked = !m_checked;
    }
}

void KeCheckbox::Activate()
{
    // The form sets the focus before it calls this, so a click on an unfocused box still toggles
    // it at once.
    if (IsFocused()) {
        m_checked = !m_checked;
    }
}

void KeCheckbox::CommitValue()
{
    m_committedChecked = m_checked;
    // The value becomes exactly one character, replacing whatever was there.
    m_value.assign(1, m_checked ? '1' : '0');
}

void KeCheckbox::Draw(KeSurface& target, bool halt, KeScreen* /*screen*/)
{
    const auto x = static_cast<int32_t>(m_x);
    const auto y = static_cast<int32_t>(m_y);
    const bool highlighted = IsHovered() || IsFocused();
    const uint32_t fill = highlighted ? HighlightFillColour() : FillColour();
    const uint32_t border = highlighted ? HighlightBorderColour() : BorderColour();
    target.Rect(x, y, m_width, m_height, fill, true, halt, 1.0f);
    // Each ring lies one pixel further in, so both dimensions shrink by two: a 20 by 20 box with
    // thickness 2 gets rings of 20 by 20 and 18 by 18.
    for (int32_t i = 0; i < BorderThickness(); ++i) {
        target.Rect(x + i, y + i, m_width - 2 * i, m_height - 2 * i, border, false, halt, 1.0f);
    }
    if (IsChecked()) {
        DrawMark(target, halt, x, y);
    }
    // Comes last so that the box, border and mark are all dimmed.
    if (!IsEnabled()) {
        target.MultiplyRect(x, y, m_width, m_height, 0.5f, halt);
    }
}

void KeCheckbox::DrawMark(KeSurface& target, bool halt, int32_t x, int32_t y)
{
    const int32_t t = BorderThickness();
    const int32_t w = m_width;
    const int32_t h = m_height;
    switch (MarkKindValue()) {
    case MarkCross:
        target.Line(x + t, y + t, x + w - t, y + h - t, MarkColour(), halt, 1.0f, 1.0f);
        target.Line(x + w - t, y + t, x + t, y + h - t, MarkColour(), halt, 1.0f, 1.0f);
        break;
    case MarkSquare: target.Rect(x + t, y + t, w - 2 * t, h - 2 * t, MarkColour(), true, halt, 1.0f); break;
    case MarkText: {
        // Centres the mark on the box: with x 100, a box 20 wide and a mark 8 wide, it starts at
        // 100 + 10 - 4 = 106.
        const auto markX = static_cast<int32_t>(static_cast<float>(x) + static_cast<float>(w) / 2.0f -
                                                static_cast<float>(m_mark->Width()) / 2.0f);
        const auto markY = static_cast<int32_t>(static_cast<float>(y) + static_cast<float>(h) / 2.0f -
                                                static_cast<float>(m_mark->Height()) / 2.0f);
        // Passes false for halt whatever the caller asked, so a mark larger than its box is
        // clipped at the target's edge.
        target.BlitKeyed(*m_mark, markX, markY, false, KeSurface::KeyColor);
        break;
    }
    // An unknown mark kind draws a checked box without a mark.
    default: break;
    }
}
