/*
 * Gives the fuzz harnesses a process of their own to work in and a fixed Ed25519 key to sign with.
 * PrepareProcess has to run first: it makes the scratch folder, which is an empty path until then,
 * and points the user data folder into it, so that game code writes there and not in the user's
 * home. The folder is removed at normal exit. Signing needs none of this, and both key functions
 * share one key made on first use.
 */
#include "Support/FuzzSupport.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <stdlib.h>

namespace fuzz {
namespace {
std::string g_scratch;

constexpr size_t kSignatureBytes = 64;

// The fixed private key; made once, kept for the process.
EVP_PKEY* FixedKey()
{
    // The seed bytes run 1, 8, 15 up to 218, so each process gets the same key, and signatures
    // stored in a corpus still verify in a later run.
    static EVP_PKEY* const key = [] {
        std::array<uint8_t, 32> seed{};
        for (size_t i = 0; i < seed.size(); ++i) {
            seed[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        return EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size());
    }();
    if (key == nullptr) {
        Broken("no Ed25519 key");
    }
    return key;
}

void RemoveScratch()
{
    // With an error code remove_all reports failure instead of throwing; an exception leaving an
    // exit handler would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}
} // namespace

void PrepareProcess()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/blinkvale-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so afterwards the pattern is the folder's real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        Broken("no scratch folder in " + pattern);
    }
    g_scratch = pattern;
    std::atexit(RemoveScratch);
    const std::string dataHome = g_scratch + "/xdg";
    std::filesystem::create_directories(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    setenv("BLINKVALE_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

const std::string& ScratchFolder()
{
    return g_scratch;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes the byte off the front, so the caller's string is then the rest of the input. Empty input
// gives 0, the same choice as a zero byte.
uint8_t TakeByte(std::string& bytes)
{
    if (bytes.empty()) {
        return 0;
    }
    const auto byte = static_cast<uint8_t>(bytes[0]);
    bytes.erase(0, 1);
    return byte;
}

std::array<uint8_t, 32> FixedPublicKey()
{
    std::array<uint8_t, 32> key{};
    size_t length = key.size();
    if (EVP_PKEY_get_raw_public_key(FixedKey(), key.data(), &length) != 1 || length != key.size()) {
        Broken("no public key of the fixed key");
    }
    return key;
}

std::string SignWithFixedKey(const std::string& bytes)
{
    std::string signature(kSignatureBytes, '\0');
    size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so no digest is named and the whole message goes in with one
    // call.
    const bool made = context != nullptr && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, FixedKey()) == 1 &&
                      EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == 1;
    // Freed before the check, so the context is released on failure too; freeing null does
    // nothing.
    EVP_MD_CTX_free(context);
    if (!made || length != kSignatureBytes) {
        Broken("the fixed key signed nothing");
    }
    return signature;
}

} // namespace fuzz
