/*
 * Counts failed tries across an outage and limits how often they are printed; reaching the service
 * ends the outage and clears the counts.
 */
#include "Web/BvConnectionTries.h"

#include <cstdio>

void BvConnectionTries::Failed(uint64_t now)
{
    ++m_failed;
    if (!m_failing) {
        m_failing = true;
        m_lastLine = now;
        m_sinceLine = 0;
        return;
    }
    ++m_sinceLine;
    // With failures every 2 s from time 0, the line at 60000 reports 30 more and 31 in all.
    if (now - m_lastLine >= kSummaryMs) {
        std::printf("\nThe web service is still out of reach: %llu more tries failed (%llu in all).\n",
                    static_cast<unsigned long long>(m_sinceLine), static_cast<unsigned long long>(m_failed));
        m_lastLine = now;
        m_sinceLine = 0;
    }
}

void BvConnectionTries::Reached()
{
    if (m_failing) {
        std::printf("\nReached the web service after %llu failed tries.\n", static_cast<unsigned long long>(m_failed));
    }
    m_failing = false;
    m_failed = 0;
    m_sinceLine = 0;
}
