/*
 * Runs editor frames and reads the fixture's surface back, by pixel or as a PNG.
 */
#include "EditorDrawTestSupport.h"

namespace editortest {

void EditorDrawFixture::DrawnFrame()
{
    EditorFrame();
}

void EditorDrawFixture::Settle()
{
    for (int32_t i = 0; i < 3; ++i) {
        DrawnFrame();
    }
}

bool EditorDrawFixture::ShowsPicture(int32_t x, int32_t y, const KeSurface& picture, int32_t inset) const
{
    for (int32_t py = inset; py < picture.Height() - inset; ++py) {
        for (int32_t px = inset; px < picture.Width() - inset; ++px) {
            const uint32_t word = picture.Pixels()[py * picture.Pitch() + px];
            // The key colour is compared as a whole word; other words lose their top byte to match
            // Pixel.
            if (word != KeSurface::KeyColor && (word & 0xFFFFFFu) != Pixel(x + px, y + py)) {
                return false;
            }
        }
    }
    return true;
}

void EditorDrawFixture::WriteEditorFrame(const std::string& name) const
{
    rendertest::WritePng(m_screen, std::string(BLINKVALE_DATA_DIR) + "/../EditorFrames/" + name + ".png");
}

void EditorDrawFixture::AtBlinkPhase(int64_t phase)
{
    // Counted from blinkStart, so phase 0 is the start of the blink.
    m_clock.Set(static_cast<uint64_t>(Editor().blinkStart + phase));
}

} // namespace editortest
