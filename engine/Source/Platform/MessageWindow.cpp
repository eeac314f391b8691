#include "Platform/MessageWindow.h"

#include "Platform/ProcessEnvironment.h"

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
        SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
    }
    if (kind == MessageKind::Fatal) {
        EndProcessWithFailure();
    }
}

void EndProcessWithFailure()
{
#if defined(BLINKVALE_FUZZING)
    throw FatalHaltInFuzzing{};
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

} // namespace platform
