/*
 * Fills one received packet. The handle is copied from the owner at construction, so it stays
 * readable after a disconnection clears the owner.
 */
#include "Network/WzPacket.h"

#include "Network/WzSocket.h"

WzPacket::WzPacket(WzSocket* owner) : m_owner(owner), m_handle(owner != nullptr ? owner->Handle() : platform::kNoSocket)
{
}

void WzPacket::Set(const std::string& payload, int32_t type, const WzEndpoint& sender)
{
    m_payload = payload;
    m_type = type;
    m_sender = sender;
    if (type == WzPacketDisconnection) {
        m_owner = nullptr;
        m_sender = WzEndpoint();
    }
}
