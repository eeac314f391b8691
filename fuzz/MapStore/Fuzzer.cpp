// The whole map store's start-up over a made-up user "Maps": the input holds
// files, each a name line below "Maps" and its bytes, parted by 0x1E. The
// start-up must end and touch nothing outside the user's "Maps" and "Cache".
#include "Support/FuzzSupport.h"
#include "Support/MapStoreHarness.h"

#include <vector>

namespace {
constexpr char kFileSeparator = '\x1e';

std::vector<fuzz::MapsFile> FilesOf(const std::string& bytes)
{
    std::vector<fuzz::MapsFile> files;
    size_t at = 0;
    while (at <= bytes.size() && files.size() < 16) {
        size_t end = bytes.find(kFileSeparator, at);
        end = end == std::string::npos ? bytes.size() : end;
        const std::string entry = bytes.substr(at, end - at);
        const size_t line = entry.find('\n');
        if (line != std::string::npos) {
            files.emplace_back(entry.substr(0, line), entry.substr(line + 1));
        }
        at = end + 1;
    }
    return files;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunMapStoreStartUp(FilesOf(fuzz::Bytes(data, size)));
    return 0;
}
