/*
 * Owns a menu's buttons, arranges them in a row or column on the target surface and keeps one
 * selected index for mouse and keys. Buttons are added first, then Finalize fills in missing
 * styles and places them. Each frame MouseMovedTo may record a position, UpdateAndDraw turns it
 * into a selection and draws, and WasActivated tells whether a given label was chosen. The
 * selected index can outlive the buttons it referred to, so it is checked against the count before
 * use.
 */
#include "Forms/KeButtonList.h"

#include "App/KeAssert.h"
#include "Audio/KeAudioManager.h"
#include "Forms/KeButton.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

// The default styles are kept as bare pointers, so they must outlive their use in AddButton and
// Finalize.
KeButtonList::KeButtonList(KeSurface* target, const KeButtonStyle* defaultStyle, const KeTextStyle* defaultTextStyle)
    : m_target(target), m_defaultStyle(defaultStyle), m_defaultTextStyle(defaultTextStyle)
{
}

KeButtonList::~KeButtonList() = default;

KeButton* KeButtonList::AddButton(const KeButtonStyle* style, const KeTextStyle* textStyle, std::string label)
{
    // The default may itself still be null here; Finalize then supplies one. The returned pointer
    // survives later additions, since the vector holds owning pointers, but not Clear.
    m_buttons.push_back(std::make_unique<KeButton>(style != nullptr ? style : m_defaultStyle,
                                                   textStyle != nullptr ? textStyle : m_defaultTextStyle,
                                                   std::move(label)));
    return m_buttons.back().get();
}

void KeButtonList::Clear()
{
    // Pointers from AddButton and GetButtons dangle after this, while m_selected keeps its value.
    m_buttons.clear();
}

std::vector<KeButton*> KeButtonList::GetButtons() const
{
    std::vector<KeButton*> buttons;
    buttons.reserve(m_buttons.size());
    for (const auto& button : m_buttons) {
        buttons.push_back(button.get());
    }
    return buttons;
}

void KeButtonList::MakeMissingDefaults()
{
    // Labels of 80 by 20 and 120 by 18 give a style of 130 by 30. Once made it is the list's
    // default, so a later Finalize does not measure again.
    if (m_defaultStyle == nullptr) {
        int32_t widest = 0;
        int32_t tallest = 0;
        for (const auto& button : m_buttons) {
            widest = std::max(widest, button->Label().Width());
            tallest = std::max(tallest, button->Label().Height());
        }
        m_madeStyle = std::make_unique<KeButtonStyle>(widest + 10, tallest + 10);
        m_defaultStyle = m_madeStyle.get();
    }
    if (m_defaultTextStyle == nullptr) {
        m_madeTextStyle = std::make_unique<KeTextStyle>();
        m_defaultTextStyle = m_madeTextStyle.get();
    }
}

void KeButtonList::Finalize()
{
    // Styles go on before Layout because it reads the buttons' sizes. A second call leaves styled
    // buttons as they are and only places them anew.
    MakeMissingDefaults();
    for (const auto& button : m_buttons) {
        if (!button->HasCustomStyle()) {
            button->ApplyStyle(m_defaultStyle);
        }
        if (!button->Label().IsStyled()) {
            button->Label().ApplyStyle(m_defaultTextStyle);
        }
    }
    Layout();
}

void KeButtonList::Layout()
{
    const int32_t areaWidth = m_target->Width();
    const int32_t areaHeight = m_target->Height();
    // Starting one spacing below zero cancels the extra gap the loop adds: three buttons of 100
    // with spacing 10 make 320, not 330.
    int32_t rowLength = -m_spacing;
    int32_t columnHeight = -m_spacing;
    for (const auto& button : m_buttons) {
        rowLength += button->Width() + m_spacing;
        columnHeight += button->Height() + m_spacing;
    }
    int32_t x = m_horizontalAlign == AlignCentre ? areaWidth / 2 - rowLength / 2 : 0;
    int32_t y = m_verticalAlign == AlignMiddle ? areaHeight / 2 - columnHeight / 2 : 0;
    if (m_verticalAlign == AlignBottom) {
        // The last pixel row stays free: in an area of 480, a column of 100 starts at 379 and
        // fills rows up to 478.
        y = areaHeight - columnHeight - 1;
    }
    for (const auto& button : m_buttons) {
        const int32_t w = button->Width();
        const int32_t h = button->Height();
        // In a column each button is centred by its own width: in an area of 640, widths 100 and
        // 60 start at 270 and 290.
        if (m_vertical && m_horizontalAlign == AlignCentre) {
            x = areaWidth / 2 - w / 2;
        }
        if (m_horizontalAlign == AlignRight) {
            x = areaWidth - w - 1;
        }
        if (!m_vertical && m_verticalAlign == AlignMiddle) {
            y = areaHeight / 2 - h / 2;
        } else if (!m_vertical && m_verticalAlign == AlignBottom) {
            y = areaHeight - h - 1;
        }
        // Offsets shift only the placed box; x and y advance without them, so a button's own
        // offset does not push its neighbours.
        button->Place(static_cast<int32_t>(std::trunc(static_cast<float>(x) + m_offsetX + button->OffsetX())),
                      static_cast<int32_t>(std::trunc(static_cast<float>(y) + m_offsetY + button->OffsetY())));
        if (m_vertical) {
            y += h + m_spacing;
        } else {
            x += w + m_spacing;
        }
    }
}

void KeButtonList::MouseMovedTo(float x, float y)
{
    // Only noted here; the next UpdateAndDraw tests the last position given and clears the flag,
    // so a resting mouse does not take the selection back from the keys.
    m_mouseMoved = true;
    m_mouseX = x;
    m_mouseY = y;
}

bool KeButtonList::UpdateAndDraw(KeScreen* screen, KeAudioManager* audio, bool halt)
{
    bool over = false;
    int32_t hit = -1;
    const auto mx = static_cast<int32_t>(m_mouseX);
    const auto my = static_cast<int32_t>(m_mouseY);
    for (int32_t i = 0; i < Count(); ++i) {
        KeButton& button = *m_buttons[static_cast<size_t>(i)];
        if (m_mouseMoved && button.IsEnabled() && button.IsOver(mx, my)) {
            m_active = true;
            over = true;
            // Where boxes overlap or share an edge, the later button wins, which is also the one
            // drawn on top.
            hit = i;
        }
        // Focus follows a mouse selection one frame late.
        button.SetFocused(i == m_selected && m_active);
        button.Draw(*m_target, halt, screen);
    }
    if (hit >= 0) {
        m_selected = hit;
    }
    // Comparing with the selection of the previous draw plays the sound once per change, whether
    // mouse or keys made it.
    if (m_selected != m_previousSelected && audio != nullptr && m_selected >= 0 && m_selected < Count()) {
        const std::string sound = m_buttons[static_cast<size_t>(m_selected)]->GetSoundName();
        if (!sound.empty()) {
            audio->PlaySingle(sound, {});
        }
    }
    m_mouseMoved = false;
    m_drawnFrame = KeInput::Frame();
    KeScreen::SetCursorMode(over ? KeCursorHand : KeCursorArrow);
    m_previousSelected = m_selected;
    return over;
}

bool KeButtonList::WasActivated(const KeInput& input, bool* refused, const std::string& label) const
{
    if (refused != nullptr) {
        *refused = false;
    }
    const KeButton* labelled = FindByLabel(label);
    bool clicked = false;
    // Clicks are judged by position, not by selection. One on a disabled button ends the call, so
    // a key pressed in the same frame does not count either.
    if (input.WasClicked(KeInput::MouseLeft) && labelled != nullptr &&
        IsOverLabel(static_cast<float>(input.MouseX()), static_cast<float>(input.MouseY()), label)) {
        if (!labelled->IsEnabled()) {
            if (refused != nullptr) {
                *refused = true;
            }
            return false;
        }
        clicked = true;
    }
    // The frame check lets a click count on a list that is not active yet but was already drawn
    // this frame.
    if (clicked && (m_active || m_drawnFrame == KeInput::Frame())) {
        return true;
    }
    if (!m_active || labelled == nullptr) {
        return false;
    }
    // IsEnabledAt must stay ahead of SelectedLabel, which asserts a valid index; it stops the test
    // when the list is empty.
    const bool key = input.WasPressed(SDL_SCANCODE_SPACE) || input.WasPressed(SDL_SCANCODE_RETURN) ||
                     input.WasPressed(SDL_SCANCODE_KP_ENTER);
    // A disabled button is never chosen by key, even while it is selected.
    return key && IsEnabledAt(m_selected) && SelectedLabel() == KeText::UpperCase(label);
}

bool KeButtonList::IsEnabledAt(int32_t index) const
{
    return index >= 0 && index < Count() && m_buttons[static_cast<size_t>(index)]->IsEnabled();
}

void KeButtonList::Select(int32_t index)
{
    if (IsEnabledAt(index)) {
        m_selected = index;
    }
}

void KeButtonList::SelectFirst()
{
    Select(0);
}

void KeButtonList::SelectLast()
{
    // An empty list passes -1, which Select ignores.
    Select(Count() - 1);
}

void KeButtonList::SelectByLabel(const std::string& label)
{
    const std::string wanted = KeText::UpperCase(label);
    // Searching from the end makes the last enabled duplicate win, whereas FindByLabel returns the
    // first match, enabled or not. Without a match the selection stays.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        if (IsEnabledAt(i) && m_buttons[static_cast<size_t>(i)]->LabelText() == wanted) {
            m_selected = i;
            return;
        }
    }
}

void KeButtonList::SelectNext()
{
    // With four buttons, 2 selected and 3 disabled, the steps try 3 and then 0. The last step
    // returns to the current button, and an empty list never reaches the modulo by zero.
    for (int32_t step = 1; step <= Count(); ++step) {
        const int32_t i = (m_selected + step) % Count();
        if (IsEnabledAt(i)) {
            m_selected = i;
            return;
        }
    }
}

bool KeButtonList::Step(bool previous, bool next)
{
    // Previous wins when both are set. The result says that a move was asked for, not that the
    // selection changed.
    if (previous) {
        SelectPrevious();
    } else if (next) {
        SelectNext();
    }
    return previous || next;
}

void KeButtonList::SelectPrevious()
{
    // Walks back like SelectNext walks forward, so a disabled first button is
    // skipped whenever an enabled one exists.
    for (int32_t step = 1; step <= Count(); ++step) {
        // The remainder of a negative number is negative in C++, so the count is added back: from
        // 0 of 4, -1 becomes 3.
        const int32_t i = ((m_selected - step) % Count() + Count()) % Count();
        if (IsEnabledAt(i)) {
            m_selected = i;
            return;
        }
    }
}

std::string KeButtonList::SelectedLabel() const
{
    // The caller must make sure of a selection first; SelectedButton returns null instead.
    KE_ASSERT(!m_buttons.empty());
    KE_ASSERT(m_selected >= 0 && m_selected < Count());
    return m_buttons[static_cast<size_t>(m_selected)]->LabelText();
}

KeButton* KeButtonList::SelectedButton() const
{
    return m_selected >= 0 && m_selected < Count() ? m_buttons[static_cast<size_t>(m_selected)].get() : nullptr;
}

KeButton* KeButtonList::FindByLabel(const std::string& label) const
{
    const std::string wanted = KeText::UpperCase(label);
    for (const auto& button : m_buttons) {
        if (button->LabelText() == wanted) {
            return button.get();
        }
    }
    return nullptr;
}

bool KeButtonList::IsOver(float x, float y, int32_t index) const
{
    KE_ASSERT(index >= 0 && index < Count());
    const KeButton& button = *m_buttons[static_cast<size_t>(index)];
    const auto left = static_cast<float>(button.Left());
    const auto top = static_cast<float>(button.Top());
    // Compared without truncation, so x 110.5 misses a box ending at 110, while UpdateAndDraw cuts
    // it to 110 and hits.
    return left <= x && x <= left + static_cast<float>(button.Width()) && top <= y &&
           y <= top + static_cast<float>(button.Height());
}

bool KeButtonList::IsOverAny(float x, float y) const
{
    // Disabled buttons count here, unlike in the hit test of UpdateAndDraw.
    for (int32_t i = 0; i < Count(); ++i) {
        if (IsOver(x, y, i)) {
            return true;
        }
    }
    return false;
}

bool KeButtonList::IsOverLabel(float x, float y, const std::string& label) const
{
    const std::string wanted = KeText::UpperCase(label);
    for (int32_t i = 0; i < Count(); ++i) {
        // Goes on past a namesake that is not under the point. Disabled buttons match too, which
        // WasActivated needs to report a refused click.
        if (m_buttons[static_cast<size_t>(i)]->LabelText() == wanted && IsOver(x, y, i)) {
            return true;
        }
    }
    return false;
}
