#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KeImage;

// One entry of the editor's options list: an icon, a title on the left and a
// description on the right, one 20-pixel row at y.
class BvDisplayControl {
public:
    static constexpr int32_t kRowHeight = 20;

    BvDisplayControl() = default;
    BvDisplayControl(BvDisplayControl&&) noexcept;
    BvDisplayControl& operator=(BvDisplayControl&&) noexcept;
    ~BvDisplayControl();

    // The whole entry but its description's width, which is measured afterwards.
    void Set(std::unique_ptr<KeImage> icon, int32_t y, std::string description, std::string title);
    void ReleaseIcon();
    KeImage* Icon() const { return m_icon.get(); }

    int32_t descriptionWidth = 0;
    int32_t height = 0;
    int32_t y = 0;
    std::string title;
    std::string description;

private:
    std::unique_ptr<KeImage> m_icon;
};
