#include "Web/BvRaceMessages.h"

#include <limits>

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal integer at the start of text: blanks and a sign first, then
// digits up to the first other character; no digits read as 0. None when the
// number does not fit 32 bits.
std::optional<int32_t> ReadInteger(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // The magnitude of the most negative number is one more than the largest.
    const int64_t limit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}
} // namespace

std::optional<BvRaceMessage> ParseRaceMessage(std::string_view text)
{
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    BvRaceMessage message;
    message.code = ReadInteger(text.substr(0, dot)).value_or(0);
    message.payload = std::string(text.substr(dot + 1));
    return message;
}

std::optional<BvRemotePosition> ParseRemotePosition(std::string_view payload)
{
    const size_t dot = payload.find('.');
    const size_t comma = payload.find(',');
    if (dot == std::string_view::npos || comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int32_t> index = ReadInteger(payload);
    const std::optional<int32_t> x = ReadInteger(payload.substr(dot + 1));
    const std::optional<int32_t> y = ReadInteger(payload.substr(comma + 1));
    if (!index || !x || !y) {
        return std::nullopt;
    }
    return BvRemotePosition{*index, *x, *y};
}

std::string FormatRaceMessage(int32_t code, std::string_view payload)
{
    std::string text = std::to_string(code);
    text += '.';
    text += payload;
    return text;
}
