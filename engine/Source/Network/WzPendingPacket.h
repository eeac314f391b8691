#pragma once

#include "Network/WzEncryptionLevel.h"
#include "Network/WzPacketType.h"

#include <cstdint>
#include <string>

// A packet waiting in a manager's send queue.
struct WzPendingPacket {
    std::string payload;
    int32_t type = WzPacketData;
    int32_t level = WzEncryptionDefault;
};
