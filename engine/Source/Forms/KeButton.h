#pragma once

#include "Forms/KeButtonStyle.h"
#include "Forms/KeFormElement.h"

#include <cstdint>
#include <memory>
#include <string>

class KeText;
class KeTextStyle;

// A menu button: a form element with its own copy of a style and an
// upper-cased label. Its box is its position (set by the list's layout) and
// its style's size; the element's own position and size stay 0. Its element
// name is the label as given.
class KeButton : public KeFormElement, public KeButtonStyle {
public:
    KeButton(const KeButtonStyle* style, const KeTextStyle* textStyle, std::string label);
    ~KeButton() override;

    using KeButtonStyle::Height;
    using KeButtonStyle::SetSize;
    using KeButtonStyle::Width;

    // Replaces the label, upper-cased, rendered with textStyle (or unstyled).
    void SetLabel(const KeTextStyle* textStyle, std::string label);
    // With a style: copies its look (offsets to whole pixels) and marks the
    // button as styled; without one: nothing.
    void ApplyStyle(const KeButtonStyle* style);

    void Draw(KeSurface& target, bool halt, KeScreen* screen) override;
    void Update(KeInput&, KeScreen*, bool) override {}
    void CommitValue() override {}

    KeText& Label() const { return *m_label; }
    // The stored (upper-case) label text.
    std::string LabelText() const;
    bool HasCustomStyle() const { return m_customStyle; }

    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    void Place(int32_t left, int32_t top)
    {
        m_left = left;
        m_top = top;
    }
    // Inclusive on all four edges of the box.
    bool IsOver(int32_t x, int32_t y) const;

private:
    void DrawBackground(KeSurface& target, bool halt, KeScreen* screen);
    void DrawRings(KeSurface& target, bool halt, int32_t thickness, uint32_t colour);
    void DrawFocus(KeSurface& target, bool halt);
    void SetLabelColour(uint32_t colour);

    std::unique_ptr<KeText> m_label;
    bool m_customStyle = false;
    uint32_t m_normalLabelColour = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
};
