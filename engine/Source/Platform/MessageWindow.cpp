#include "Platform/MessageWindow.h"

#include "Platform/ProcessEnvironment.h"
#include "Platform/QuitSignals.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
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

// The window is shown from a child in a process group of its own: the windowing
// library may show it from further processes, and a quit signal must end them
// all with the game.
void ShowWindowInOwnProcessGroup(MessageKind kind, const std::string& caption, const std::string& text)
{
    const pid_t box = fork();
    if (box < 0) {
        SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
        return;
    }
    if (box == 0) {
        setpgid(0, 0);
        SDL_ShowSimpleMessageBox(SdlFlags(kind), caption.c_str(), text.c_str(), nullptr);
        _exit(0);
    }
    setpgid(box, box);
    SetMessageBoxProcessGroup(box);
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    SetMessageBoxProcessGroup(0);
}

void Report(const std::string& caption, const std::string& text, MessageKind kind)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (IsMainThread() && !IsHeadless()) {
        // Ending on a signal is armed before the test, so that a signal that
        // came earlier keeps the box from showing at all.
        const QuitSignalsEndProcess endOnSignal;
        if (!QuitSignalReceived()) {
            ShowWindowInOwnProcessGroup(kind, caption, text);
        }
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
#if defined(BLINKVALE_FUZZING)
    throw FatalHaltInFuzzing{};
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(1);
}

} // namespace platform
