#include "Screen/KeDriverWorkarounds.h"

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <limits>

namespace {
struct MesaVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    auto operator<=>(const MesaVersion&) const = default;
};

constexpr MesaVersion kNoneMended{std::numeric_limits<int>::max(), 0, 0};

struct Entry {
    // GL_RENDERER starts with it.
    const char* renderer;
    // The Mesa releases affected, both ends included.
    MesaVersion first;
    MesaVersion last;
    bool waitBeforeTargetSwitch;
    bool keepRecentFences;
    bool oneShadowPart;
};

// clang-format off
constexpr std::array kTable{
    // Mesa's software rasteriser on threads of its own. Starting a scene
    // (after a framebuffer switch or a flush), it takes back an earlier one
    // as soon as an unlocked read finds that scene's fence count complete,
    // and frees the scene's memory and, once nothing else holds it, the
    // fence, while the rasteriser thread that raised the count may still be
    // broadcasting on and unlocking that fence: a write into freed memory,
    // which glibc reports as a corrupted heap much later. A wait for the
    // rendering (glFinish) does not close that by itself: it returns at once,
    // without taking the fence's lock, when the count is complete already.
    // So each switch waits, then holds the last scene's fence until a later
    // scene is rendered: the rasteriser's threads start a scene only all
    // together, once each has left the one before. The same holds before the
    // calls the driver ends a scene for by itself (a read-back, new pixels for
    // a texture a scene draws). A scene that overflows the driver's memory in
    // the middle of a draw is held by nothing, and needs nothing while the
    // next switch comes before another overflow: that switch waits for the
    // scene after it, which leaves no thread in the one that overflowed.
    // Seen with 22.3.6; the driver's published source still reads the fence so.
    Entry{"llvmpipe", {0, 0, 0}, kNoneMended, true, true, true},
};
// clang-format on

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// "4.5 (Compatibility Profile) Mesa 22.3.6": the release after "Mesa ".
bool ParseMesaVersion(const std::string& version, MesaVersion& parsed)
{
    const size_t at = version.find("Mesa ");
    return at != std::string::npos &&
           std::sscanf(version.c_str() + at, "Mesa %d.%d.%d", &parsed.major, &parsed.minor, &parsed.patch) >= 2;
}

KeDriverWorkarounds g_current;
} // namespace

KeDriverWorkarounds KeDriverWorkarounds::For(const std::string& renderer, const std::string& version)
{
    MesaVersion mesa;
    if (!ParseMesaVersion(version, mesa)) {
        return {};
    }
    for (const Entry& entry : kTable) {
        if (StartsWith(renderer, entry.renderer) && entry.first <= mesa && mesa <= entry.last) {
            return {entry.waitBeforeTargetSwitch, entry.keepRecentFences, entry.oneShadowPart,
                    std::string(entry.renderer) + " of Mesa " + std::to_string(mesa.major) + "." +
                        std::to_string(mesa.minor) + "." + std::to_string(mesa.patch)};
        }
    }
    return {};
}

void KeDriverWorkarounds::ChooseForCurrentContext()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    g_current = For(renderer != nullptr ? renderer : "", version != nullptr ? version : "");
    if (g_current.Any()) {
        std::printf("Driver workarounds for %s:%s%s%s\n", g_current.driver.c_str(),
                    g_current.waitBeforeTargetSwitch ? " the rendering waited for before each framebuffer switch;" : "",
                    g_current.keepRecentFences ? " the last scene's fence held until a later one is rendered;" : "",
                    g_current.oneShadowPart ? " the shadow map's changed parts drawn as one." : "");
    }
}

const KeDriverWorkarounds& KeDriverWorkarounds::Current()
{
    return g_current;
}

void KeDriverWorkarounds::SetCurrent(const KeDriverWorkarounds& workarounds)
{
    g_current = workarounds;
}
