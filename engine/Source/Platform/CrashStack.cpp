#include "Platform/CrashStack.h"

#include <csignal>
#include <cstddef>
#include <cstring>
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

namespace platform {
namespace {
// Deep enough for the engine's frames under the C library's and a driver's.
constexpr int kMaxFrames = 64;
// The handler's own stack: the frames above and the symbol look-ups.
constexpr std::size_t kHandlerStackBytes = 64 * 1024;

struct CrashSignal {
    int number;
    const char* name;
};
constexpr CrashSignal kCrashSignals[] = {
    {SIGABRT, "SIGABRT"}, {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"},
};

alignas(16) char g_handlerStack[kHandlerStackBytes];

// Only calls that are safe inside a signal handler from here on: no stdio, no allocation.
void WriteText(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

const char* SignalName(int number)
{
    for (const CrashSignal& signal : kCrashSignals) {
        if (signal.number == number) {
            return signal.name;
        }
    }
    return "a fatal signal";
}

extern "C" void OnCrashSignal(int number)
{
    WriteText("\nCrashed on ");
    WriteText(SignalName(number));
    WriteText(". The stack of the failing thread:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The default action is back (SA_RESETHAND) and the signal stays blocked
    // until this handler returns; then it ends the process as it would have.
    raise(number);
}

void GiveThisThreadAHandlerStack()
{
    stack_t stack{};
    stack.ss_sp = g_handlerStack;
    stack.ss_size = sizeof g_handlerStack;
    sigaltstack(&stack, nullptr);
}
} // namespace

void InstallCrashStackHandlers()
{
    // The first backtrace loads the unwinder, which allocates: done here, not
    // in a process whose heap may be what broke.
    void* frame = nullptr;
    backtrace(&frame, 1);
    GiveThisThreadAHandlerStack();
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const CrashSignal& signal : kCrashSignals) {
        sigaction(signal.number, &action, nullptr);
    }
}

} // namespace platform
