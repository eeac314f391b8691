#pragma once

#include "Screen/KeColours.h"

#include <cstdint>
#include <memory>
#include <string>

class KeImage;

// The look of a button: background colours or images, border and focus
// rings, label colours, a position offset after layout, the size and the
// sound played when the button becomes selected.
//
// A style owns its normal and focused images and deletes them when it goes;
// the disabled image is never deleted by a style. A copy (a button's private
// style) shows the images of the style it was copied from and owns none.
class KeButtonStyle {
public:
    KeButtonStyle(int32_t width, int32_t height);
    KeButtonStyle(const KeButtonStyle& other);
    KeButtonStyle& operator=(const KeButtonStyle&) = delete;
    virtual ~KeButtonStyle();

    // Copies every look field of other, the sound name included; the images
    // stay other's, and those this style owned are deleted.
    void CopyLookFrom(const KeButtonStyle& other);

    void SetBorder(uint32_t colour, int32_t thickness);
    void SetFocusBorder(uint32_t colour, int32_t thickness);
    void SetSoundName(std::string name) { m_hoverSound = std::move(name); }
    std::string GetSoundName() const { return m_hoverSound; }
    // Deletes the normal and focused images this style owns.
    void DeleteImages();

    bool ShowLabel() const { return m_showLabel; }
    KeImage* NormalImage() const { return m_normalImage; }
    KeImage* DisabledImage() const { return m_disabledImage; }
    KeImage* FocusedImage() const { return m_focusedImage; }

    uint32_t NormalBackground() const { return m_normalBackground; }
    void SetNormalBackground(uint32_t colour) { m_normalBackground = colour; }
    uint32_t DisabledBackground() const { return m_disabledBackground; }
    void SetDisabledBackground(uint32_t colour) { m_disabledBackground = colour; }
    uint32_t BorderColour() const { return m_borderColour; }
    int32_t BorderThickness() const { return m_borderThickness; }
    bool FocusedFill() const { return m_focusedFill; }
    uint32_t FocusedFillColour() const { return m_focusedFillColour; }
    uint32_t FocusedBorderColour() const { return m_focusedBorderColour; }
    int32_t FocusedBorderThickness() const { return m_focusedBorderThickness; }

    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    void SetOffset(float x, float y)
    {
        m_offsetX = x;
        m_offsetY = y;
    }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetSize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }

    bool FocusedLabelOn() const { return m_focusedLabelOn; }
    uint32_t FocusedLabelColour() const { return m_focusedLabelColour; }
    void SetFocusedLabel(bool on, uint32_t colour)
    {
        m_focusedLabelOn = on;
        m_focusedLabelColour = colour;
    }
    uint32_t DisabledLabelColour() const { return m_disabledLabelColour; }
    void SetDisabledLabelColour(uint32_t colour) { m_disabledLabelColour = colour; }

private:
    bool m_showLabel = true;
    // The images this style owns; a copy owns none.
    std::unique_ptr<KeImage> m_ownNormalImage;
    std::unique_ptr<KeImage> m_ownFocusedImage;
    // The images drawn: the owned ones, or those of the style copied from
    // (not owned). The disabled image is never the style's.
    KeImage* m_normalImage = nullptr;
    KeImage* m_disabledImage = nullptr;
    KeImage* m_focusedImage = nullptr;
    uint32_t m_normalBackground = kLightGrey;
    uint32_t m_disabledBackground = kLightGrey;
    uint32_t m_borderColour = kLightGrey;
    int32_t m_borderThickness = 3;
    bool m_focusedFill = false;
    uint32_t m_focusedFillColour = kBlack;
    uint32_t m_focusedBorderColour = kBlue;
    int32_t m_focusedBorderThickness = 3;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    int32_t m_width;
    int32_t m_height;
    bool m_focusedLabelOn = false;
    uint32_t m_focusedLabelColour = kBlack;
    uint32_t m_disabledLabelColour = kBlack;
    std::string m_hoverSound;
};
