#pragma once

#include <cstdint>
#include <memory>
#include <string>

class BvActionMenu;
class KeAudioManager;
class KeButtonStyle;
class KeInput;
class KeSurface;
class KeText;
class KeTextStyle;

// The game's one modal message box, drawn over the back buffer: a dark box
// with a white frame, a title, a wrapped message and one or two buttons.
//
// The answer is read in the frame of the press: each frame while the popup is
// active the caller draws it, asks Buttons().WasItemChosen with the text of the
// confirmation (BvLine::Confirm; a notice's button is BvLine::Acknowledge) and compares
// DialogId with the id it showed, then calls HandleInput, which closes the
// popup on that same press. Nothing is kept after it closes.
class BvPopup {
public:
    enum Kind { Question = 0, Notice = 1 };

    // Draws on the application's screen, with its input and audio manager.
    BvPopup();
    // Draws on target with the given input and audio manager (either may be none).
    BvPopup(KeSurface* target, KeInput* input, KeAudioManager* audio);
    BvPopup(const BvPopup&) = delete;
    BvPopup& operator=(const BvPopup&) = delete;
    ~BvPopup();

    // Opens the popup, replacing whatever it showed. Kind 0 asks (refuse,
    // confirm; focusConfirm selects the confirmation), any other kind is a
    // notice with one button. A width below 1 is half the target's width; an
    // empty title is BvLine::Attention.
    void Show(int32_t kind, bool focusConfirm, int32_t width, std::string dialogId, std::string message,
              std::string title);
    // Left and Right move the selection; a chosen button, Back (Escape or pad
    // B) or a new pad A closes. Then the mouse is followed.
    void HandleInput();
    void Draw();

    std::string DialogId() const { return m_dialogId; }
    bool IsActive() const { return m_active; }
    // Callers close it themselves after acting on a confirmation.
    void SetActive(bool active) { m_active = active; }
    BvActionMenu& Buttons() const { return *m_buttons; }
    int32_t Width() const { return m_width; }
    const KeText& TitleText() const { return *m_titleText; }
    // None before the first Show.
    const KeText* MessageText() const { return m_messageText.get(); }

private:
    void Init();
    void BuildButtons(int32_t kind);
    void FollowMouse();
    bool AnyButtonChosen();

    KeSurface* m_target;
    bool m_active = false;
    std::string m_dialogId;
    std::string m_message;
    std::unique_ptr<KeText> m_titleText;
    std::unique_ptr<KeText> m_messageText;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_labelStyle;
    std::unique_ptr<BvActionMenu> m_buttons;
    bool m_mouseMoved = false;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    bool m_focusConfirm = false;
    int32_t m_width = 0;
};

// The running game's one popup, or none while it has no front end; halts
// when no game is published.
BvPopup* ThePopup();
