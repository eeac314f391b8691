#pragma once

#include "Network/WzEndpoint.h"
#include "Network/WzPacketType.h"
#include "Platform/Sockets.h"

#include <cstdint>
#include <string>

class WzSocket;

// One received packet: created by WzSocket::ExtractPacket, owned by the packet
// manager's incoming queue until the game discards it.
class WzPacket {
public:
    explicit WzPacket(WzSocket* owner);

    // A disconnection names no owner and no sender any more.
    void Set(const std::string& payload, int32_t type, const WzEndpoint& sender);

    WzSocket* Owner() const { return m_owner; }
    const std::string& Payload() const { return m_payload; }
    int32_t Type() const { return m_type; }
    platform::SocketHandle Handle() const { return m_handle; }
    WzEndpoint GetEndpoint() const { return m_sender; }

    bool IsTaken() const { return m_taken; }
    void MarkTaken() { m_taken = true; }

private:
    WzSocket* m_owner;
    std::string m_payload;
    int32_t m_type = WzPacketNone;
    platform::SocketHandle m_handle;
    bool m_taken = false;
    WzEndpoint m_sender;
};
