/*
 * Rate-limits the log of dropped datagrams: the first drop of a run prints at once, later ones are
 * only counted, and LogCounted prints and zeroes the count.
 */
#include "Network/WzDropLog.h"

#include "App/KeUtilities.h"

#include <cstdio>

WzDropLog::~WzDropLog()
{
    LogCounted();
}

void WzDropLog::Dropped(size_t bytes)
{
    const uint64_t now = GetMilliseconds();
    if (m_running && now - m_runStart < kSummaryIntervalMs) {
        ++m_counted;
        m_countedBytes += bytes;
        return;
    }
    LogCounted();
    std::printf("\nDropped %zu bytes of a datagram that hold no whole frame.\n", bytes);
    // A drop 1200 ms into a run prints the old count, then itself, and starts a new run.
    m_running = true;
    m_runStart = now;
}

void WzDropLog::Flush()
{
    if (m_running && GetMilliseconds() - m_runStart >= kSummaryIntervalMs) {
        LogCounted();
        m_running = false;
    }
}

void WzDropLog::LogCounted()
{
    if (m_counted == 0) {
        return;
    }
    std::printf("\nDropped %zu more datagrams (%zu bytes) that hold no whole frame.\n", m_counted, m_countedBytes);
    m_counted = 0;
    m_countedBytes = 0;
}
