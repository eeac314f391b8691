#pragma once

#include "Web/BvWebReply.h"

#include <cstdint>
#include <vector>

// The requests of the web-service client that still wait for their reply,
// each by the keyword of the reply that answers it, and how far each got:
// asked for (a login or registration the client sends once it is connected),
// queued, or written on the current connection. A later request of the same
// kind takes the place of an earlier one, whose reply would answer both.
// Works on values alone: the client says what happened and when.
class BvAwaitedReplies {
public:
    using Keyword = BvWebReply::Keyword;

    // queued: the request text waits in the send queue; else it is yet to be built.
    void Ask(Keyword keyword, uint64_t now, bool queued);
    // Every queued request has been written on the connection.
    void MarkWritten();
    // A reply of that keyword arrived on the connection; true, and the
    // request taken off the list, when one of that kind was written on it.
    // Any other request is no answer to it.
    bool Answer(Keyword keyword);

    // The requests written on the connection, taken off the list.
    std::vector<Keyword> TakeWritten();
    // Every request, taken off the list.
    std::vector<Keyword> TakeAll();

    bool Empty() const { return m_entries.empty(); }
    // More than limitMs since the last request was asked for, with one still awaited.
    bool Overdue(uint64_t now, int64_t limitMs) const;

private:
    enum class Stage { Asked, Queued, Written };
    struct Entry {
        Keyword keyword;
        Stage stage;
    };
    std::vector<Entry> m_entries;
    uint64_t m_lastAsked = 0;
};
