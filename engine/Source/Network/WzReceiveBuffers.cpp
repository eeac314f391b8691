#include "Network/WzReceiveBuffers.h"

#include "Network/WzPacketFraming.h"
#include "Threads/KwScopedLock.h"

std::string& WzReceiveBuffers::BufferOf(uint32_t sender)
{
    return m_perSender ? m_bySender[sender] : m_stream;
}

bool WzReceiveBuffers::Append(uint32_t sender, const char* bytes, size_t count)
{
    KwScopedLock lock(m_lock);
    std::string& buffer = BufferOf(sender);
    if (count > kCapacity - buffer.size()) {
        return false;
    }
    buffer.append(bytes, count);
    return true;
}

namespace {
// Where the first packet text of the buffer ends, and how long its end is.
size_t PacketEnd(const std::string& buffer, bool& headerless, size_t& endLength)
{
    headerless = buffer.compare(0, 2, kFrameMagic) != 0;
    const std::string end = headerless ? std::string(kHeaderlessEnd) : std::string(1, kFrameEnd);
    endLength = end.size();
    return buffer.find(end);
}
} // namespace

bool WzReceiveBuffers::TakePacketText(uint32_t sender, std::string& text, bool& headerless)
{
    KwScopedLock lock(m_lock);
    std::string& buffer = BufferOf(sender);
    size_t endLength = 0;
    const size_t at = PacketEnd(buffer, headerless, endLength);
    if (at == std::string::npos) {
        return false;
    }
    text = buffer.substr(0, at);
    buffer.erase(0, at + endLength);
    return true;
}

bool WzReceiveBuffers::HoldsPacketText(uint32_t sender)
{
    KwScopedLock lock(m_lock);
    bool headerless = false;
    size_t endLength = 0;
    return PacketEnd(BufferOf(sender), headerless, endLength) != std::string::npos;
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
    return found == m_bySender.end() ? 0 : found->second.size();
}
