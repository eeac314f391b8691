#include "Platform/CrashStack.h"
#include "Threads/KwThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/mman.h>
#include <thread>

// Named, out of line and outside an anonymous namespace, so that each is a
// frame of its own with a name in the stack.
namespace crashtest {

int g_afterTheCall = 0;

[[gnu::noinline]] void AbortDeepInTheWork()
{
    // Through a pointer, so the call is not known never to return: the frame
    // then ends after it, and the return address stays inside this function.
    void (*volatile fail)() = &std::abort;
    fail();
    ++g_afterTheCall;
}

[[gnu::noinline]] void WriteToAPageThatTakesNoWrites()
{
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
    ++g_afterTheCall;
}

[[gnu::noinline]] void RaiseBusError()
{
    std::raise(SIGBUS);
    ++g_afterTheCall;
}

[[gnu::noinline]] void RaiseArithmeticError()
{
    std::raise(SIGFPE);
    ++g_afterTheCall;
}

[[gnu::noinline]] void RunAnIllegalInstruction()
{
    __builtin_trap();
}

} // namespace crashtest

namespace {

struct Crash {
    const char* frame; // the function the stack must name
    void (*crash)();
    int signal;
};

const Crash kCrashes[] = {
    {"AbortDeepInTheWork", &crashtest::AbortDeepInTheWork, SIGABRT},
    {"WriteToAPageThatTakesNoWrites", &crashtest::WriteToAPageThatTakesNoWrites, SIGSEGV},
    {"RaiseBusError", &crashtest::RaiseBusError, SIGBUS},
    {"RaiseArithmeticError", &crashtest::RaiseArithmeticError, SIGFPE},
    {"RunAnIllegalInstruction", &crashtest::RunAnIllegalInstruction, SIGILL},
};

} // namespace

TEST(CrashStackDeathTest, EachCrashWritesTheStackNamingTheFailingFunctionAndEndsByItsSignal)
{
    for (const Crash& crash : kCrashes) {
        SCOPED_TRACE(crash.frame);
        EXPECT_EXIT(
            {
                platform::InstallCrashStackHandlers();
                crash.crash();
            },
            testing::KilledBySignal(crash.signal),
            testing::AllOf(testing::HasSubstr("The stack of the failing thread:\n"), testing::HasSubstr(crash.frame)));
    }
}

TEST(CrashStackDeathTest, AWorkerThreadsCrashWritesThatThreadsStack)
{
    EXPECT_EXIT(
        {
            platform::InstallCrashStackHandlers();
            std::thread worker(&crashtest::AbortDeepInTheWork);
            worker.join();
        },
        testing::KilledBySignal(SIGABRT),
        testing::AllOf(testing::HasSubstr("AbortDeepInTheWork"),
                       testing::Not(testing::HasSubstr("AWorkerThreadsCrashWritesThatThreadsStack_Test"))));
}

namespace crashtest {

// Deep enough to overflow any thread's stack: each frame keeps a kilobyte.
[[gnu::noinline]] int RecurseWithoutEnd(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0) {
        return 0;
    }
    return RecurseWithoutEnd(depth + 1) + frame[0];
}

class OverflowingThread : public KwThread {
public:
    void Run() override { g_afterTheCall = RecurseWithoutEnd(g_afterTheCall); }
};

} // namespace crashtest

// The handler of an overflow runs on a stack of the thread's own; without one
// the thread's full stack leaves it no room and the process dies unreported.
TEST(CrashStackDeathTest, AnOverflowOfAWorkerThreadsStackIsReported)
{
    EXPECT_EXIT(
        {
            platform::InstallCrashStackHandlers();
            crashtest::OverflowingThread thread;
            thread.Start();
            thread.Join();
        },
        testing::KilledBySignal(SIGSEGV),
        testing::AllOf(testing::HasSubstr("Crashed on SIGSEGV"), testing::HasSubstr("RecurseWithoutEnd")));
}
