/*
 * Keeps threading tests from hanging for ever: work runs on a helper thread that signals a
 * semaphore when it returns, and the caller waits for that signal with a time limit.
 */
#include "engine/Threads/BoundedWait.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <semaphore>
#include <thread>

namespace boundedwait {

void FinishesWithin(std::chrono::milliseconds timeout, const char* what, const std::function<void()>& work)
{
    // The runner shares ownership of the semaphore and has its own copy of work, so neither
    // depends on this stack frame.
    auto finished = std::make_shared<std::binary_semaphore>(0);
    std::thread runner([finished, work] {
        work();
        finished->release();
    });
    if (!finished->try_acquire_for(timeout)) {
        std::fprintf(stderr, "HANG: %s did not return within %lld ms\n", what, static_cast<long long>(timeout.count()));
        std::fflush(stderr);
        // Skips destructors and exit handlers, which could touch objects the stuck thread still
        // uses.
        std::_Exit(1);
    }
    runner.join();
}

std::chrono::milliseconds TimeToFinish(const char* what, const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    FinishesWithin(kHang, what, work);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

bool BecomesTrue(std::chrono::milliseconds timeout, const std::function<bool()>& condition)
{
    // The condition is tested before the deadline, so even a zero timeout checks it once.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LetOthersRun()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace boundedwait
