/*
 * Routes a frame's keys and mouse to a list of elements and keeps focus and hover exclusive by
 * clearing every flag before setting one. Update handles the keys first and the mouse second, so
 * typed keys go to the element that had the focus before a click moves it. The focus index and the
 * elements' focus flags are separate state, brought together by ApplyFocus. Values are read in two
 * steps: CommitValues makes the elements store them, then GetValues collects what was stored.
 */
#include "Forms/KeForm.h"

#include "App/KeAssert.h"
#include "Forms/KeFormElement.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"

#include <SDL.h>

void KeForm::Start()
{
    m_focusIndex = 0;
    m_enabled = true;
    ApplyFocus();
}

bool KeForm::ApplyFocus()
{
    for (KeFormElement* element : m_elements) {
        element->SetFocused(false);
    }
    // The cast turns -1 into a huge number, so one comparison rejects negative and too large
    // indices. The flags are already cleared by then, which leaves no element focused.
    if (static_cast<uint32_t>(m_focusIndex) >= m_elements.size()) {
        return false;
    }
    m_elements[static_cast<size_t>(m_focusIndex)]->SetFocused(true);
    return true;
}

bool KeForm::FocusNext()
{
    // From none (-1) or the last element the focus goes to the first.
    const bool atEnd = static_cast<uint32_t>(m_focusIndex) >= static_cast<uint32_t>(Count() - 1);
    m_focusIndex = atEnd ? 0 : m_focusIndex + 1;
    return ApplyFocus();
}

bool KeForm::FocusPrevious()
{
    // From none (-1) or the first element the focus wraps to the last: with three elements, 0
    // becomes 2. An empty form gets -1, which ApplyFocus rejects.
    m_focusIndex = m_focusIndex < 1 ? Count() - 1 : m_focusIndex - 1;
    return ApplyFocus();
}

void KeForm::ClearFocus()
{
    for (KeFormElement* element : m_elements) {
        element->SetFocused(false);
    }
    m_focusIndex = -1;
}

void KeForm::SetHover(int32_t index)
{
    KE_ASSERT(index >= 0 && index < Count());
    ClearHover();
    m_elements[static_cast<size_t>(index)]->SetHovered(true);
}

void KeForm::ClearHover()
{
    for (KeFormElement* element : m_elements) {
        element->SetHovered(false);
    }
}

int32_t KeForm::HoveredIndex() const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_elements[static_cast<size_t>(i)]->IsHovered()) {
            return i;
        }
    }
    return -1;
}

void KeForm::UpdateKeys(KeInput& input, KeScreen* screen)
{
    // The frame number is stored before the elements run, so a second call in the same frame
    // returns here.
    if (m_keysFrame == KeInput::Frame()) {
        return;
    }
    m_keysFrame = KeInput::Frame();
    // Elements see the keys before Tab moves the focus, so the element being left still gets its
    // keys from this frame.
    for (KeFormElement* element : m_elements) {
        element->Update(input, screen, true);
    }
    if (!input.WasPressed(SDL_SCANCODE_TAB)) {
        return;
    }
    if (input.IsShiftHeld()) {
        FocusPrevious();
    } else {
        FocusNext();
    }
}

int32_t KeForm::HitIndex(float mx, float my) const
{
    // Where elements overlap, the one added first wins.
    for (int32_t i = 0; i < Count(); ++i) {
        const KeFormElement* element = m_elements[static_cast<size_t>(i)];
        if (element->IsEnabled() && element->Contains(mx, my)) {
            return i;
        }
    }
    return -1;
}

void KeForm::UpdateMouse(const KeInput& input, bool focusOnMove)
{
    const auto mx = static_cast<float>(input.MouseX());
    const auto my = static_cast<float>(input.MouseY());
    if (m_enabled) {
        const int32_t hit = HitIndex(mx, my);
        if (hit >= 0) {
            KeFormElement* element = m_elements[static_cast<size_t>(hit)];
            if (!element->IsHovered()) {
                SetHover(hit);
            }
            const bool moved = mx != m_lastMouseX || my != m_lastMouseY;
            if (input.WasClicked(KeInput::MouseLeft)) {
                // Focus goes first because an element such as KeCheckbox ignores Activate while it
                // is unfocused.
                m_focusIndex = hit;
                ApplyFocus();
                element->Activate();
            } else if (focusOnMove && moved) {
                m_focusIndex = hit;
                ApplyFocus();
            }
            m_mouseWasOver = true;
        } else {
            // Only the step from over an element to over none resets the
            // cursor; over an element, the element sets it.
            if (m_mouseWasOver) {
                ClearHover();
                KeScreen::SetCursorMode(KeCursorArrow);
            }
            m_mouseWasOver = false;
        }
    }
    // Recorded even while the form is disabled, so movement made in that time does not count as a
    // move once it is enabled again.
    m_lastMouseX = mx;
    m_lastMouseY = my;
}

void KeForm::Update(KeInput& input, KeScreen* screen)
{
    UpdateKeys(input, screen);
    UpdateMouse(input, false);
}

void KeForm::Draw(KeSurface& target)
{
    for (KeFormElement* element : m_elements) {
        // Halt is on here: an element placed outside the target stops the program.
        element->Draw(target, true, nullptr);
    }
}

void KeForm::CommitValues()
{
    for (KeFormElement* element : m_elements) {
        element->CommitValue();
    }
}

std::map<std::string, std::string> KeForm::GetValues() const
{
    std::map<std::string, std::string> values;
    for (const KeFormElement* element : m_elements) {
        values[element->Name()] = element->GetValue();
    }
    return values;
}
