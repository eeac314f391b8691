/*
 * Decides frame by frame whether the mouse steers a screen's button list, and switches the
 * cursor's shape. Track and the public Follow take a rebased position first, then compare the
 * pointer with its last position; a difference starts mouse mode. Track informs the list before
 * comparing, so a movement reaches it one frame later.
 */
#include "Core/BvScreenPointer.h"

#include "Core/BvActionMenu.h"
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/KaAppCommander.h"
#include "Forms/KeButtonList.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"

void BvScreenPointer::Reset(KeButtonList& list)
{
    Forget();
    list.MouseMovedTo(0.0f, 0.0f);
}

void BvScreenPointer::Forget()
{
    m_lastX = kNoMouse;
    m_lastY = kNoMouse;
    m_mouseMode = false;
}

void BvScreenPointer::ForgetAtANewVisit()
{
    // Has to be asked in each frame of the screen, since a skipped frame makes the next one a new
    // visit.
    if (m_visit.Begins()) {
        Forget();
    }
}

void BvScreenPointer::Track(KeButtonList& list, const KeInput* input)
{
    if (input == nullptr) {
        return;
    }
    TakeRebase(input);
    const auto x = static_cast<float>(input->MouseX());
    const auto y = static_cast<float>(input->MouseY());
    if (m_mouseMode) {
        list.MouseMovedTo(x, y);
    }
    Follow(x, y);
}

void BvScreenPointer::Follow(const KeInput& input)
{
    TakeRebase(&input);
    Follow(static_cast<float>(input.MouseX()), static_cast<float>(input.MouseY()));
}

void BvScreenPointer::TakeRebase(const KeInput* input)
{
    if (input != nullptr && input->PointerRebased()) {
        // Taken as the last position, so that a Follow after this finds no difference.
        m_lastX = static_cast<float>(input->MouseX());
        m_lastY = static_cast<float>(input->MouseY());
        m_mouseMode = false;
    }
}

void BvScreenPointer::Follow(float x, float y)
{
    // After Forget, a first position of (200, 150) is only stored; (201, 150) in the next frame
    // starts mouse mode.
    if (m_lastX == kNoMouse && m_lastY == kNoMouse) {
        m_lastX = x;
        m_lastY = y;
    }
    if (m_lastX != x || m_lastY != y) {
        m_mouseMode = true;
    }
    m_lastX = x;
    m_lastY = y;
}

void BvScreenPointer::UpdateCursor()
{
    if (m_over) {
        KeScreen::SetCursorMode(KeCursorHand);
    } else if (m_overBefore) {
        // Set only in the first frame off the target, so a cursor set elsewhere is not overwritten
        // afterwards.
        KeScreen::SetCursorMode(KeCursorArrow);
    }
    m_overBefore = m_over;
}

bool BvScreenPointer::Chosen(BvActionMenu& menu, const KeInput* input, const std::string& label)
{
    if (menu.WasItemChosen(label)) {
        return true;
    }
    return input != nullptr && input->WasClicked(KeInput::MouseLeft) &&
           menu.List()->IsOverLabel(static_cast<float>(input->MouseX()), static_cast<float>(input->MouseY()), label);
}

bool BvScreenPointer::ChosenOrBack(BvActionMenu& menu, const KeInput* input, const std::string& label)
{
    const BvInputActions* actions = KaAppCommander::Game()->InputActions();
    return Chosen(menu, input, label) || (actions != nullptr && actions->Back());
}
