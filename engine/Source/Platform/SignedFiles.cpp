/*
 * Checks a file against a detached signature: both files are read whole into memory, the raw key
 * is wrapped for OpenSSL, and a single verify call decides. A failure at any step gives the same
 * false as a wrong signature.
 */
#include "Platform/SignedFiles.h"

#include "Platform/FileSystem.h"

#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {
constexpr size_t kSignatureBytes = 64;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
} // namespace

bool VerifyDetachedSignature(const std::string& filePath, const std::string& signaturePath,
                             const Ed25519PublicKey& publicKey)
{
    std::string contents;
    std::string signature;
    if (!ReadWholeFile(filePath, contents) || !ReadWholeFile(signaturePath, signature) ||
        signature.size() != kSignatureBytes) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    const std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; naming one makes the
    // setup fail.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    // Only 1 means verified: a mismatch gives 0 and other errors may be negative, so a plain truth
    // test would accept some failures.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(contents.data()), contents.size()) == 1;
}

} // namespace platform
