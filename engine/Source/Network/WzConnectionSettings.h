#pragma once

#include "Network/WzEncryptionLevel.h"
#include "Network/WzEndpoint.h"
#include "Network/WzSocket.h"

#include <cstdint>

class WzClientList;

// What a manager's start chooses for its connection.
struct WzConnectionSettings {
    int32_t protocol = kProtocolTcp;
    int32_t localPort = 0; // UDP: bound before traffic starts (0: any free port)
    int32_t remotePort = 0;
    WzEndpoint server;        // resolved by the manager, with the remote port
    int64_t timeout = 5000;   // ms; 0 turns the time-out off
    int32_t keepAlive = 1000; // ms; 0 turns keep-alives off
    int32_t defaultLevel = WzEncryptionNone;
    int32_t packetLogLevel = 0;
    // false: the connection's own lines (its start, connecting, closing) go
    // unprinted, for a retry of one whose failure was logged.
    bool logged = true;
    WzClientList* clientList = nullptr; // the server role's clients, else null
};
