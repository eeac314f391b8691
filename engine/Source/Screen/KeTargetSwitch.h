#pragma once

#include <cstddef>
#include <cstdint>

// What a driver's workarounds (KeDriverWorkarounds) ask for where the drawing
// moves from one framebuffer to another. Every such switch of the engine
// calls one of these right before it; on other drivers they do nothing.
class KeTargetSwitch {
public:
    // Before drawing goes to this framebuffer (0: the window's). Nothing when
    // it is the one bound for drawing already.
    static void Before(uint32_t framebuffer);
    // Before a blit or the swap, which a driver makes as passes of their own.
    static void BeforeDriverPass();
    // Gives back the fences held, while the context that made them is current.
    static void Release();
    // How many of the driver's fences the switches hold now.
    static size_t FencesHeld();
};
