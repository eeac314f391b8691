#pragma once

#include "Threads/KwMutex.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The bytes a socket received and that are not yet taken as packets: one
// stream for TCP, one per sender address for UDP (frames may span datagrams).
// Every operation takes the receive lock: the receive job appends while the
// pack job takes frames.
class WzReceiveBuffers {
public:
    // A peer that never ends its frame must not grow a buffer without bound.
    static constexpr size_t kCapacity = 4 * 1024 * 1024;

    explicit WzReceiveBuffers(bool perSender) : m_perSender(perSender) {}

    // False, and nothing appended, when the buffer would pass kCapacity.
    bool Append(uint32_t sender, const char* bytes, size_t count);

    // Takes the first complete packet text off the buffer (the sender is
    // ignored for a stream): a framed packet ends at its first end byte, any
    // other text at the first "[HP&]"; the end itself is dropped. False, and
    // the buffer left alone, when the end has not arrived.
    bool TakePacketText(uint32_t sender, std::string& text, bool& headerless);
    // Whether TakePacketText would take one now.
    bool HoldsPacketText(uint32_t sender);

    // The senders that have a buffer, in ascending order of address.
    std::vector<uint32_t> Senders() const;
    void Drop(uint32_t sender);
    size_t Size(uint32_t sender) const;

private:
    std::string& BufferOf(uint32_t sender);

    const bool m_perSender;
    mutable KwMutex m_lock;
    std::string m_stream;
    std::map<uint32_t, std::string> m_bySender;
};
