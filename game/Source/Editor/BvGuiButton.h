#pragma once

#include "Core/BvLine.h"

#include <cstdint>
#include <memory>

class KeImage;

// One button of the editor's toolbar: two pictures, a place, a tooltip and
// the flags of this frame. It owns its pictures until Release.
class BvGuiButton {
public:
    static constexpr int32_t kTop = 2;
    static constexpr int32_t kSize = 32;

    BvGuiButton() = default;
    BvGuiButton(std::unique_ptr<KeImage> image, std::unique_ptr<KeImage> hoverImage, int32_t x, BvLine tooltipLine);
    BvGuiButton(BvGuiButton&&) noexcept;
    BvGuiButton& operator=(BvGuiButton&&) noexcept;
    ~BvGuiButton();

    // Strictly inside: a point on any of the four edges is not over it.
    bool IsOver(int32_t px, int32_t py) const;
    // Deletes both pictures (each once).
    void Release();

    KeImage* Image() const { return m_image.get(); }
    KeImage* HoverImage() const { return m_hoverImage.get(); }

    int32_t x = 0;
    int32_t y = kTop;
    int32_t width = kSize;
    int32_t height = kSize;
    BvLine tooltipLine = BvLine::None;
    bool visible = false;
    bool hovered = false;

private:
    std::unique_ptr<KeImage> m_image;
    std::unique_ptr<KeImage> m_hoverImage;
};
