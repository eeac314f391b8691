#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

namespace testenv {

// How much the machine slows a test down while it lives, the larger of two
// measures: a thread of its own wants a processor all the time, and the wall
// time that passed per unit of the processor time it got (a processor shared
// with others, or a quota); and the threads that wanted a processor, machine
// wide, per processor this process may use, sampled as it lives (a thread that
// only wakes now and then meets them too, whichever processor it lands on).
// Both are 1 where a processor is to spare, about 20 where twenty threads want
// each. A test that judges real time measures it over the span it judges, so
// that a loaded machine slows the test but does not fail it:
// - a stand-in for work not done (a frame that did not wait on the network, a
//   transfer ended by its own limit) has its limit stretched by the slowdown
//   (Stretched);
// - a player's promise (a quit within a second) keeps its limit on a machine
//   that is not overloaded, and only on one that is (a thread that wants a
//   processor gets less than half of one) is it stretched (Promised).
class LoadProbe {
public:
    static constexpr double kOverloaded = 2.0;

    LoadProbe();
    ~LoadProbe();
    LoadProbe(const LoadProbe&) = delete;
    LoadProbe& operator=(const LoadProbe&) = delete;

    // Since the probe began; at least 1.
    double Slowdown() const;
    bool Overloaded() const { return Slowdown() >= kOverloaded; }
    std::chrono::milliseconds Stretched(std::chrono::milliseconds limit) const;
    std::chrono::milliseconds Promised(std::chrono::milliseconds promise) const;

private:
    double Busy() const;
    double Crowd() const;

    std::chrono::steady_clock::time_point m_began;
    std::atomic<bool> m_stop{false};
    // The threads that wanted a processor, summed over the samples taken.
    std::atomic<int64_t> m_wanting{0};
    std::atomic<int64_t> m_samples{0};
    int m_processors = 1;
    std::thread m_busy;
    std::thread m_sampler;
    // The busy thread's processor time.
    clockid_t m_clock{};
};

} // namespace testenv
