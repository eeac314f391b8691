// Packet framing over any received bytes: the frame reader, and the packets
// taken off a socket's buffer. A stream gives the same packets however its
// bytes were split into reads; datagrams are read each on its own, so two give
// what each gives alone. A frame the game builds reads back as built.
#include "Network/WzPacket.h"
#include "Network/WzPacketFraming.h"
#include "Network/WzPacketLogLevel.h"
#include "Network/WzReceiveBuffers.h"
#include "Network/WzSocket.h"
#include "Support/FuzzSupport.h"

#include <utility>
#include <vector>

namespace {
using Texts = std::vector<std::pair<bool, std::string>>; // headerless, text

// Every packet text that is complete after each read, read by read.
Texts Take(bool perSender, const std::string& bytes, const std::vector<size_t>& splits)
{
    WzReceiveBuffers buffers(perSender);
    Texts texts;
    size_t from = 0;
    std::vector<size_t> ends = splits;
    ends.push_back(bytes.size());
    for (const size_t end : ends) {
        if (!buffers.Append(7, bytes.data() + from, end - from)) {
            fuzz::Broken("a small read was refused");
        }
        from = end;
        std::string text;
        bool headerless = false;
        while (buffers.TakePacketText(7, text, headerless)) {
            texts.emplace_back(headerless, text);
        }
    }
    return texts;
}

// Every packet off a socket that got the bytes in one read; each one taken
// uses up at least one end, so that many tries take them all.
void ExtractAll(const std::string& bytes)
{
    WzSocket socket(kProtocolTcp, 80);
    if (!socket.AppendReceived(0, bytes.data(), bytes.size())) {
        fuzz::Broken("a small read was refused");
    }
    size_t ends = 1;
    for (size_t at = bytes.find('\x87'); at != std::string::npos; at = bytes.find('\x87', at + 1)) {
        ++ends;
    }
    for (size_t at = bytes.find(kHeaderlessEnd); at != std::string::npos; at = bytes.find(kHeaderlessEnd, at + 1)) {
        ++ends;
    }
    for (size_t k = 0; k < ends; ++k) {
        (void)socket.ExtractPacket(0);
    }
}

// Every split point for short inputs; for long ones a spread of them, so a
// run stays quick.
std::vector<size_t> SplitPoints(size_t size)
{
    std::vector<size_t> points;
    const size_t step = size <= 256 ? 1 : size / 64;
    for (size_t at = 1; at < size; at += step) {
        points.push_back(at);
    }
    return points;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    WzPacketLogLevel = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    const WzFrameFields fields = ParseFrame(bytes);
    if (fields.payload.size() > bytes.size()) {
        fuzz::Broken("a frame's payload is longer than the frame");
    }
    if (fields.valid && fields.declaredLength > bytes.size() - bytes.find(' ') - 1) {
        fuzz::Broken("a frame is read that claims more than it carries");
    }
    const Texts stream = Take(false, bytes, {});
    for (const size_t at : SplitPoints(bytes.size())) {
        if (Take(false, bytes, {at}) != stream) {
            fuzz::Broken("a read split at " + std::to_string(at) + " gives other packets");
        }
        Texts alone = Take(true, bytes.substr(0, at), {});
        const Texts second = Take(true, bytes.substr(at), {});
        alone.insert(alone.end(), second.begin(), second.end());
        if (Take(true, bytes, {at}) != alone) {
            fuzz::Broken("datagrams split at " + std::to_string(at) + " are not read each on its own");
        }
    }
    ExtractAll(bytes);
    if (IsFrameablePayload(bytes)) {
        const std::string frame = BuildFrame(2, 1, bytes);
        const WzFrameFields read = ParseFrame(frame.substr(0, frame.size() - 1));
        if (!read.valid || read.type != 2 || read.level != 1 || read.payload != bytes) {
            fuzz::Broken("a built frame does not read back");
        }
    }
    return 0;
}
