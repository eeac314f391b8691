#pragma once

#include <cstdint>

// The web client's own tries to reach the service, those its poll makes
// while nobody asks anything of it. The first that fails is logged in full;
// those that follow it and fail too log nothing of their own, only, once every
// kSummaryMs, one line that counts them; the first that reaches the service
// again says so in one line. So an idle game that cannot reach the service
// logs a line a minute, not one try's lines every two seconds.
class BvConnectionTries {
public:
    static constexpr uint64_t kSummaryMs = 60000;

    // Whether the next try the poll makes is logged in full.
    bool LogsNextTry() const { return !m_failing; }
    // A try ended without reaching the service.
    void Failed(uint64_t now);
    // A try reached the service.
    void Reached();

private:
    bool m_failing = false;
    // When the last failure line was logged.
    uint64_t m_lastLine = 0;
    // The failed tries since then, and since the first failure.
    uint64_t m_sinceLine = 0;
    uint64_t m_failed = 0;
};
