/*
 * Answers the game's actions by joining keyboard tests with game pad tests. The pad tests share
 * one cached state, which is read afresh before each of them, while each BvInputActions keeps its
 * own history of what was down. A press counts as new when the fresh state has it and the history
 * does not, so CapturePadHistory belongs after the frame's questions: captured earlier, a new
 * press would already look old.
 */
#include "Core/BvInputActions.h"

#include "Core/BvGameLinks.h"
#include "Core/BvKeyboard.h"
#include "Core/BvPadHistory.h"
#include "Core/KaAppCommander.h"
#include "Platform/GamePad.h"

namespace {

// Exactly 0.5 does not count as a direction. The axes are tested separately, so a stick at 0.7 on
// both reads as right and up together.
constexpr float kStickDirection = 0.5f;

// Shared by every instance and by the free functions; only PollGamePad writes it. The Cached
// helpers read it as it stands, so their callers poll first.
platform::GamePadState g_padState;

// On the cache, without a fresh poll.
// One line per stick direction, pad button and action (clang-format keeps these tables).
// clang-format off
bool CachedLeft() { return g_padState.leftStickX < -kStickDirection || g_padState.dpadLeft; }
bool CachedRight() { return g_padState.leftStickX > kStickDirection || g_padState.dpadRight; }
bool CachedUp() { return g_padState.leftStickY > kStickDirection || g_padState.dpadUp; }
bool CachedDown() { return g_padState.leftStickY < -kStickDirection || g_padState.dpadDown; }
// clang-format on

bool Newly(bool downNow, bool wasDown)
{
    // With A held over two frames and captured after each, the first gives true && !false, which
    // is true, and the second true && !true, which is false.
    return downNow && !wasDown;
}

} // namespace

void PollGamePad()
{
    g_padState = platform::ReadGamePad();
}

// clang-format off
bool PadAHeld() { PollGamePad(); return g_padState.a; }
bool PadBHeld() { PollGamePad(); return g_padState.b; }
bool PadXHeld() { PollGamePad(); return g_padState.x; }
bool PadYHeld() { PollGamePad(); return g_padState.y; }
bool PadStartHeld() { PollGamePad(); return g_padState.start; }
bool PadUpHeld() { PollGamePad(); return CachedUp(); }
bool PadDownHeld() { PollGamePad(); return CachedDown(); }
bool PadLeftHeld() { PollGamePad(); return CachedLeft(); }
bool PadRightHeld() { PollGamePad(); return CachedRight(); }
// clang-format on

bool AnyPadInput()
{
    // One poll serves all nine tests, so they judge the same moment.
    PollGamePad();
    const platform::GamePadState& s = g_padState;
    return CachedLeft() || CachedRight() || CachedUp() || CachedDown() || s.a || s.b || s.x || s.y || s.start;
}

void StartRumble()
{
    platform::SetGamePadVibration(1.0f, 1.0f);
}

void StopRumble()
{
    platform::SetGamePadVibration(0.0f, 0.0f);
}

// Game() is dereferenced here, so the coordinator must be reachable before this constructor runs.
BvInputActions::BvInputActions() : BvInputActions(KaAppCommander::Game()->Devices().input) {}

BvInputActions::BvInputActions(const KeInput* input)
    : m_history(std::make_unique<BvPadHistory>()), m_keyboard(std::make_unique<BvKeyboard>(input))
{
}

// Defined here, where BvPadHistory and BvKeyboard are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
BvInputActions::~BvInputActions() = default;

// clang-format off
bool BvInputActions::Confirm() const { return m_keyboard->IsConfirmPressed() || PadANewlyPressed(); }
bool BvInputActions::Back() const { return m_keyboard->IsEscapePressed() || PadBNewlyPressed(); }
bool BvInputActions::Up() const { return m_keyboard->IsUpPressed() || PadUpNewlyPressed(); }
bool BvInputActions::Down() const { return m_keyboard->IsDownPressed() || PadDownNewlyPressed(); }
bool BvInputActions::Left() const { return m_keyboard->IsLeftPressed() || PadLeftNewlyPressed(); }
bool BvInputActions::Right() const { return m_keyboard->IsRightPressed() || PadRightNewlyPressed(); }
// clang-format on

bool BvInputActions::Jump() const
{
    const BvKeyboard& keys = *m_keyboard;
    // A held up direction answers yes in every frame, whereas a held A answers only until the next
    // capture.
    return keys.IsUpPressed() || keys.IsSpacePressed() || keys.IsWPressed() || PadUpHeld() || PadANewlyPressed();
}

// clang-format off
bool BvInputActions::LeftHeld() const { return m_keyboard->IsLeftHeld() || PadLeftHeld(); }
bool BvInputActions::RightHeld() const { return m_keyboard->IsRightHeld() || PadRightHeld(); }
// Pad buttons count here as well as directions, so B or Start alone gives true.
bool BvInputActions::AnyMovement() const { return m_keyboard->IsAnyMovementKeyHeld() || AnyPadInput(); }

bool BvInputActions::PadANewlyPressed() const { return Newly(PadAHeld(), m_history->a); }
bool BvInputActions::PadBNewlyPressed() const { return Newly(PadBHeld(), m_history->b); }
bool BvInputActions::PadStartNewlyPressed() const { return Newly(PadStartHeld(), m_history->start); }
bool BvInputActions::PadYNewlyPressed() const { return Newly(PadYHeld(), m_history->y); }
bool BvInputActions::PadXNewlyPressed() const { return Newly(PadXHeld(), m_history->x); }
bool BvInputActions::PadDownNewlyPressed() const { return Newly(PadDownHeld(), m_history->down); }
bool BvInputActions::PadUpNewlyPressed() const { return Newly(PadUpHeld(), m_history->up); }
bool BvInputActions::PadRightNewlyPressed() const { return Newly(PadRightHeld(), m_history->right); }
bool BvInputActions::PadLeftNewlyPressed() const { return Newly(PadLeftHeld(), m_history->left); }
// clang-format on

void BvInputActions::CapturePadHistory()
{
    // Directions are stored after the stick threshold and d-pad are combined. Moving from stick
    // left to d-pad left without a gap is therefore no new press.
    PollGamePad();
    BvPadHistory& h = *m_history;
    h.left = CachedLeft();
    h.right = CachedRight();
    h.up = CachedUp();
    h.down = CachedDown();
    h.a = g_padState.a;
    h.b = g_padState.b;
    h.x = g_padState.x;
    h.y = g_padState.y;
    h.start = g_padState.start;
}
