#include "Platform/Clipboard.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

bool g_manual = false;
std::string g_manualText;

bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts, 0 for a byte no sequence
// starts with (a stray continuation, 0xC0, 0xC1, 0xF5 and above).
size_t SequenceLength(uint8_t lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool ContinuesFor(const std::string& text, size_t start, size_t length)
{
    if (start + length > text.size()) {
        return false;
    }
    for (size_t i = start + 1; i < start + length; ++i) {
        if (!IsContinuation(static_cast<uint8_t>(text[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string Utf8ToLatin1(const std::string& utf8)
{
    std::string latin1;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const size_t length = SequenceLength(lead);
        if (length == 0 || !ContinuesFor(utf8, i, length)) {
            ++i; // a malformed byte is dropped on its own, and reading resumes after it
            continue;
        }
        if (length == 1) {
            latin1.push_back(static_cast<char>(lead));
        } else if (length == 2 && lead <= 0xC3) {
            const auto low = static_cast<uint8_t>(utf8[i + 1]);
            latin1.push_back(static_cast<char>(((lead & 0x1F) << 6) | (low & 0x3F)));
        }
        i += length;
    }
    return latin1;
}

std::string ClipboardTextLatin1()
{
    if (g_manual) {
        return Utf8ToLatin1(g_manualText);
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return "";
    }
    std::string result = Utf8ToLatin1(text);
    SDL_free(text);
    return result;
}

void SetManualClipboard(bool enabled, std::string utf8Text)
{
    g_manual = enabled;
    g_manualText = std::move(utf8Text);
}

} // namespace platform
