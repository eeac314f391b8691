#include "engine/Threads/BoundedWait.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <semaphore>
#include <thread>

namespace boundedwait {

void FinishesWithin(std::chrono::milliseconds timeout, const char* what, const std::function<void()>& work)
{
    auto finished = std::make_shared<std::binary_semaphore>(0);
    std::thread runner([finished, work] {
        work();
        finished->release();
    });
    if (!finished->try_acquire_for(timeout)) {
        std::fprintf(stderr, "HANG: %s did not return within %lld ms\n", what, static_cast<long long>(timeout.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    runner.join();
}

bool BecomesTrue(std::chrono::milliseconds timeout, const std::function<bool()>& condition)
{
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
