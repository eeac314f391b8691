#pragma once

#include <cstdint>

// The parameters of a rendered text. The range-checked setters stop the
// program on a value out of range; colour and mixed case take any value.
class KeTextStyle {
public:
    KeTextStyle() = default;

    int32_t Size() const { return m_size; }
    void Size(int32_t value);
    uint32_t Colour() const { return m_colour; }
    void Colour(uint32_t value) { m_colour = value; }
    int32_t Weight() const { return m_weight; }
    void Weight(int32_t value);
    int32_t LetterSpacing() const { return m_letterSpacing; }
    void LetterSpacing(int32_t value);
    int32_t LineHeight() const { return m_lineHeight; }
    void LineHeight(int32_t value);
    // Wrap width in pixels; 0 means no wrapping.
    int32_t MaxWidth() const { return m_maxWidth; }
    void MaxWidth(int32_t value);
    // Limits the number of lines; 0 means no limit.
    int32_t MaxHeight() const { return m_maxHeight; }
    void MaxHeight(int32_t value);
    // Lower-case glyphs; in force only from size 2 on.
    bool MixedCase() const { return m_mixedCase; }
    void MixedCase(bool value) { m_mixedCase = value; }

private:
    int32_t m_size = 1;
    uint32_t m_colour = 0;
    int32_t m_weight = 1;
    int32_t m_letterSpacing = 1;
    int32_t m_lineHeight = 1;
    int32_t m_maxWidth = 0;
    int32_t m_maxHeight = 0;
    bool m_mixedCase = true;
};
