/*
 * Turns what the event pump reports between frames into the key, click and pointer state that one
 * frame reads. Reports land in pending flags and a pending stroke list; UpdateKeys joins them with
 * the keyboard array and publishes pressed, clicked, moved and strokes. EndFrame wipes those
 * published values, so it must run after their readers and before the next Update. Held flags and
 * press times carry over between frames and drive the key repeat.
 */
#include "Input/KeInput.h"

#include "App/KeAssert.h"
#include "App/KeUtilities.h"
#include "Input/KeEventPump.h"
#include "Screen/KeScreen.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace {
constexpr bool IsScancode(KeKey key, SDL_Scancode scancode)
{
    return static_cast<int>(key) == static_cast<int>(scancode);
}
// The key arrays are indexed by SDL scancode and the KeKey overloads cast straight to it, so both
// numberings must agree.
static_assert(IsScancode(KeKey::A, SDL_SCANCODE_A) && IsScancode(KeKey::Z, SDL_SCANCODE_Z));
static_assert(IsScancode(KeKey::Digit1, SDL_SCANCODE_1) && IsScancode(KeKey::Digit0, SDL_SCANCODE_0));
static_assert(IsScancode(KeKey::Return, SDL_SCANCODE_RETURN) && IsScancode(KeKey::Space, SDL_SCANCODE_SPACE));
static_assert(IsScancode(KeKey::F1, SDL_SCANCODE_F1) && IsScancode(KeKey::F12, SDL_SCANCODE_F12));
static_assert(IsScancode(KeKey::Insert, SDL_SCANCODE_INSERT) && IsScancode(KeKey::PageDown, SDL_SCANCODE_PAGEDOWN));
static_assert(IsScancode(KeKey::Right, SDL_SCANCODE_RIGHT) && IsScancode(KeKey::Up, SDL_SCANCODE_UP));
static_assert(IsScancode(KeKey::KeypadEnter, SDL_SCANCODE_KP_ENTER));
static_assert(IsScancode(KeKey::LeftCtrl, SDL_SCANCODE_LCTRL) && IsScancode(KeKey::RightAlt, SDL_SCANCODE_RALT));
static_assert(IsScancode(KeKey::LeftShift, SDL_SCANCODE_LSHIFT) && IsScancode(KeKey::RightCtrl, SDL_SCANCODE_RCTRL));
} // namespace

KeInput::KeInput(KeScreen* screen) : m_screen(screen), m_pump(std::make_unique<KeEventPump>(this))
{
    Reset();
}

// Defined here because the header only forward-declares KeEventPump, which unique_ptr needs
// complete to destroy.
KeInput::~KeInput() = default;

int KeInput::Key(int scancode)
{
    KE_ASSERT(scancode >= 0 && scancode < KeyCount);
    return scancode;
}

int KeInput::Slot(int slot)
{
    KE_ASSERT(slot >= 0 && slot < MouseSlotCount);
    return slot;
}

void KeInput::Update()
{
    UpdateKeys(m_pump->Poll());
}

void KeInput::UpdateKeys(const uint8_t* keyboardState)
{
    ++s_frame;
    m_anyKey = false;
    const uint64_t now = GetMilliseconds();
    for (int scancode = 0; scancode < KeyCount; ++scancode) {
        UpdateKey(scancode, keyboardState[scancode] != 0, now);
    }
    // An injected press leaves the held flag alone, so by itself it starts no repeat.
    for (int scancode = 0; scancode < KeyCount; ++scancode) {
        if (m_injected[scancode]) {
            m_pressed[scancode] = true;
            m_injected[scancode] = false;
        }
    }
    for (int slot = 0; slot < MouseSlotCount; ++slot) {
        if (m_mousePending[slot]) {
            m_mouseClicked[slot] = true;
            m_mousePending[slot] = false;
        }
    }
    m_rebased = m_rebasePending;
    m_rebasePending = false;
    if (m_movePending) {
        m_moved = !m_rebased;
        m_movePending = false;
    }
    // The swap leaves the previous strokes in the pending list, hence the clear; both buffers keep
    // their storage.
    m_strokes.swap(m_pendingStrokes);
    m_pendingStrokes.clear();
}

void KeInput::UpdateKey(int scancode, bool down, uint64_t now)
{
    if (m_wentDown[scancode]) {
        m_wentDown[scancode] = false;
        // A key that is down now and was not held before falls through to the plain press below.
        if (!down || m_held[scancode]) {
            // Down and up (or up and down again) since the last frame: a fresh press.
            m_anyKey = true;
            m_pressed[scancode] = true;
            m_blocked[scancode] = false;
            m_repeating[scancode] = false;
            m_pressTime[scancode] = down ? now : 0;
            m_held[scancode] = down;
            return;
        }
    }
    if (!down) {
        if (m_held[scancode]) {
            m_held[scancode] = false;
            m_pressTime[scancode] = 0;
            m_repeating[scancode] = false;
        }
        return;
    }
    m_anyKey = true;
    if (!m_held[scancode]) {
        m_held[scancode] = true;
        m_pressTime[scancode] = now;
        m_pressed[scancode] = true;
        m_blocked[scancode] = false;
        return;
    }
    if (m_blocked[scancode] || m_pressTime[scancode] == 0) {
        return;
    }
    const int32_t wait = m_repeating[scancode] ? m_repeatInterval : m_repeatDelay;
    // With a delay of 300 and an interval of 75, a key pressed at 1000 ms repeats in the first
    // frame after 1300; if that is 1310, the next comes after 1385. Timing restarts from now, so a
    // slow frame gives one repeat, not a burst. The first test keeps the unsigned difference from
    // wrapping.
    if (now > m_pressTime[scancode] && now - m_pressTime[scancode] > static_cast<uint64_t>(std::max(wait, 0))) {
        m_repeating[scancode] = true;
        m_pressed[scancode] = true;
        m_pressTime[scancode] = now;
    }
}

// Two taps of one key before the next update set the flag once but add two strokes.
void KeInput::NoteKeyDown(int scancode, bool shift)
{
    m_wentDown[Key(scancode)] = true;
    m_pendingStrokes.push_back({scancode, shift});
}

void KeInput::InjectPress(int scancode)
{
    m_injected[Key(scancode)] = true;
}

void KeInput::EndFrame()
{
    std::fill(std::begin(m_pressed), std::end(m_pressed), false);
    std::fill(std::begin(m_mouseClicked), std::end(m_mouseClicked), false);
    m_moved = false;
    m_rebased = false;
    m_strokes.clear();
}

// The pump calls this in the middle of its drain when the window gains focus: presses noted
// earlier in that drain are dropped, later ones still count.
void KeInput::Reset()
{
    std::fill(std::begin(m_held), std::end(m_held), false);
    std::fill(std::begin(m_repeating), std::end(m_repeating), false);
    std::fill(std::begin(m_pressTime), std::end(m_pressTime), uint64_t{0});
    std::fill(std::begin(m_pressed), std::end(m_pressed), false);
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
    std::fill(std::begin(m_injected), std::end(m_injected), false);
    std::fill(std::begin(m_mouseHeld), std::end(m_mouseHeld), false);
    std::fill(std::begin(m_mouseClicked), std::end(m_mouseClicked), false);
    std::fill(std::begin(m_mousePending), std::end(m_mousePending), false);
    m_moved = false;
    m_movePending = false;
    m_rebased = false;
    m_strokes.clear();
    m_pendingStrokes.clear();
    BlockHeldKeys();
}

// Flagging every key is enough, since a fresh press lifts the flag again in UpdateKey.
void KeInput::BlockHeldKeys()
{
    std::fill(std::begin(m_blocked), std::end(m_blocked), true);
}

void KeInput::SetKeyRepeat(int32_t delayMs, int32_t intervalMs)
{
    m_repeatDelay = delayMs;
    m_repeatInterval = intervalMs;
}

void KeInput::UpdateViewport()
{
    if (!m_screen) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    m_screen->GetViewportOrigin(&x, &y);
    m_screen->GetRenderScale(&scaleX, &scaleY);
    SetViewport(x, y, scaleX, scaleY);
}

void KeInput::SetViewport(int32_t x, int32_t y, float scaleX, float scaleY)
{
    // The play-area position keeps its old mapping until SetMousePosition next runs.
    if (x != m_viewportX || y != m_viewportY || scaleX != m_scaleX || scaleY != m_scaleY) {
        m_rebaseDue = true;
        m_rebaseFromX = m_windowX;
        m_rebaseFromY = m_windowY;
    }
    m_viewportX = x;
    m_viewportY = y;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}

void KeInput::SetMousePosition(int32_t windowX, int32_t windowY)
{
    // A pointer in the window's left column or top row leaves the position as it was.
    if (windowX == 0 || windowY == 0) {
        return;
    }
    m_movePending = true;
    // Until the window's change reaches the pointer's window position (the
    // system reports it a frame or more later), every position is a rebase,
    // the one that changes with it too.
    if (m_rebaseDue) {
        m_rebasePending = true;
        // If the letterbox changed with the pointer at (400, 300), more reports of (400, 300) keep
        // the rebase due; (380, 290) is still a rebase but ends it.
        m_rebaseDue = windowX == m_rebaseFromX && windowY == m_rebaseFromY;
    }
    m_windowX = windowX;
    m_windowY = windowY;
    // The origin comes off after the division: window x 500 at scale 2 with origin 50 gives 200.
    // The cast truncates towards zero, so x 99 gives -0.5 and then 0.
    m_mouseX = static_cast<int32_t>(static_cast<float>(windowX) / m_scaleX - static_cast<float>(m_viewportX));
    m_mouseY = static_cast<int32_t>(static_cast<float>(windowY) / m_scaleY - static_cast<float>(m_viewportY));
}

void KeInput::PressMouseButton(int slot)
{
    m_mouseHeld[Slot(slot)] = true;
    m_mousePending[slot] = true;
}

// A pending click survives this, so a press and release within one drain still clicks.
void KeInput::ReleaseMouseButton(int slot)
{
    m_mouseHeld[Slot(slot)] = false;
}

bool KeInput::IsDeletePressed() const
{
    return WasPressed(SDL_SCANCODE_DELETE) || WasPressed(SDL_SCANCODE_KP_PERIOD);
}

// This is the state at the frame's update; a stroke carries the Shift of its own key-down instead.
bool KeInput::IsShiftHeld() const
{
    return IsHeld(SDL_SCANCODE_LSHIFT) || IsHeld(SDL_SCANCODE_RSHIFT);
}

bool KeInput::IsCtrlHeld() const
{
    return IsHeld(SDL_SCANCODE_LCTRL) || IsHeld(SDL_SCANCODE_RCTRL);
}
