/*
 * Stores received bytes until a whole packet can be cut from them, in one of two modes chosen by
 * m_perSender. Without it, all bytes join one stream that is split at end markers. With it, each
 * sender has a queue of separate datagrams, and those that do not start with a readable frame are
 * dropped and logged. The public methods take m_lock; TakeFromStream and DropUnreadable expect it
 * to be held.
 */
#include "Network/WzReceiveBuffers.h"

#include "Network/WzPacketFraming.h"
#include "Threads/KwScopedLock.h"

#include <string_view>

namespace {
constexpr size_t kMagicLength = sizeof(kFrameMagic) - 1;

bool StartsFramed(const std::string& bytes)
{
    return bytes.compare(0, kMagicLength, kFrameMagic) == 0;
}

// Where the first packet text of the stream ends, and how long its end is.
size_t PacketEnd(const std::string& buffer, bool& headerless, size_t& endLength)
{
    // A stream holding just "N" counts as headerless for now; no end marker is found, so it waits
    // for more bytes.
    headerless = !StartsFramed(buffer);
    const std::string end = headerless ? std::string(kHeaderlessEnd) : std::string(1, kFrameEnd);
    endLength = end.size();
    return buffer.find(end);
}

// A datagram's readable start: a frame from "NP" to its end byte whose
// declared length the frame holds.
bool StartsWithWholeFrame(const std::string& datagram)
{
    if (!StartsFramed(datagram)) {
        return false;
    }
    const size_t end = datagram.find(kFrameEnd);
    return end != std::string::npos && IsReadableFrame(std::string_view(datagram).substr(0, end));
}
} // namespace

bool WzReceiveBuffers::Append(uint32_t sender, const char* bytes, size_t count)
{
    KwScopedLock lock(m_lock);
    if (!m_perSender) {
        // Written as a subtraction so the sum cannot overflow; the stored size never exceeds
        // kCapacity. A refused append stores nothing, not even a part.
        if (count > kCapacity - m_stream.size()) {
            return false;
        }
        m_stream.append(bytes, count);
        return true;
    }
    // This adds an entry for an unknown sender even if the bytes are then refused, so Senders
    // lists it.
    Datagrams& datagrams = m_bySender[sender];
    if (count > kCapacity - datagrams.bytes) {
        return false;
    }
    // Empty datagrams are not queued, so they use up no place that the byte limit would miss.
    if (count > 0) {
        datagrams.units.emplace_back(bytes, count);
        datagrams.bytes += count;
    }
    return true;
}

bool WzReceiveBuffers::TakeFromStream(std::string& text, bool& headerless)
{
    size_t endLength = 0;
    const size_t at = PacketEnd(m_stream, headerless, endLength);
    if (at == std::string::npos) {
        return false;
    }
    text = m_stream.substr(0, at);
    // The end marker goes too: "NP2.1:2 hi", the end byte and "NP" give the text "NP2.1:2 hi" and
    // leave "NP".
    m_stream.erase(0, at + endLength);
    return true;
}

bool WzReceiveBuffers::DropUnreadable(Datagrams& datagrams)
{
    while (!datagrams.units.empty() && !StartsWithWholeFrame(datagrams.units.front())) {
        const std::string& unread = datagrams.units.front();
        // The size is read before pop_front, which destroys the string that unread refers to.
        m_drops.Dropped(unread.size());
        datagrams.bytes -= unread.size();
        datagrams.units.pop_front();
    }
    return !datagrams.units.empty();
}

bool WzReceiveBuffers::TakePacketText(uint32_t sender, std::string& text, bool& headerless)
{
    KwScopedLock lock(m_lock);
    if (!m_perSender) {
        return TakeFromStream(text, headerless);
    }
    Datagrams& datagrams = m_bySender[sender];
    if (!DropUnreadable(datagrams)) {
        return false;
    }
    std::string& datagram = datagrams.units.front();
    // DropUnreadable has checked that the front datagram holds an end byte, so end is a valid
    // position.
    const size_t end = datagram.find(kFrameEnd);
    text = datagram.substr(0, end);
    headerless = false;
    // What follows the frame stays at the front and is judged like a new datagram on the next
    // call, so one datagram can yield several packets.
    datagram.erase(0, end + 1);
    datagrams.bytes -= end + 1;
    if (datagram.empty()) {
        datagrams.units.pop_front();
    }
    return true;
}

void WzReceiveBuffers::NoteDropped(size_t bytes)
{
    KwScopedLock lock(m_lock);
    // The drop log has no lock of its own and relies on m_lock.
    m_drops.Dropped(bytes);
}

void WzReceiveBuffers::FlushDropLog()
{
    KwScopedLock lock(m_lock);
    m_drops.Flush();
}

bool WzReceiveBuffers::HoldsPacketText(uint32_t sender)
{
    KwScopedLock lock(m_lock);
    if (!m_perSender) {
        bool headerless = false;
        size_t endLength = 0;
        return PacketEnd(m_stream, headerless, endLength) != std::string::npos;
    }
    const auto found = m_bySender.find(sender);
    if (found == m_bySender.end()) {
        return false;
    }
    // Looks past unreadable datagrams without dropping them, since TakePacketText would discard
    // those on its way to the whole one.
    for (const std::string& datagram : found->second.units) {
        if (StartsWithWholeFrame(datagram)) {
            return true;
        }
    }
    return false;
}

std::vector<uint32_t> WzReceiveBuffers::Senders() const
{
    KwScopedLock lock(m_lock);
    std::vector<uint32_t> senders;
    for (const auto& entry : m_bySender) {
        senders.push_back(entry.first);
    }
    return senders;
}

void WzReceiveBuffers::Drop(uint32_t sender)
{
    KwScopedLock lock(m_lock);
    if (m_perSender) {
        // The byte count goes with the entry, so the sender starts again with the full capacity.
        m_bySender.erase(sender);
    } else {
        m_stream.clear();
    }
}

size_t WzReceiveBuffers::Size(uint32_t sender) const
{
    KwScopedLock lock(m_lock);
    if (!m_perSender) {
        return m_stream.size();
    }
    const auto found = m_bySender.find(sender);
    // Includes datagrams that may yet prove unreadable, as they count until dropped.
    return found == m_bySender.end() ? 0 : found->second.bytes;
}
