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

void Report(const std::string& caption, const std::string& text, MessageKind kind)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (IsMainThread() && !IsHeadless()) {
        SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
    }
}
} // namespace

void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind)
{
    if (kind == MessageKind::Fatal) {
        ShowFatalMessage(caption, text);
    }
    Report(caption, text, kind);
}

void ShowFatalMessage(const std::string& caption, const std::string& text)
{
    Report(caption, text, MessageKind::Fatal);
    EndProcessWithFailure();
}

void EndProcessWithFailure()
{
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

} // namespace platform
