/*
 * Generates an Ed25519 key pair with OpenSSL when constructed, then exports its public half and
 * signs with its private half until the destructor frees it.
 */
#include "Ed25519TestKey.h"

#include <openssl/evp.h>

#include <cstdio>
#include <stdexcept>

struct Ed25519TestKey::Pair {
    EVP_PKEY* key = nullptr;
};

Ed25519TestKey::Ed25519TestKey() : m_pair(std::make_unique<Pair>())
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // Key generation allocates the key into the null pointer it is given.
    if (context == nullptr || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &m_pair->key) != 1) {
        throw std::runtime_error("no Ed25519 key");
    }
    EVP_PKEY_CTX_free(context);
}

Ed25519TestKey::~Ed25519TestKey()
{
    EVP_PKEY_free(m_pair->key);
}

platform::Ed25519PublicKey Ed25519TestKey::PublicKey() const
{
    platform::Ed25519PublicKey key{};
    // Goes in as the room in the buffer and comes back as the bytes written.
    size_t length = key.size();
    EVP_PKEY_get_raw_public_key(m_pair->key, key.data(), &length);
    return key;
}

std::string Ed25519TestKey::PublicKeyHex() const
{
    std::string hex;
    for (const uint8_t byte : PublicKey()) {
        // Two digits and the closing zero: byte 10 becomes "0a".
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

std::string Ed25519TestKey::Sign(const std::string& bytes) const
{
    std::string signature(64, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing; it also signs in one call, without
    // update steps.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_pair->key);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    EVP_MD_CTX_free(context);
    return signature;
}
