/*
 * Keeps a list of awaited replies with at most one entry per keyword, each moving from asked or
 * queued to written. Only written entries can be answered; one time stamp, that of the latest
 * request, serves the whole list.
 */
#include "Web/BvAwaitedReplies.h"

#include <vector>

void BvAwaitedReplies::Ask(Keyword keyword, uint64_t now, bool queued)
{
    // The earlier entry goes whatever its stage, so a reply no longer counts until the new request
    // is written too.
    std::erase_if(m_entries, [keyword](const Entry& entry) { return entry.keyword == keyword; });
    m_entries.push_back(Entry{keyword, queued ? Stage::Queued : Stage::Asked});
    m_lastAsked = now;
}

void BvAwaitedReplies::MarkWritten()
{
    for (Entry& entry : m_entries) {
        if (entry.stage == Stage::Queued) {
            entry.stage = Stage::Written;
        }
    }
}

bool BvAwaitedReplies::Answer(Keyword keyword)
{
    return std::erase_if(m_entries, [keyword](const Entry& entry) {
               return entry.keyword == keyword && entry.stage == Stage::Written;
           }) > 0;
}

std::vector<BvAwaitedReplies::Keyword> BvAwaitedReplies::TakeWritten()
{
    std::vector<Keyword> taken;
    std::erase_if(m_entries, [&taken](const Entry& entry) {
        if (entry.stage != Stage::Written) {
            return false;
        }
        taken.push_back(entry.keyword);
        return true;
    });
    return taken;
}

std::vector<BvAwaitedReplies::Keyword> BvAwaitedReplies::TakeAll()
{
    std::vector<Keyword> taken;
    for (const Entry& entry : m_entries) {
        taken.push_back(entry.keyword);
    }
    m_entries.clear();
    return taken;
}

bool BvAwaitedReplies::Overdue(uint64_t now, int64_t limitMs) const
{
    // The signed difference keeps a clock slightly behind the stamp from looking overdue: 990
    // against 1000 gives -10, not a huge number.
    return !m_entries.empty() && static_cast<int64_t>(now - m_lastAsked) > limitMs;
}
