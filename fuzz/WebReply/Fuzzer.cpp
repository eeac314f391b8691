// The web service's replies over any bytes: the keyword and payload, the
// masked log text, numbers and session strings.
#include "Support/FuzzSupport.h"
#include "Web/BvWebReply.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Bytes(data, size);
    const BvWebReply reply = BvWebReply::Parse(text);
    // An empty payload passes, since every text ends with it.
    if (reply.payload.size() > text.size() || !text.ends_with(reply.payload)) {
        fuzz::Broken("a reply's payload is not the end of its text");
    }
    (void)BvWebReply::Masked(text);
    // Refusing a number is never a finding; "1001" or "-5" must simply give none.
    const std::optional<int64_t> number = BvWebReply::ReadNumber(text, 1000);
    if (number && (*number < 0 || *number > 1000)) {
        fuzz::Broken("a number read lies outside its bounds");
    }
    if (number && text.find_first_not_of("0123456789") != std::string::npos) {
        fuzz::Broken("a number was read from a text that is not all digits");
    }
    if (BvWebReply::IsAcceptableSession(text)) {
        for (const char c : text) {
            // Bytes from 0x80 up are caught either way: they are negative where char is signed,
            // and above '~' where it is not.
            if (c <= ' ' || c > '~' || c == '"') {
                fuzz::Broken("an accepted session holds a byte it may not");
            }
        }
        if (text.empty() || text.size() > 256) {
            fuzz::Broken("an accepted session has a length it may not");
        }
    }
    return 0;
}
