#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One reply of the web service: the keyword its text begins with and the
// payload after it. Everything here works on the bytes alone, so any input can
// be thrown at it.
struct BvWebReply {
    enum class Keyword { None, Version, Login, Register, MapUserList, RequestMaps, PostMap, DeleteMap, SwapMaps };

    // The text after the "[HP]" marker, tested against the keywords in a fixed
    // order, case-sensitively; text matching none is Keyword::None.
    static BvWebReply Parse(std::string_view text);

    // The text as the log may show it: the session string of a LOGIN or
    // REGISTER acceptance (everything after its first "_") becomes "***".
    static std::string Masked(std::string_view text);

    // A number the service sends (a build, a user id, a count, a flag, a time
    // stamp): the whole text is decimal digits, at least one, of a value from
    // 0 to highest; anything else (a sign, white space, trailing letters, an
    // empty text, a larger value) is none, and the reply that carries it is
    // refused.
    static std::optional<int64_t> ReadNumber(std::string_view text, int64_t highest);

    // A session string travels raw inside later requests: 1 to 256 printable
    // ASCII bytes, without space or double quote.
    static bool IsAcceptableSession(std::string_view session);

    Keyword keyword = Keyword::None;
    std::string payload;
};
