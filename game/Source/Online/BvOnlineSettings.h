#pragma once

#include "Platform/SignedFiles.h"

#include <optional>
#include <string>

// Where the game reaches its web site and which key an update must be signed
// with: environment variables over defaults that point at this machine, so
// that tests and self-hosters use servers of their own.
//   BLINKVALE_UPDATE_HOST  host (and port) of the update download, "localhost"
//   BLINKVALE_UPDATE_KEY   64 hex digits of the raw Ed25519 public key; empty
//                          by default, and then no update is ever started
class BvOnlineSettings {
public:
    // Read now; a malformed key is reported once here and counts as none.
    static BvOnlineSettings FromEnvironment();

    const std::string& UpdateHost() const { return m_updateHost; }
    const std::optional<platform::Ed25519PublicKey>& UpdateKey() const { return m_updateKey; }

    // The key from its hex digits (either case); none unless exactly 64 digits.
    static std::optional<platform::Ed25519PublicKey> ParseKey(const std::string& hex);

private:
    std::string m_updateHost;
    std::optional<platform::Ed25519PublicKey> m_updateKey;
};
