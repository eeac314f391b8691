#pragma once

#include "Screen/Surface/KeSurface.h"
#include "Text/KeTextLook.h"
#include "Text/KeTextStyle.h"

#include <cstdint>
#include <string>
#include <vector>

// A text rendered once into its own surface with the stroke font, then blitted
// wherever it is needed (key colour around the strokes). After changing the
// text, the mask or the style, the owner calls Render again.
class KeText : public KeSurface {
public:
    KeText(uint32_t colour, const KeTextLook& look, std::string text);
    // The text laid out and drawn with every parameter taken from style.
    static KeText FromStyle(const KeTextStyle* style, bool upperCase, std::string text);

    KeText(KeText&& other) noexcept = default;
    KeText& operator=(KeText&& other) noexcept = default;

    // Copies the style through its checked setters (an invalid one halts) and
    // renders, also when style is null.
    void ApplyStyle(const KeTextStyle* style);
    // Replaces the text without rendering.
    void SetText(std::string text, bool upperCase);
    // a..z become A..Z; every other byte stays.
    void ToUpper();
    // The same upper-casing of any text (labels are compared in this form).
    static std::string UpperCase(std::string text);
    void Render();

    // The width of one character cell, without the letter spacing.
    int32_t CellWidth() const;
    // The height of one character cell.
    int32_t GlyphHeight() const;
    // How far below the top of a line the capitals begin: in mixed case the
    // small letters' dots rise above them. A text drawn this much higher puts
    // its capitals where a capitals-only text at the same top has them.
    int32_t CapitalsTop() const;
    // The text after any upper-casing and after the cut to the height limit.
    std::string Text() const { return m_text; }
    // The index of the last character of each wrapped line but the last.
    std::vector<int32_t> LineBreaks() const { return m_lineBreaks; }
    int32_t LineCount() const { return m_lineCount; }
    int32_t CharactersPerLine() const { return m_charactersPerLine; }
    bool IsStyled() const { return m_styled; }

    // Draws every character as the letter X (password inputs).
    bool PasswordMask() const { return m_passwordMask; }
    void SetPasswordMask(bool mask) { m_passwordMask = mask; }

    KeTextStyle& Style() { return m_style; }
    const KeTextStyle& Style() const { return m_style; }

private:
    explicit KeText(std::string text);

    void CopyStyle(const KeTextStyle& style);
    bool MixedMode() const;
    void Layout();
    void Wrap(int32_t cpl);
    void DrawGlyphs();

    KeTextStyle m_style;
    std::string m_text;
    bool m_styled = false;
    int32_t m_lineCount = 1;
    int32_t m_charactersPerLine = 0;
    bool m_passwordMask = false;
    std::vector<int32_t> m_lineBreaks;
};
