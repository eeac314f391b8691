#include "Support/LoadProbe.h"

#include <algorithm>
#include <pthread.h>

namespace testenv {
namespace {
// Too short a span to judge by: the probe may not have been on a processor yet.
constexpr std::chrono::milliseconds kShortestSpan{10};
// The least processor time counted, so that a probe that got none reads as very slow, not as infinitely so.
constexpr std::chrono::milliseconds kLeastCounted{1};
} // namespace

LoadProbe::LoadProbe()
    : m_began(std::chrono::steady_clock::now()), m_thread([this] {
          while (!m_stop.load(std::memory_order_relaxed)) {
          }
      })
{
    pthread_getcpuclockid(m_thread.native_handle(), &m_clock);
}

LoadProbe::~LoadProbe()
{
    m_stop.store(true);
    m_thread.join();
}

double LoadProbe::Slowdown() const
{
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - m_began;
    timespec used{};
    if (wall < kShortestSpan || clock_gettime(m_clock, &used) != 0) {
        return 1.0;
    }
    const std::chrono::duration<double> processor = std::max<std::chrono::duration<double>>(
        std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec), kLeastCounted);
    return std::max(1.0, wall / processor);
}

std::chrono::milliseconds LoadProbe::Stretched(std::chrono::milliseconds limit) const
{
    return std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(limit.count()) * Slowdown()));
}

std::chrono::milliseconds LoadProbe::Promised(std::chrono::milliseconds promise) const
{
    return Overloaded() ? Stretched(promise) : promise;
}

} // namespace testenv
