#pragma once

#include <cstdint>

// What a packet is. The numbers travel in every frame header; never renumber.
enum WzPacketType : int32_t {
    WzPacketNone = 0,           // in a WzPacket: nothing complete was extracted
    WzPacketHeaderless = 1,     // raw payload without a frame (HTTP)
    WzPacketData = 2,           // an application message
    WzPacketConnectRequest = 3, // empty; asks a server for a connection
    WzPacketWelcome = 4,        // a server confirms the connection
    WzPacketDisconnection = 5,  // empty; the sender disconnects
    WzPacketCloseNotice = 6,    // empty; the sender closes the connection
    WzPacketServerFull = 7,     // the server has no room
    WzPacketKeepAlive = 8,      // empty; keeps the connection alive
};
