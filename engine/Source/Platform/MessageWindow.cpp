#include "Platform/MessageWindow.h"

#include "Platform/ProcessEnvironment.h"
#include "Platform/QuitSignals.h"

#include <SDL.h>

#include <algorithm>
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
void ShowWindowInOwnProcessGroup(MessageKind kind, const std::string& caption, const std::string& unwrapped)
{
    const std::string text = WrapMessageText(unwrapped);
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

// One line of the text, wrapped onto lines.
void WrapLine(const std::string& line, size_t columns, std::string& wrapped)
{
    std::string current;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = std::min(line.find(' ', start), line.size());
        std::string word = line.substr(start, space - start);
        start = space + 1;
        while (current.size() + (current.empty() ? 0 : 1) + word.size() > columns) {
            if (!current.empty()) {
                wrapped += current + "\n";
                current.clear();
                continue;
            }
            wrapped += word.substr(0, columns) + "\n";
            word.erase(0, columns);
        }
        current += (current.empty() ? "" : " ") + word;
    }
    wrapped += current;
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

std::string WrapMessageText(const std::string& text, size_t columns)
{
    std::string wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        WrapLine(text.substr(start, end - start), std::max<size_t>(columns, 1), wrapped);
        if (end < text.size()) {
            wrapped += "\n";
        }
        start = end + 1;
    }
    return wrapped;
}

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
