#include "Support/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <stdlib.h>

namespace fuzz {
namespace {
std::string g_scratch;

void RemoveScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_scratch, ignored);
}
} // namespace

void PrepareProcess()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/blinkvale-fuzz-XXXXXX";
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

uint8_t TakeByte(std::string& bytes)
{
    if (bytes.empty()) {
        return 0;
    }
    const auto byte = static_cast<uint8_t>(bytes[0]);
    bytes.erase(0, 1);
    return byte;
}

} // namespace fuzz
