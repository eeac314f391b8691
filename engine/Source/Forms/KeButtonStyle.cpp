/*
 * Copies and edits a button's look while keeping track of who owns the images. The copy
 * constructor goes through CopyLookFrom, which takes over only the raw image pointers, so a style
 * that was copied from must keep its images for as long as a copy may draw them. DeleteImages
 * resets the owning and the drawn pointers together, which leaves this style without images until
 * another look is copied in.
 */
#include "Forms/KeButtonStyle.h"

#include "Screen/Surface/KeImage.h"

KeButtonStyle::KeButtonStyle(int32_t width, int32_t height) : m_width(width), m_height(height) {}

KeButtonStyle::KeButtonStyle(const KeButtonStyle& other) : m_width(other.m_width), m_height(other.m_height)
{
    CopyLookFrom(other);
}

KeButtonStyle::~KeButtonStyle() = default;

void KeButtonStyle::CopyLookFrom(const KeButtonStyle& other)
{
    // Copying onto itself must stop here: DeleteImages would destroy the owned images and null the
    // very pointers read afterwards.
    if (&other == this) {
        return;
    }
    // Frees the owned images before their drawn pointers are overwritten below.
    DeleteImages();
    m_showLabel = other.m_showLabel;
    m_normalImage = other.m_normalImage;
    m_disabledImage = other.m_disabledImage;
    m_focusedImage = other.m_focusedImage;
    m_normalBackground = other.m_normalBackground;
    m_disabledBackground = other.m_disabledBackground;
    m_borderColour = other.m_borderColour;
    m_borderThickness = other.m_borderThickness;
    m_focusedFill = other.m_focusedFill;
    m_focusedFillColour = other.m_focusedFillColour;
    m_focusedBorderColour = other.m_focusedBorderColour;
    m_focusedBorderThickness = other.m_focusedBorderThickness;
    m_offsetX = other.m_offsetX;
    m_offsetY = other.m_offsetY;
    m_width = other.m_width;
    m_height = other.m_height;
    m_focusedLabelOn = other.m_focusedLabelOn;
    m_focusedLabelColour = other.m_focusedLabelColour;
    m_disabledLabelColour = other.m_disabledLabelColour;
    m_hoverSound = other.m_hoverSound;
}

void KeButtonStyle::SetBorder(uint32_t colour, int32_t thickness)
{
    m_borderColour = colour;
    m_borderThickness = thickness;
}

void KeButtonStyle::SetFocusBorder(uint32_t colour, int32_t thickness)
{
    m_focusedBorderColour = colour;
    m_focusedBorderThickness = thickness;
}

void KeButtonStyle::DeleteImages()
{
    m_ownNormalImage.reset();
    m_ownFocusedImage.reset();
    m_normalImage = nullptr;
    m_focusedImage = nullptr;
}
