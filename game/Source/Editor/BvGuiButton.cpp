/*
 * Holds a toolbar button's pictures and tests whether a point is over it; the moves and the
 * destructor are defined here, where KeImage is complete.
 */
#include "Editor/BvGuiButton.h"

#include "Screen/Surface/KeImage.h"

BvGuiButton::BvGuiButton(std::unique_ptr<KeImage> image, std::unique_ptr<KeImage> hoverImage, int32_t x,
                         BvLine tooltipLine)
    : x(x), tooltipLine(tooltipLine), m_image(std::move(image)), m_hoverImage(std::move(hoverImage))
{
}

BvGuiButton::BvGuiButton(BvGuiButton&&) noexcept = default;
BvGuiButton& BvGuiButton::operator=(BvGuiButton&&) noexcept = default;
BvGuiButton::~BvGuiButton() = default;

bool BvGuiButton::IsOver(int32_t px, int32_t py) const
{
    // With x = 104 and width 32, columns 105 to 135 count; 104 and 136 do not.
    return x < px && px < x + width && y < py && py < y + height;
}

void BvGuiButton::Release()
{
    m_image.reset();
    m_hoverImage.reset();
}
