#include "Platform/MessageWindow.h"

#include "Platform/ProcessEnvironment.h"
#include "Platform/QuitSignals.h"

#include <SDL.h>

#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {
Uint32 SdlFlags(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return SDL_MESSAGEBOX_INFORMATION;
    case MessageKind::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageKind::Fatal: return SDL_MESSAGEBOX_ERROR;
    }
    return SDL_MESSAGEBOX_ERROR;
}
} // namespace

void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (IsMainThread() && !IsHeadless()) {
        // Ending on a signal is armed before the test, so that a signal that
        // came earlier keeps the box from showing at all.
        const QuitSignalsEndProcess endOnSignal;
        if (!QuitSignalReceived()) {
            SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
        }
    }
    if (kind == MessageKind::Fatal) {
        EndProcessWithFailure();
    }
}

void EndProcessWithFailure()
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

} // namespace platform
