/*
 * Converts between packet fields and the text of a frame. BuildFrame writes the header and end
 * byte without checking the payload, so IsFrameablePayload has to be asked first. ParseFrame reads
 * the numbers only after IsReadableFrame has accepted the header.
 */
#include "Network/WzPacketFraming.h"

#include <limits>

namespace {
// The digits at position start of text, up to the first non-digit, saturating at limit.
uint64_t ReadNumber(const std::string& text, size_t start, uint64_t limit)
{
    uint64_t value = 0;
    for (size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<uint64_t>(text[i] - '0');
        // Tested before multiplying, so value cannot pass limit: with limit 2147483647, value
        // 214748364 and digit 8, (limit - 8) / 10 is 214748363, and limit is returned.
        if (value > (limit - digit) / 10) {
            return limit;
        }
        value = value * 10 + digit;
    }
    return value;
}

// The number after the first separator, 0 when there is none.
uint64_t NumberAfter(const std::string& text, char separator, uint64_t limit)
{
    const size_t at = text.find(separator);
    return at == std::string::npos ? 0 : ReadNumber(text, at + 1, limit);
}

constexpr uint64_t kInt32Limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
} // namespace

std::string BuildFrame(int32_t type, int32_t level, const std::string& payload)
{
    std::string frame = kFrameMagic;
    frame += std::to_string(type);
    frame += '.';
    frame += std::to_string(level);
    frame += ':';
    frame += std::to_string(payload.size());
    frame += ' ';
    frame += payload;
    frame += kFrameEnd;
    return frame;
}

bool IsFrameablePayload(const std::string& payload)
{
    return payload.find(kFrameEnd) == std::string::npos && payload.find('\0') == std::string::npos;
}

bool IsReadableFrame(std::string_view frameText)
{
    const size_t space = frameText.find(' ');
    const size_t colon = frameText.find(':');
    // Only the first space and colon count, so a payload may hold both. "NP2.1: x" fails here
    // because its length is empty.
    if (space == std::string_view::npos || colon == std::string_view::npos || colon > space || colon + 1 == space) {
        return false;
    }
    const size_t carried = frameText.size() - space - 1;
    size_t declared = 0;
    for (const char c : frameText.substr(colon + 1, space - colon - 1)) {
        if (c < '0' || c > '9') {
            return false;
        }
        declared = declared * 10 + static_cast<size_t>(c - '0');
        // Stopping once the value passes the bytes present also keeps a long run of digits from
        // overflowing declared.
        if (declared > carried) {
            return false;
        }
    }
    return true;
}

WzFrameFields ParseFrame(const std::string& frameText)
{
    WzFrameFields fields;
    if (!IsReadableFrame(frameText)) {
        return fields;
    }
    const size_t space = frameText.find(' ');
    fields.valid = true;
    // The two magic bytes are skipped unchecked, so the caller must pass text that starts with
    // them. "NP2.1:5 hello" gives type 2, level 1 and length 5.
    fields.type = static_cast<int32_t>(ReadNumber(frameText, sizeof(kFrameMagic) - 1, kInt32Limit));
    fields.level = static_cast<int32_t>(NumberAfter(frameText, '.', kInt32Limit));
    fields.declaredLength = static_cast<size_t>(NumberAfter(frameText, ':', std::numeric_limits<size_t>::max()));
    fields.payload = frameText.substr(space + 1);
    if (fields.declaredLength < fields.payload.size()) {
        fields.payload.resize(fields.declaredLength);
    }
    return fields;
}
