/*
 * Splits a reply by its leading keyword and checks the pieces that callers take from the payload.
 * Masked parses the text again to learn whether it carries a session before it hides anything.
 */
#include "Web/BvWebReply.h"

#include <array>
#include <utility>

namespace {
constexpr size_t kLongestSession = 256;

// No word here is the beginning of another, so the order does not change the result. A longer word
// that began with a shorter one would have to stand before it.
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
    // Searched in the whole text, which works because no keyword holds a "_": "LOGIN1x42_abc"
    // becomes "LOGIN1x42_***".
    const size_t underscore = text.find('_');
    if (!CarriesSession(reply) || underscore == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(0, underscore + 1)) + "***";
}

std::optional<int64_t> BvWebReply::ReadNumber(std::string_view text, int64_t highest)
{
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int64_t digit = c - '0';
        // Tested before the multiplication, so number can neither pass highest nor overflow. With
        // highest 25, "26" fails at its second digit, as 2 > (25 - 6) / 10 = 1. The first test is
        // needed because a negative difference can round to 0: with highest 1, a lone "5" would
        // otherwise pass.
        if (digit > highest || number > (highest - digit) / 10) {
            return std::nullopt;
        }
        number = number * 10 + digit;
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
