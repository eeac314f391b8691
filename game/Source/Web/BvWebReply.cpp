#include "Web/BvWebReply.h"

#include <array>
#include <charconv>
#include <utility>

namespace {
constexpr size_t kLongestSession = 256;

constexpr std::array<std::pair<std::string_view, BvWebReply::Keyword>, 8> kKeywords{{
    {"VERSION", BvWebReply::Keyword::Version},
    {"LOGIN", BvWebReply::Keyword::Login},
    {"REGISTER", BvWebReply::Keyword::Register},
    {"MAPUSERLIST", BvWebReply::Keyword::MapUserList},
    {"REQUESTMAPS", BvWebReply::Keyword::RequestMaps},
    {"POSTMAP", BvWebReply::Keyword::PostMap},
    {"DELETEMAP", BvWebReply::Keyword::DeleteMap},
    {"SWAPMAPS", BvWebReply::Keyword::SwapMaps},
}};

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The payload shapes that carry a session: LOGIN "1", any character but "U",
// the user id, "_", the session; REGISTER "11", the user id, "_", the session.
bool CarriesSession(const BvWebReply& reply)
{
    const std::string& x = reply.payload;
    if (reply.keyword == BvWebReply::Keyword::Login) {
        return x.size() >= 2 && x[0] == '1' && x[1] != 'U';
    }
    return reply.keyword == BvWebReply::Keyword::Register && x.starts_with("11");
}
} // namespace

BvWebReply BvWebReply::Parse(std::string_view text)
{
    for (const auto& [word, keyword] : kKeywords) {
        if (text.starts_with(word)) {
            return BvWebReply{keyword, std::string(text.substr(word.size()))};
        }
    }
    return BvWebReply{};
}

std::string BvWebReply::Masked(std::string_view text)
{
    const BvWebReply reply = Parse(text);
    const size_t underscore = text.find('_');
    if (!CarriesSession(reply) || underscore == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(0, underscore + 1)) + "***";
}

std::optional<int64_t> BvWebReply::ReadNumber(std::string_view text, int64_t lowest, int64_t highest)
{
    size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start])) {
        ++start;
    }
    // from_chars takes a minus sign but no plus sign.
    if (start < text.size() && text[start] == '+') {
        ++start;
        if (start < text.size() && text[start] == '-') {
            return std::nullopt;
        }
    }
    int64_t number = 0;
    const std::from_chars_result read = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (read.ec != std::errc() || number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

bool BvWebReply::IsAcceptableSession(std::string_view session)
{
    if (session.empty() || session.size() > kLongestSession) {
        return false;
    }
    for (const char c : session) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte > '~' || byte == '"') {
            return false;
        }
    }
    return true;
}
