/*
 * Fills one row of the options list and owns its icon, which a later Set or ReleaseIcon frees.
 */
#include "Editor/BvDisplayControl.h"

#include "Screen/Surface/KeImage.h"

// Defaulted here because deleting the icon needs the complete KeImage type.
BvDisplayControl::BvDisplayControl(BvDisplayControl&&) noexcept = default;
BvDisplayControl& BvDisplayControl::operator=(BvDisplayControl&&) noexcept = default;
BvDisplayControl::~BvDisplayControl() = default;

void BvDisplayControl::Set(std::unique_ptr<KeImage> icon, int32_t rowY, std::string text, std::string heading)
{
    m_icon = std::move(icon);
    y = rowY;
    height = kRowHeight;
    description = std::move(text);
    title = std::move(heading);
}

void BvDisplayControl::ReleaseIcon()
{
    m_icon.reset();
}
