/*
 * Reads the online hosts and ports from environment variables over built-in defaults and joins a
 * host and port for use in requests. FromEnvironment starts with a default object and lets
 * ReadHost and ReadPort replace single fields; an unset variable keeps its default silently, a bad
 * one keeps it with a warning.
 */
#include "Online/BvOnlineSettings.h"

#include "Platform/ProcessEnvironment.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {
constexpr size_t kLongestHostName = 253;

// A host name or dotted address: it goes into request lines as it stands, so
// nothing but letters, digits, dots and hyphens.
bool IsHostName(const std::string& value)
{
    if (value.empty() || value.size() > kLongestHostName) {
        return false;
    }
    for (const char c : value) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

// The host comes in holding its default and is overwritten only after the check, so the warning
// can print the value that stays in use.
void ReadHost(const char* variable, std::string& host)
{
    const std::string value = platform::EnvironmentValue(variable);
    if (value.empty()) {
        return;
    }
    if (!IsHostName(value)) {
        std::fprintf(stderr, "Warning: %s is not a host name; using \"%s\".\n", variable, host.c_str());
        return;
    }
    host = value;
}

void ReadPort(const char* variable, uint16_t& port)
{
    const std::string value = platform::EnvironmentValue(variable);
    if (value.empty()) {
        return;
    }
    unsigned number = 0;
    const char* end = value.data() + value.size();
    const std::from_chars_result read = std::from_chars(value.data(), end, number);
    // from_chars stops at the first character that is no digit, so the end must be reached:
    // "8080x" reads 8080 but is refused. "70000" parses and fails the range.
    if (read.ec != std::errc() || read.ptr != end || number == 0 || number > 65535) {
        std::fprintf(stderr, "Warning: %s is not a port from 1 to 65535; using %u.\n", variable,
                     static_cast<unsigned>(port));
        return;
    }
    port = static_cast<uint16_t>(number);
}
} // namespace

BvOnlineSettings BvOnlineSettings::FromEnvironment()
{
    BvOnlineSettings settings;
    ReadHost("BLINKVALE_VERSION_HOST", settings.m_versionHost);
    ReadHost("BLINKVALE_WEB_HOST", settings.m_webHost);
    ReadPort("BLINKVALE_WEB_PORT", settings.m_webPort);
    ReadHost("BLINKVALE_UPLOADS_HOST", settings.m_uploadsHost);
    ReadPort("BLINKVALE_UPLOADS_PORT", settings.m_uploadsPort);
    return settings;
}

// Replaces the version and web settings only; the uploads host and port keep their values.
void BvOnlineSettings::SetWebService(std::string versionHost, std::string webHost, uint16_t port)
{
    m_versionHost = std::move(versionHost);
    m_webHost = std::move(webHost);
    m_webPort = port;
}

std::string BvOnlineSettings::Authority(const std::string& host, uint16_t port)
{
    return port == kDefaultPort ? host : host + ":" + std::to_string(port);
}
