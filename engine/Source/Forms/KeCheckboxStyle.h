#pragma once

#include "Forms/KeFormElement.h"
#include "Screen/KeColours.h"

#include <cstdint>

class KeTextStyle;

// The look of a checkbox: box colours (plain, and while hovered or focused),
// border rings and the mark. An element that draws and does nothing itself:
// KeCheckbox derives from it, so every checkbox carries its own copy.
class KeCheckboxStyle : public KeFormElement {
public:
    enum MarkKind { MarkCross = 0, MarkSquare = 1, MarkText = 2 };

    KeCheckboxStyle();

    void Draw(KeSurface&, bool, KeScreen*) override {}
    void Update(KeInput&, KeScreen*, bool) override {}
    void CommitValue() override {}

    // Fill, border, highlight colours, thickness, mark and size of other.
    void CopyLookFrom(const KeCheckboxStyle& other);

    uint32_t FillColour() const { return m_fillColour; }
    uint32_t BorderColour() const { return m_borderColour; }
    void SetBorderColour(uint32_t colour) { m_borderColour = colour; }
    uint32_t HighlightFillColour() const { return m_highlightFillColour; }
    uint32_t HighlightBorderColour() const { return m_highlightBorderColour; }
    int32_t BorderThickness() const { return m_borderThickness; }
    void SetBorderThickness(int32_t thickness) { m_borderThickness = thickness; }
    // Not owned.
    const KeTextStyle* MarkTextStyle() const { return m_markTextStyle; }
    void SetMarkTextStyle(const KeTextStyle* style) { m_markTextStyle = style; }
    int32_t MarkKindValue() const { return m_markKind; }
    void SetMarkKind(int32_t kind) { m_markKind = kind; }
    uint32_t MarkColour() const { return m_markColour; }
    void SetMarkColour(uint32_t colour) { m_markColour = colour; }

private:
    uint32_t m_fillColour = kWhite;
    uint32_t m_borderColour = kBlack;
    uint32_t m_highlightFillColour = kWhite;
    uint32_t m_highlightBorderColour = kRed;
    int32_t m_borderThickness = 1;
    const KeTextStyle* m_markTextStyle = nullptr;
    int32_t m_markKind = MarkText;
    uint32_t m_markColour = kPaleGrey;
};
