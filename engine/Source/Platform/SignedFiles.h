#pragma once
// Platform layer: signed files.
// Provides: the check of a file against a detached Ed25519 signature (64
// bytes, the whole file signed as it is) and a raw 32-byte public key.

#include <array>
#include <cstdint>
#include <string>

namespace platform {

using Ed25519PublicKey = std::array<uint8_t, 32>;

// True only when both files can be read, the signature is 64 bytes and it
// verifies the file's bytes under the key.
bool VerifyDetachedSignature(const std::string& filePath, const std::string& signaturePath,
                             const Ed25519PublicKey& publicKey);

} // namespace platform
