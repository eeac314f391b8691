// The update's signature check over any downloaded bytes: the first byte is
// the length of the signature file that follows it, the rest the installer.
// Only the one signature the publisher's key makes of exactly those bytes
// verifies; any other file, signature or length is refused.
#include "Platform/SignedFiles.h"
#include "Support/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const size_t length = std::min<size_t>(fuzz::TakeByte(bytes), bytes.size());
    const std::string signature = bytes.substr(0, length);
    const std::string installer = bytes.substr(length);
    const std::string installerPath = fuzz::ScratchFolder() + "/blinkvale_update.exe";
    const std::string signaturePath = installerPath + ".sig";
    fuzz::WriteFile(installerPath, installer);
    fuzz::WriteFile(signaturePath, signature);
    const bool verified = platform::VerifyDetachedSignature(installerPath, signaturePath, fuzz::FixedPublicKey());
    if (verified != (signature == fuzz::SignWithFixedKey(installer))) {
        fuzz::Broken(verified ? "a signature the key did not make verifies" : "the key's own signature is refused");
    }
    return 0;
}
