#pragma once

#include "Platform/SignedFiles.h"

#include <memory>
#include <string>

// A fresh Ed25519 key pair for a test, to sign files as a publisher would.
class Ed25519TestKey {
public:
    Ed25519TestKey();
    ~Ed25519TestKey();
    Ed25519TestKey(const Ed25519TestKey&) = delete;
    Ed25519TestKey& operator=(const Ed25519TestKey&) = delete;

    platform::Ed25519PublicKey PublicKey() const;
    // The public key as 64 lower-case hex digits.
    std::string PublicKeyHex() const;
    // The 64-byte detached signature of the bytes.
    std::string Sign(const std::string& bytes) const;

private:
    struct Pair;
    std::unique_ptr<Pair> m_pair;
};
