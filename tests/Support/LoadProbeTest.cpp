#include "Support/LoadProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sched.h>
#include <thread>

// On one processor with a thread that never yields it, the probe gets half of
// it at the most: the machine reads twice as slow or more.
TEST(LoadProbeDeathTest, ASharedProcessorReadsAsASlowdown)
{
    EXPECT_EXIT(
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0) {
                std::_Exit(0);
            }
            std::atomic<bool> stop{false};
            std::thread busy([&stop] {
                while (!stop.load(std::memory_order_relaxed)) {
                }
            });
            double slowdown = 0.0;
            {
                const testenv::LoadProbe probe;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                slowdown = probe.Slowdown();
            }
            stop = true;
            busy.join();
            std::_Exit(slowdown >= 1.6 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
