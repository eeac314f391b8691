/*
 * Builds the online settings by laying environment variables over the defaults the object is
 * constructed with. Each reader receives the variable's name and a reference to the member, which
 * holds the default on entry and is overwritten only once the new text has passed its check. A
 * refused value is therefore reported along with the one still in force. The update key has no
 * default to fall back on, so a bad one leaves it empty. The setters store what they are given
 * without these checks.
 */
#include "Web/BvOnlineSettings.h"

#include "Platform/ProcessEnvironment.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace {
// The longest domain name DNS allows in its written form.
constexpr size_t kLongestHostName = 253;

// A host name or dotted address: it goes into request lines as it stands, so
// nothing but letters, digits, dots and hyphens.
bool IsHostName(const std::string& value)
{
    if (value.empty() || value.size() > kLongestHostName) {
        return false;
    }
    for (const char c : value) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // above 127 can be.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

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

// A host name with an optional ":port", as the update URL names it.
void ReadHostWithPort(const char* variable, std::string& host)
{
    const std::string value = platform::EnvironmentValue(variable);
    if (value.empty()) {
        return;
    }
    const size_t colon = value.find(':');
    const std::string name = value.substr(0, colon);
    // Without a colon the port text becomes "1", which passes the check below, so a bare host name
    // is judged by its name alone. "host:" leaves an empty port and is refused, as is "host:1:2",
    // whose port text "1:2" is not all digits.
    const std::string port = colon == std::string::npos ? "1" : value.substr(colon + 1);
    // The order matters: stoi throws on empty, non-numeric or oversized text, so it runs only
    // after the text is known to be one to five digits.
    const bool portIsNumber = !port.empty() && port.size() <= 5 &&
                              port.find_first_not_of("0123456789") == std::string::npos && std::stoi(port) > 0 &&
                              std::stoi(port) <= 65535;
    if (!IsHostName(name) || !portIsNumber) {
        std::fprintf(stderr, "Warning: %s is not a host name; using \"%s\".\n", variable, host.c_str());
        return;
    }
    // The port stays part of the stored text, unlike the other hosts, whose ports have members of
    // their own.
    host = value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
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
    // from_chars stops at the first character it cannot use, so comparing with the end refuses
    // "80x". It skips no blanks and takes no sign, so " 80" and "+80" fail too.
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
    ReadHost("BLINKVALE_RACE_SERVER", settings.m_raceServers[0]);
    ReadHost("BLINKVALE_RACE_SERVER_2", settings.m_raceServers[1]);
    ReadPort("BLINKVALE_RACE_PORT", settings.m_racePort);
    ReadPort("BLINKVALE_RACE_LOCAL_PORT", settings.m_raceLocalPort);
    ReadHostWithPort("BLINKVALE_UPDATE_HOST", settings.m_updateHost);
    const std::string key = platform::EnvironmentValue("BLINKVALE_UPDATE_KEY");
    // An unset variable gives an empty text, which has the wrong length and yields no key; the
    // test below keeps that ordinary case silent.
    settings.m_updateKey = ParseKey(key);
    if (!key.empty() && !settings.m_updateKey) {
        std::fprintf(stderr, "Warning: BLINKVALE_UPDATE_KEY is not 64 hex digits; no update will be started.\n");
    }
    return settings;
}

void BvOnlineSettings::SetWebService(std::string versionHost, std::string webHost, uint16_t port)
{
    m_versionHost = std::move(versionHost);
    m_webHost = std::move(webHost);
    m_webPort = port;
}

void BvOnlineSettings::SetUploads(std::string host, uint16_t port)
{
    m_uploadsHost = std::move(host);
    m_uploadsPort = port;
}

void BvOnlineSettings::SetRaceServer(const std::string& server, uint16_t port, uint16_t localPort)
{
    m_raceServers = {server, server};
    m_racePort = port;
    m_raceLocalPort = localPort;
}

std::string BvOnlineSettings::Authority(const std::string& host, uint16_t port)
{
    // With port 80 "localhost" stays as it is; with 8080 it becomes "localhost:8080".
    return port == kDefaultPort ? host : host + ":" + std::to_string(port);
}

std::optional<platform::Ed25519PublicKey> BvOnlineSettings::ParseKey(const std::string& hex)
{
    platform::Ed25519PublicKey key{};
    // Checking the length first keeps both digit reads in the loop within the text.
    if (hex.size() != key.size() * 2) {
        return std::nullopt;
    }
    for (size_t i = 0; i < key.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return key;
}
