#include "Platform/CrashStack.h"

#include <csignal>
#include <cstddef>
#include <cstring>
#include <execinfo.h>
#include <memory>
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
    WriteText("(tools/crash-stack.sh names these frames readably, with their source lines.)\n");
    // The default action is back (SA_RESETHAND) and the signal stays blocked
    // until this handler returns; then it ends the process as it would have.
    raise(number);
}

// The handlers' stack of one thread, given back to the system before its
// memory goes when the thread ends.
class HandlerStack {
public:
    HandlerStack() : m_memory(std::make_unique<char[]>(kHandlerStackBytes))
    {
        stack_t stack{};
        stack.ss_sp = m_memory.get();
        stack.ss_size = kHandlerStackBytes;
        sigaltstack(&stack, nullptr);
    }
    ~HandlerStack()
    {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack(&none, nullptr);
    }
    HandlerStack(const HandlerStack&) = delete;
    HandlerStack& operator=(const HandlerStack&) = delete;

private:
    std::unique_ptr<char[]> m_memory;
};
} // namespace

void GiveThisThreadACrashStack()
{
    thread_local const HandlerStack stack;
    (void)stack;
}

void InstallCrashStackHandlers()
{
    // The first backtrace loads the unwinder, which allocates: done here, not
    // in a process whose heap may be what broke.
    void* frame = nullptr;
    backtrace(&frame, 1);
    GiveThisThreadACrashStack();
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const CrashSignal& signal : kCrashSignals) {
        sigaction(signal.number, &action, nullptr);
    }
}

} // namespace platform
