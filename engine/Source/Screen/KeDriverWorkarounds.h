#pragma once

#include <string>

// What the engine does otherwise on an OpenGL driver with a known fault,
// chosen from the driver's own strings (GL_RENDERER, GL_VERSION) when the
// screen's context starts. A driver the table does not name, every hardware
// driver among them, gets none of it.
struct KeDriverWorkarounds {
    // Everything drawn is rendered before drawing moves to another
    // framebuffer (a bind, a blit, the swap).
    bool waitBeforeTargetSwitch = false;
    // At each such switch the driver's fence of the last scene is held (by a
    // sync object) until a later scene is rendered.
    bool keepRecentFences = false;
    // The changed parts of the shadow map are cleared and drawn as one, their union.
    bool oneShadowPart = false;
    // The driver and version the table matched, for the log; empty for none.
    std::string driver = {};

    bool Any() const { return waitBeforeTargetSwitch || keepRecentFences || oneShadowPart; }

    // The table's choice for these strings.
    static KeDriverWorkarounds For(const std::string& renderer, const std::string& version);
    // The current context's, as the screen chose them; none before it did.
    static const KeDriverWorkarounds& Current();
    static void SetCurrent(const KeDriverWorkarounds& workarounds);
    // Chooses them for the context that is current, and says which it chose on standard output.
    static void ChooseForCurrentContext();
};
