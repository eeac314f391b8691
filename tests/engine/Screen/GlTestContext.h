#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace testenv {

// A hidden window with an OpenGL context of its own, current for the whole
// test. Tests derived from it are skipped when there is no display.
class GlTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws into a framebuffer of its own (colour and depth) from now on; the
    // viewport covers it.
    void UseOffscreenTarget(int32_t width, int32_t height);

    // Pixels of the bound read framebuffer as 0xAARRGGBB words, top row first.
    static std::vector<uint32_t> ReadFramebuffer(int32_t width, int32_t height);

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_framebuffer = 0;
    uint32_t m_renderbuffers[2] = {};
};

} // namespace testenv
