/*
 * Sets the default 20 by 20 box and copies a look, size included, between styles; name, value,
 * position, focus and enabled state stay the receiver's own, and the mark's text style is shared
 * by pointer.
 */
#include "Forms/KeCheckboxStyle.h"

KeCheckboxStyle::KeCheckboxStyle()
{
    m_width = 20;
    m_height = 20;
}

void KeCheckboxStyle::CopyLookFrom(const KeCheckboxStyle& other)
{
    m_fillColour = other.m_fillColour;
    m_borderColour = other.m_borderColour;
    m_highlightFillColour = other.m_highlightFillColour;
    m_highlightBorderColour = other.m_highlightBorderColour;
    m_borderThickness = other.m_borderThickness;
    m_markKind = other.m_markKind;
    m_markColour = other.m_markColour;
    m_markTextStyle = other.m_markTextStyle;
    m_width = other.m_width;
    m_height = other.m_height;
}
