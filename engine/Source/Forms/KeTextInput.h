#pragma once

#include "Forms/KeFormElement.h"
#include "Forms/KeTextInputOptions.h"

#include <cstdint>
#include <memory>
#include <string>

class KeText;
struct KeKeyStroke;
class KeTextStyle;

// A one-line (or wrapped) text field: typing on a fixed US layout of SDL
// scancodes, Backspace, Delete, arrows, Home and End, word jumps with Ctrl,
// paste with Ctrl+V, a length limit, an optional password mask and a blinking
// block caret. While focused it sets the input's key repeat to its own timing.
// There is no copy or cut: a masked password never leaves its input.
class KeTextInput : public KeFormElement {
public:
    KeTextInput(KeInput* input, const KeTextStyle* textStyle, KeTextInputOptions options);
    ~KeTextInput() override;

    void SetText(std::string text);
    void Clear();
    // Masks the text as a password; nothing turns the mask off again.
    void SetPasswordMode();
    bool IsPassword() const { return m_password; }

    void Draw(KeSurface& target, bool halt, KeScreen* screen) override;
    void Update(KeInput& input, KeScreen* screen, bool setCursor) override;
    void CommitValue() override;
    void DrawBorder(KeSurface& target, bool halt) const;

    std::string Text() const;
    int32_t Caret() const { return m_caret; }
    const KeText& Label() const { return *m_label; }
    void SetFocusBorderColour(uint32_t colour) { m_focusBorderColour = colour; }
    uint32_t BorderColour() const { return m_borderColour; }
    void SetBorderColour(uint32_t colour) { m_borderColour = colour; }
    // The most characters the text may hold now: a wrapped text loses the
    // room left free at the ends of its wrapped lines.
    int32_t LengthLimit() const;

    // Pasted bytes the input keeps: those it can type or the font can draw,
    // and never a control byte (line ends, tabs, the packet end byte 0x87).
    static std::string FilterPasted(const std::string& latin1);

private:
    void CreateLabel(int32_t height);
    void Relabel(std::string text);
    void PlaceCaretAt(int32_t mouseX, int32_t mouseY);
    void HandleKeys(const KeInput& input);
    bool HandleStroke(const KeInput& input, const KeKeyStroke& stroke);
    void HandlePressedKey(const KeInput& input);
    bool HandleCaretKeys(const KeInput& input, int32_t length);
    void EraseBeforeCaret();
    void EraseAtCaret();
    struct CaretKeys {
        bool left = false;
        bool right = false;
        bool home = false;
        bool end = false;
    };
    bool MoveCaret(const CaretKeys& keys, bool ctrl, int32_t length);
    void WordLeft();
    void WordRight(int32_t length);
    void Paste(int32_t limit);
    void Insert(char c);
    void DrawCaret(KeSurface& target, bool halt) const;

    std::string m_initialText;
    uint32_t m_backgroundColour;
    float m_backgroundAlpha = 1.0f;
    KeInput* m_input;
    const KeTextStyle* m_textStyle;
    std::unique_ptr<KeText> m_label;
    float m_marginX;
    float m_marginY;
    int32_t m_maxLength;
    uint32_t m_focusBorderColour = 0;
    uint32_t m_borderColour = 0;
    float m_borderRows = 1.0f;
    float m_borderColumns = 1.0f;
    bool m_password = false;
    int32_t m_repeatDelay;
    int32_t m_repeatInterval;
    int32_t m_caret = 0;
};
