#include "Online/BvOnlineSettings.h"

#include "Platform/ProcessEnvironment.h"

#include <cstdio>

namespace {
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
} // namespace

BvOnlineSettings BvOnlineSettings::FromEnvironment()
{
    BvOnlineSettings settings;
    settings.m_updateHost = platform::EnvironmentValue("BLINKVALE_UPDATE_HOST");
    if (settings.m_updateHost.empty()) {
        settings.m_updateHost = "localhost";
    }
    const std::string key = platform::EnvironmentValue("BLINKVALE_UPDATE_KEY");
    settings.m_updateKey = ParseKey(key);
    if (!key.empty() && !settings.m_updateKey) {
        std::fprintf(stderr, "Warning: BLINKVALE_UPDATE_KEY is not 64 hex digits; no update will be started.\n");
    }
    return settings;
}

std::optional<platform::Ed25519PublicKey> BvOnlineSettings::ParseKey(const std::string& hex)
{
    platform::Ed25519PublicKey key{};
    if (hex.size() != key.size() * 2) {
        return std::nullopt;
    }
    for (size_t i = 0; i < key.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return key;
}
