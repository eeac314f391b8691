// The scrambler's reverse, over any bytes: what its scrambling levels give
// back stays one line of text, and what the writers hand in comes back unchanged.
#include "App/KeScrambler.h"
#include "Support/FuzzSupport.h"

namespace {
std::string Kept(const std::string& bytes, unsigned char low, unsigned char high)
{
    std::string kept;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= low && byte <= high) {
            kept += c;
        }
    }
    return kept;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const int32_t level = fuzz::TakeByte(bytes) % 6; // 2 to 4 scramble, the rest pass
    const bool scrambles = level >= 2 && level <= 4;
    if (scrambles && fuzz::HasControlByte(DescrambleText(level, bytes))) {
        fuzz::Broken("a descrambled line holds a byte below 0x20");
    }
    (void)DecryptPayload(bytes, level);

    const std::string text = Kept(bytes, 0x20, 0xFF);
    int32_t count = 0;
    const std::string scrambled = ScrambleText(level, count, text);
    if (fuzz::HasControlByte(scrambled) || DescrambleText(level, scrambled) != text) {
        fuzz::Broken("a text line does not come back from the scrambler");
    }
    const std::string payload = Kept(bytes, 0x20, 0x7E);
    int32_t length = 0;
    const std::string sent = EncryptPayload(level, length, payload);
    if (sent.find('\x87') != std::string::npos || DecryptPayload(sent, level) != payload) {
        fuzz::Broken("a payload does not come back from the scrambler");
    }
    return 0;
}
