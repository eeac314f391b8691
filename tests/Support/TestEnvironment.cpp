#include "Support/TestEnvironment.h"

#include "Platform/MonotonicClock.h"
#include "Platform/UserFolders.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testenv {

fs::path MakeTemporaryFolder(const std::string& tag)
{
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("blinkvale-" + tag + "-" + std::to_string(getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(entropy()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

fs::path UserDataFolder()
{
    return fs::path(platform::UserDataFolder());
}

void WriteTextFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string ReadTextFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> TemporariesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

void WriteSparseFile(const fs::path& path, const std::string& head, uint64_t size)
{
    WriteTextFile(path, head);
    fs::resize_file(path, size);
}

uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

ManualClock::ManualClock(uint64_t startMs)
{
    platform::SetManualClock(true, startMs);
}

ManualClock::~ManualClock()
{
    platform::SetManualClock(false);
}

void ManualClock::Advance(uint64_t ms)
{
    platform::AdvanceManualClock(ms);
}

void ManualClock::Set(uint64_t ms)
{
    platform::SetManualClockTime(ms);
}

ScopedFolder::~ScopedFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

} // namespace testenv
