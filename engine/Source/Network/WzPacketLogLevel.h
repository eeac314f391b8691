#pragma once

#include <atomic>
#include <cstdint>

// How much the transport prints, 0 (nothing) to 5, for the whole process. Each
// network manager sets it when it starts. Headerless packets (HTTP, which
// carries passwords and session strings) are only ever shown as their type and
// byte count, and raw received bytes only as a count.
extern std::atomic<int32_t> WzPacketLogLevel;

// The kinds of line the level selects.
enum class WzPacketLog {
    SentLine,     // levels 1, 3, 5
    SendDump,     // levels 4, 5: a scrambled payload as sent
    RawReceive,   // levels 2, 3, 5: a datagram read from the socket
    ReceivedData, // levels 3, 4, 5: an extracted packet
    ReceiveDump,  // levels 4, 5: a scrambled payload as received
};

bool PacketLogShows(WzPacketLog line);
