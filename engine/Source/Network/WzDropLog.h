#pragma once

#include <cstddef>
#include <cstdint>

// The log of the datagrams a socket drops unread. The first of a run is
// logged on its own line; those that follow it within kSummaryIntervalMs are
// counted and logged as one line once that time has passed (at the next drop,
// at a Flush, or at the end), so that a peer flooding the socket with them
// cannot fill the log. Not locked: its owner calls it under its own lock.
class WzDropLog {
public:
    static constexpr uint64_t kSummaryIntervalMs = 1000;

    WzDropLog() = default;
    WzDropLog(const WzDropLog&) = delete;
    WzDropLog& operator=(const WzDropLog&) = delete;
    // What is counted and not yet logged is logged.
    ~WzDropLog();

    void Dropped(size_t bytes);
    // Logs the count once its time has passed.
    void Flush();

private:
    void LogCounted();

    bool m_running = false;
    uint64_t m_runStart = 0;
    size_t m_counted = 0;
    size_t m_countedBytes = 0;
};
