#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace road {

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// What the window showed at one moment: 0xRRGGBB pixels, row by row.
class RoadPicture {
public:
    RoadPicture() = default;
    RoadPicture(int32_t width, int32_t height, std::vector<uint32_t> pixels);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    uint32_t At(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    RoadPicture Crop(const Rect& area) const;

    // How much of this picture looks as the reference does, as a share of all
    // pixels: where the reference is bright (its texts, its lit parts) this
    // picture must be within tolerance of it; elsewhere it must merely not be
    // bright, so that what moves dimly behind a translucent part does not count.
    double ShareAlike(const RoadPicture& reference, int32_t tolerance) const;
    // The same over the pixels that are ink in either picture: a channel at
    // least ink. 0 when neither has any.
    double InkAlike(const RoadPicture& other, int32_t ink, int32_t tolerance) const;

    void WritePng(const std::filesystem::path& path) const;
    // An empty picture when the file is missing or unreadable.
    static RoadPicture ReadPng(const std::filesystem::path& path);

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// Whether any channel of the pixel is bright.
bool IsBright(uint32_t pixel);
// Largest difference of one channel between two 0xRRGGBB pixels.
int32_t ChannelDistance(uint32_t a, uint32_t b);

} // namespace road
