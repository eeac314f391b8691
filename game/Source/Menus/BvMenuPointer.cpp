/*
 * Carries the mouse-or-keys lead and the wanted cursor from one frame to the next, and reaches
 * menu text and input actions through the application commander.
 */
#include "Menus/BvMenuPointer.h"

#include "Core/BvCoordinator.h"
#include "Core/BvInputActions.h"
#include "Core/BvTranslationTable.h"
#include "Core/KaAppCommander.h"
#include "Screen/KeScreen.h"

namespace {
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorHand = 2;
} // namespace

void BvMenuPointer::Reset(float x, float y)
{
    m_lastX = x;
    m_lastY = y;
    m_mouseMode = false;
}

void BvMenuPointer::Track(float x, float y)
{
    // With -1, -1 stored, a first position of 300, 200 is adopted here and so compares equal
    // below: the keys keep the lead.
    if (m_lastX == kNone && m_lastY == kNone) {
        m_lastX = x;
        m_lastY = y;
    }
    if (x != m_lastX || y != m_lastY) {
        m_mouseMode = true;
    }
    m_lastX = x;
    m_lastY = y;
}

void BvMenuPointer::UpdateCursor()
{
    if (m_hand) {
        KeScreen::SetCursorMode(kCursorHand);
    } else if (m_handLastFrame) {
        // Set on the change only; while neither flag is set the cursor is left alone.
        KeScreen::SetCursorMode(kCursorArrow);
    }
    m_handLastFrame = m_hand;
}

std::string MenuLine(int32_t n)
{
    return KaAppCommander::C()->Translations()->GetTranslation(n);
}

bool MenuAction(bool (BvInputActions::*action)() const)
{
    const BvInputActions* actions = KaAppCommander::C()->InputActions();
    return actions != nullptr && (actions->*action)();
}
