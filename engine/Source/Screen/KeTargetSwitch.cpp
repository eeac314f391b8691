#include "Screen/KeTargetSwitch.h"

#include "Screen/KeDriverWorkarounds.h"

#include <GL/glew.h>

#include <cstddef>
#include <deque>

namespace {
// One switch's hold on the driver's fence of the last scene, and a probe of
// the same fence: a sync object that is waited on or asked about lets go of
// its fence once it is signalled, so the hold is never asked.
struct HeldFence {
    GLsync hold = nullptr;
    GLsync probe = nullptr;
};

// Past this many, the newest probe is waited on.
constexpr size_t kMostHeld = 32;

std::deque<HeldFence> g_held;

void Forget(const HeldFence& held)
{
    glDeleteSync(held.hold);
    glDeleteSync(held.probe);
}

bool Signalled(GLsync probe, GLuint64 timeout)
{
    const GLenum status = glClientWaitSync(probe, 0, timeout);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

// A fence held may go once the probe of a later one is signalled: that
// scene was rendered, so no thread of the rasteriser still touches an
// earlier one, and the later hold keeps the fence of that scene itself.
void HoldLastFence()
{
    g_held.push_back({glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)});
    if (g_held.size() > kMostHeld) {
        Signalled(g_held.back().probe, GL_TIMEOUT_IGNORED);
    }
    size_t rendered = 0;
    for (size_t i = g_held.size(); i > 0; --i) {
        if (Signalled(g_held[i - 1].probe, 0)) {
            rendered = i - 1;
            break;
        }
    }
    for (size_t i = 0; i < rendered; ++i) {
        Forget(g_held.front());
        g_held.pop_front();
    }
}

void Switch()
{
    const KeDriverWorkarounds& workarounds = KeDriverWorkarounds::Current();
    if (workarounds.waitBeforeTargetSwitch) {
        glFinish();
    }
    if (workarounds.keepRecentFences) {
        HoldLastFence();
    }
}

bool SwitchesWatched()
{
    const KeDriverWorkarounds& workarounds = KeDriverWorkarounds::Current();
    return workarounds.waitBeforeTargetSwitch || workarounds.keepRecentFences;
}
} // namespace

void KeTargetSwitch::Before(uint32_t framebuffer)
{
    if (!SwitchesWatched()) {
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (static_cast<uint32_t>(bound) != framebuffer) {
        Switch();
    }
}

void KeTargetSwitch::BeforeDriverPass()
{
    if (SwitchesWatched()) {
        Switch();
    }
}

void KeTargetSwitch::Release()
{
    for (const HeldFence& held : g_held) {
        Forget(held);
    }
    g_held.clear();
}

size_t KeTargetSwitch::FencesHeld()
{
    return g_held.size();
}
