/*
 * Decides which kinds of line the process-wide level prints. The levels are not cumulative: 4
 * shows dumps and received data, but no sent lines or raw receives.
 */
#include "Network/WzPacketLogLevel.h"

std::atomic<int32_t> WzPacketLogLevel{0};

bool PacketLogShows(WzPacketLog line)
{
    const int32_t level = WzPacketLogLevel.load(std::memory_order_relaxed);
    switch (line) {
    case WzPacketLog::SentLine: return level == 1 || level == 3 || level == 5;
    case WzPacketLog::SendDump:
    case WzPacketLog::ReceiveDump: return level == 4 || level == 5;
    case WzPacketLog::RawReceive: return level == 2 || level == 3 || level == 5;
    case WzPacketLog::ReceivedData: return level >= 3 && level <= 5;
    }
    return false;
}
