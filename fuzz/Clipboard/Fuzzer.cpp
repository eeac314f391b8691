// The clipboard's UTF-8 to Latin-1 conversion over any bytes: never longer
// than its input, and every Latin-1 text written as UTF-8 comes back.
#include "Platform/Clipboard.h"
#include "Support/FuzzSupport.h"

namespace {
std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    if (platform::Utf8ToLatin1(bytes).size() > bytes.size()) {
        fuzz::Broken("the conversion grew the text");
    }
    if (platform::Utf8ToLatin1(Latin1ToUtf8(bytes)) != bytes) {
        fuzz::Broken("a Latin-1 text does not come back from UTF-8");
    }
    platform::SetManualClipboard(true, bytes);
    (void)platform::ClipboardTextLatin1();
    platform::SetManualClipboard(false);
    return 0;
}
