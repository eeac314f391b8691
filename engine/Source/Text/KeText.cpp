/*
 * Sets a string in cells of equal width and paints it onto itself as a surface. Render runs
 * Layout, which wraps the text and makes a surface of the right size, and then DrawGlyphs, which
 * walks the text with the same cell measures; the two must agree or glyphs miss their cells.
 * Changing the text or the style alone leaves the old pixels until Render runs again.
 */
#include "Text/KeText.h"

#include "Text/KeStrokeFont.h"

#include <algorithm>
#include <utility>

KeText::KeText(std::string text) : m_text(std::move(text)) {}

KeText::KeText(uint32_t colour, const KeTextLook& look, std::string text) : m_text(std::move(text))
{
    m_style.Size(look.size);
    m_style.Weight(look.weight);
    m_style.LetterSpacing(look.letterSpacing);
    m_style.Colour(colour);
    m_style.MixedCase(look.mixedCase);
    m_styled = true;
    if (look.upperCase) {
        ToUpper();
    }
    Render();
}

KeText KeText::FromStyle(const KeTextStyle* style, bool upperCase, std::string text)
{
    KeText result(std::move(text));
    if (style != nullptr) {
        result.CopyStyle(*style);
    }
    if (upperCase) {
        result.ToUpper();
    }
    result.Render();
    return result;
}

void KeText::CopyStyle(const KeTextStyle& style)
{
    m_style.Size(style.Size());
    m_style.Weight(style.Weight());
    m_style.LetterSpacing(style.LetterSpacing());
    m_style.LineHeight(style.LineHeight());
    m_style.MaxWidth(style.MaxWidth());
    m_style.MaxHeight(style.MaxHeight());
    m_style.Colour(style.Colour());
    // Below size 2 mixed case is switched off in the copy, the same limit that MixedMode applies.
    m_style.MixedCase(style.Size() >= 2 && style.MixedCase());
    m_styled = true;
}

void KeText::ApplyStyle(const KeTextStyle* style)
{
    if (style != nullptr) {
        CopyStyle(*style);
    }
    Render();
}

void KeText::SetText(std::string text, bool upperCase)
{
    // Only the string changes here; the caller still has to render.
    m_text = std::move(text);
    if (upperCase) {
        ToUpper();
    }
}

void KeText::ToUpper()
{
    m_text = UpperCase(std::move(m_text));
}

std::string KeText::UpperCase(std::string text)
{
    for (char& c : text) {
        // Only ASCII letters change: 'b' (0x62) becomes 0x42, while accented bytes pass through as
        // they are.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool KeText::MixedMode() const
{
    return m_style.Size() >= 2 && m_style.MixedCase();
}

int32_t KeText::CellWidth() const
{
    // The grid's 8 half-size units make 4 * size, the last column adds a pixel, and bold adds
    // weight - 1 more. Size 2 gives 9 pixels at weight 1 and 11 at weight 3.
    return 4 * m_style.Size() + std::max(m_style.Weight(), 1);
}

int32_t KeText::GlyphHeight() const
{
    // Mixed case needs room above and below the capitals. At size 2 and weight 1 the cell is 9 + 8
    // = 17 rows; with the pen 4 rows down, grid rows -1 to 12 land on rows 3 to 16.
    return CellWidth() + (MixedMode() ? 4 * m_style.Size() : 0);
}

int32_t KeText::CapitalsTop() const
{
    return MixedMode() ? 2 * m_style.Size() : 0;
}

void KeText::Render()
{
    Layout();
    DrawGlyphs();
}

void KeText::Layout()
{
    m_lineBreaks.clear();
    m_lineCount = 1;
    const auto length = static_cast<int32_t>(m_text.size());
    const int32_t maxWidth = m_style.MaxWidth();
    const int32_t advance = CellWidth() + m_style.LetterSpacing();
    m_charactersPerLine = length;
    if (maxWidth > 0) {
        int32_t cpl = maxWidth / advance;
        if (CellWidth() * cpl + 1 < maxWidth) {
            ++cpl;
        }
        // A width too narrow for one character still holds one per line, so
        // that wrapping always advances.
        cpl = std::max(cpl, 1);
        if (length > cpl) {
            Wrap(cpl);
        }
    }
    const int32_t height = GlyphHeight();
    const int32_t lineHeight = m_style.LineHeight();
    // No spacing follows the last character, nor any line gap the last line. Five characters with
    // an advance of 11 and a spacing of 2 take 53 pixels.
    const int32_t surfaceWidth = m_charactersPerLine > 0 ? advance * m_charactersPerLine - m_style.LetterSpacing() : 0;
    const int32_t surfaceHeight = (height + lineHeight) * m_lineCount - lineHeight;
    AdoptSdlSurface(CreateSdlSurface(surfaceWidth, surfaceHeight, 0xFF000000u));
    Fill(KeyColor);
}

// Records the index of the last character of each line but the final one. Layout calls it only
// when the text is longer than cpl. "AB CD EF" at cpl 5 breaks at the space at index 2, and the
// remaining 5 characters fit on line two.
void KeText::Wrap(int32_t cpl)
{
    const int32_t maxLines = m_style.MaxHeight() / (m_style.LineHeight() + GlyphHeight());
    auto length = static_cast<int32_t>(m_text.size());
    int32_t previous = 0;
    int32_t widest = 0;
    bool stoppedAtLimit = false;
    do {
        if (maxLines > 0 && static_cast<int32_t>(m_lineBreaks.size()) + 1 >= maxLines) {
            stoppedAtLimit = true;
            break;
        }
        // The first line starts at index 0, later ones at previous + 1, hence the two forms. If no
        // space is found going back, the line is cut here.
        const int32_t candidate = m_lineBreaks.empty() ? cpl - 1 : previous + cpl;
        int32_t lineEnd = candidate;
        for (int32_t i = candidate; i > previous; --i) {
            if (m_text[static_cast<size_t>(i)] == ' ') {
                lineEnd = i;
                break;
            }
        }
        m_lineBreaks.push_back(lineEnd);
        widest = std::max(widest, lineEnd - previous + 1);
        previous = lineEnd;
    } while (length - previous - 1 > cpl);

    if (stoppedAtLimit) {
        const int32_t lastStart = m_lineBreaks.empty() ? 0 : previous + 1;
        if (length - lastStart > cpl) {
            // The stored text itself is shortened, so what was cut off is gone for later renders
            // too.
            length = lastStart + cpl;
            m_text.resize(static_cast<size_t>(length));
        }
    }
    widest = std::max(widest, length - previous);
    // After a break, length - previous is one more than the last line holds; the cap at cpl keeps
    // that from widening the surface, as with 6 against 5 in the example above.
    m_charactersPerLine = std::min(widest, cpl);
    m_lineCount = static_cast<int32_t>(m_lineBreaks.size()) + 1;
}

void KeText::DrawGlyphs()
{
    const int32_t size = m_style.Size();
    const int32_t weight = m_style.Weight();
    const int32_t advance = CellWidth() + m_style.LetterSpacing();
    const int32_t lineStep = GlyphHeight() + m_style.LineHeight();
    const int32_t originY = CapitalsTop();
    const bool mixed = MixedMode();
    const bool wraps = m_style.MaxWidth() > 0;
    const uint32_t colour = m_style.Colour();
    // Bold is the same text drawn once for every shift of 0..weight-1 pixels.
    for (int32_t dy = 0; dy < weight; ++dy) {
        for (int32_t dx = 0; dx < weight; ++dx) {
            int32_t x = dx;
            int32_t y = dy + originY;
            size_t nextBreak = 0;
            for (size_t i = 0; i < m_text.size(); ++i) {
                // The mask affects drawing only; the text and its line breaks stay those of the
                // real string.
                const auto byte = static_cast<uint8_t>(m_passwordMask ? 'X' : m_text[i]);
                if (const KeGlyph* glyph = KeStrokeFont::Find(byte, mixed)) {
                    KeStrokeFont::Draw(*this, *glyph, x, y, size, colour);
                }
                x += advance;
                // Tested after the glyph is drawn, since a break is the last character of its own
                // line.
                if (wraps && nextBreak < m_lineBreaks.size() && m_lineBreaks[nextBreak] == static_cast<int32_t>(i)) {
                    ++nextBreak;
                    x = dx;
                    y += lineStep;
                }
            }
        }
    }
}
