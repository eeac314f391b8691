#include "RetryCycle.h"

#include "Threads/KwJob.h"
#include "Threads/KwJobPool.h"

#include <chrono>
#include <string>
#include <vector>

namespace churn {
namespace {
constexpr int32_t kWorkers = 4;
constexpr std::chrono::milliseconds kRetrySpacing{2000};
constexpr std::chrono::milliseconds kCheckInterval{10};

// As the connection check does between its passes: a pause, and a little of
// the heap on each wake.
class CheckingJob : public KwJob {
public:
    void Run() override
    {
        while (!m_stop.IsSet()) {
            std::vector<std::string> lines(8, std::string(48, 'x'));
            m_stop.Pause(kCheckInterval);
        }
    }
    void Stop() { m_stop.Set(); }

private:
    KwStopFlag m_stop;
};
} // namespace

RetryCycle::RetryCycle() : m_thread([this] { Run(); }) {}

RetryCycle::~RetryCycle()
{
    m_stop.Set();
    m_thread.join();
}

void RetryCycle::Run()
{
    while (!m_stop.IsSet()) {
        KwJobPool pool(kWorkers);
        m_threadsMade += kWorkers;
        CheckingJob job;
        pool.AddJob(&job);
        m_stop.Pause(kRetrySpacing);
        job.Stop();
        job.Wait();
        pool.Shutdown();
    }
}

} // namespace churn
