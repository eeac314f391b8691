#pragma once

#include "Network/WzDropLog.h"
#include "Threads/KwMutex.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The bytes a socket received and that are not yet taken as packets: one
// stream for TCP, and for UDP the datagrams of each sender address, each kept
// as a unit of its own. A frame never spans two datagrams, so what a datagram
// holds that cannot be read goes with it, and the next one is read afresh:
// one stray or broken datagram costs only itself. Every operation takes the
// receive lock: the receive job appends while the pack job takes frames.
class WzReceiveBuffers {
public:
    // A peer that never ends its frame must not grow a buffer without bound;
    // per sender, the datagrams not yet read count together.
    static constexpr size_t kCapacity = 4 * 1024 * 1024;

    explicit WzReceiveBuffers(bool perSender) : m_perSender(perSender) {}

    // For a stream the bytes join it; per sender they are one datagram. False,
    // and nothing appended, when the buffer would pass kCapacity.
    bool Append(uint32_t sender, const char* bytes, size_t count);

    // Takes the first complete packet text off the buffer (the sender is
    // ignored for a stream): a framed packet ends at its first end byte, any
    // other text at the first "[HP&]"; the end itself is dropped. False, and
    // the stream left alone, when the end has not arrived. Per sender only
    // framed packets are taken, from the start of the oldest datagram (one
    // datagram may hold several frames, one after another); a datagram, or
    // the rest of one, that does not start with a whole frame (one that
    // IsReadableFrame reads, ended by its end byte) is dropped and logged
    // (WzDropLog), and the next is looked at.
    bool TakePacketText(uint32_t sender, std::string& text, bool& headerless);
    // A datagram that was dropped before it was kept (nothing of it before a
    // zero byte), logged as those dropped here are.
    void NoteDropped(size_t bytes);
    // The drops counted and due are logged.
    void FlushDropLog();
    // Whether TakePacketText would take one now.
    bool HoldsPacketText(uint32_t sender);

    // The senders that have a buffer, in ascending order of address.
    std::vector<uint32_t> Senders() const;
    void Drop(uint32_t sender);
    size_t Size(uint32_t sender) const;

private:
    struct Datagrams {
        std::deque<std::string> units;
        size_t bytes = 0;
    };

    bool TakeFromStream(std::string& text, bool& headerless);
    // Drops, logging them, the datagrams at the front that hold no whole
    // frame at their start; then whether a frame is left to take.
    bool DropUnreadable(Datagrams& datagrams);

    const bool m_perSender;
    mutable KwMutex m_lock;
    std::string m_stream;
    std::map<uint32_t, Datagrams> m_bySender;
    WzDropLog m_drops;
};
