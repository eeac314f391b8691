// PNG files over any bytes, as pictures and as sprite sheets cut into the
// tile size the first byte picks. Unless that byte's top bit is set, every
// chunk's checksum is made right first, so that the decoder behind the
// checksums is fuzzed and not only the check itself. A refused file halts
// with its box, which here is a handled refusal.
#include "Environment/BvSpriteSheet.h"
#include "Screen/Surface/KePNGFile.h"
#include "Support/FuzzSupport.h"

#include <array>

namespace {
constexpr uint8_t kKeepChecksums = 0x80;
constexpr size_t kSignatureBytes = 8;
// A chunk's length, type and checksum, around its data.
constexpr size_t kLengthBytes = 4;
constexpr size_t kTypeBytes = 4;
constexpr size_t kChecksumBytes = 4;

uint32_t Checksum(const std::string& bytes, size_t from, size_t count)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < entries.size(); ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + count; ++i) {
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t BigEndian(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// Every whole chunk after the signature gets the checksum of its type and data.
void RepairChecksums(std::string& bytes)
{
    size_t at = kSignatureBytes;
    while (bytes.size() >= at + kLengthBytes + kTypeBytes + kChecksumBytes) {
        const uint32_t length = BigEndian(bytes, at);
        if (length > bytes.size() - at - kLengthBytes - kTypeBytes - kChecksumBytes) {
            return;
        }
        const size_t end = at + kLengthBytes + kTypeBytes + length;
        const uint32_t checksum = Checksum(bytes, at + kLengthBytes, kTypeBytes + length);
        for (size_t i = 0; i < kChecksumBytes; ++i) {
            bytes[end + i] = static_cast<char>((checksum >> (24 - 8 * i)) & 0xFFu);
        }
        at = end + kChecksumBytes;
    }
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
    const uint8_t choice = fuzz::TakeByte(bytes);
    const int32_t tileSizes[] = {16, 32, 64};
    const int32_t tileSize = tileSizes[(choice & ~kKeepChecksums) % 3];
    if ((choice & kKeepChecksums) == 0) {
        RepairChecksums(bytes);
    }
    const std::string path = fuzz::ScratchFolder() + "/input.png";
    fuzz::WriteFile(path, bytes);
    fuzz::Refusable([&] {
        const KePNGFile file(path);
        uint32_t mixed = 0;
        for (size_t k = 0; k < size_t{file.Width()} * file.Height(); ++k) {
            mixed ^= file.Pixels()[k];
        }
        if ((mixed & 0xFF000000u) != 0) {
            fuzz::Broken("a decoded pixel carries more than its colour");
        }
    });
    fuzz::Refusable([&] {
        BvSpriteSheet sheet(path, tileSize);
        sheet.RequireTiles(1, 1);
        KeImage* tile = sheet.Tile(sheet.RowCount() - 1, sheet.Columns() - 1);
        (void)tile->Pixels()[0];
    });
    return 0;
}
