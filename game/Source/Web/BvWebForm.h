#pragma once

#include <cstdint>
#include <string>

// The body of a web-service form: name=value fields joined by "&", in the
// order they are added, each value percent-encoded byte by byte (everything
// but letters, digits and "-._~"), so that any byte reaches the server as it is.
class BvWebForm {
public:
    BvWebForm& Add(const std::string& name, const std::string& value);
    BvWebForm& Add(const std::string& name, int64_t value);

    const std::string& Body() const { return m_body; }

    static std::string PercentEncode(const std::string& value);

private:
    std::string m_body;
};
