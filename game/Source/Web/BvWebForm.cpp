/*
 * Joins form fields into one body string. Values pass through PercentEncode, but names are
 * appended as they stand, so a name must need no encoding.
 */
#include "Web/BvWebForm.h"

namespace {
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
} // namespace

BvWebForm& BvWebForm::Add(const std::string& name, const std::string& value)
{
    if (!m_body.empty()) {
        m_body += '&';
    }
    m_body += name;
    m_body += '=';
    m_body += PercentEncode(value);
    return *this;
}

BvWebForm& BvWebForm::Add(const std::string& name, int64_t value)
{
    return Add(name, std::to_string(value));
}

std::string BvWebForm::PercentEncode(const std::string& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a byte from 0x80 up would be negative and give a negative index
        // into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            // A space (0x20) becomes "%20", and a "&" inside a value "%26", so it cannot end the
            // field.
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}
