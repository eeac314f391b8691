#include "Support/LoadProbe.h"

#include <algorithm>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <string>

namespace testenv {
namespace {
// Too short a span to judge by: the probe may not have been on a processor yet.
constexpr std::chrono::milliseconds kShortestSpan{10};
// The least processor time counted, so that a probe that got none reads as very slow, not as infinitely so.
constexpr std::chrono::milliseconds kLeastCounted{1};
constexpr std::chrono::milliseconds kSampleEvery{20};

std::chrono::milliseconds Scaled(std::chrono::milliseconds limit, double slowdown)
{
    return std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(limit.count()) * slowdown));
}

// The threads running or waiting to run now, machine wide: the fourth field
// of /proc/loadavg is "running/all"; -1 when it cannot be read.
int64_t ThreadsWanting()
{
    std::ifstream file("/proc/loadavg");
    std::string average;
    std::string counts;
    if (!(file >> average >> average >> average >> counts)) {
        return -1;
    }
    try {
        return std::stoll(counts.substr(0, counts.find('/')));
    } catch (const std::exception&) {
        return -1;
    }
}

int ProcessorsOfThisProcess()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    return std::max(1, CPU_COUNT(&set));
}
} // namespace

LoadProbe::LoadProbe()
    : m_began(std::chrono::steady_clock::now()), m_processors(ProcessorsOfThisProcess()), m_busy([this] {
          while (!m_stop.load(std::memory_order_relaxed)) {
          }
      }),
      m_sampler([this] {
          while (!m_stop.load()) {
              const int64_t wanting = ThreadsWanting();
              if (wanting >= 0) {
                  m_wanting += wanting;
                  ++m_samples;
              }
              std::this_thread::sleep_for(kSampleEvery);
          }
      })
{
    pthread_getcpuclockid(m_busy.native_handle(), &m_clock);
}

LoadProbe::~LoadProbe()
{
    m_stop.store(true);
    m_busy.join();
    m_sampler.join();
}

double LoadProbe::Slowdown() const
{
    return std::max({1.0, Busy(), Crowd()});
}

double LoadProbe::Busy() const
{
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - m_began;
    timespec used{};
    if (wall < kShortestSpan || clock_gettime(m_clock, &used) != 0) {
        return 1.0;
    }
    const std::chrono::duration<double> processor = std::max<std::chrono::duration<double>>(
        std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec), kLeastCounted);
    return wall / processor;
}

double LoadProbe::Crowd() const
{
    const int64_t samples = m_samples.load();
    if (samples == 0) {
        return 1.0;
    }
    return static_cast<double>(m_wanting.load()) / static_cast<double>(samples) / m_processors;
}

std::chrono::milliseconds LoadProbe::Stretched(std::chrono::milliseconds limit) const
{
    return Scaled(limit, Slowdown());
}

std::chrono::milliseconds LoadProbe::Promised(std::chrono::milliseconds promise) const
{
    const double slowdown = Slowdown();
    return slowdown >= kOverloaded ? Scaled(promise, slowdown) : promise;
}

} // namespace testenv
