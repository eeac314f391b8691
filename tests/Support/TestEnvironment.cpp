/*
 * Sets up the conditions tests run under: temporary folders and files, a clock moved by hand, and
 * folders that run out of room or refuse writes. The scoped types make their change in the
 * constructor and take it back in the destructor. The two that alter a folder also note whether
 * the change took, because mounting and locking depend on the user's rights and the file system,
 * and their destructors undo only what took.
 */
#include "Support/TestEnvironment.h"

#include "Platform/MonotonicClock.h"
#include "Platform/UserFolders.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testenv {

fs::path MakeTemporaryFolder(const std::string& tag)
{
    // Shared by all threads, so two calls in one process get different numbers; the process id and
    // the random part keep separate runs apart.
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("blinkvale-" + tag + "-" + std::to_string(getpid()) + "-" +
                                         std::to_string(counter++) + "-" + std::to_string(entropy()));
        std::error_code error;
        // False for a folder that already exists, so another's folder is never handed out; the
        // next attempt has a new number.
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
        // Only the last extension counts: "a.dat.tmp" is listed, while a file named just ".tmp"
        // has no extension and is not.
        if (entry.path().extension() == ".tmp") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

void WriteSparseFile(const fs::path& path, const std::string& head, uint64_t size)
{
    WriteTextFile(path, head);
    // The stream is closed by now, so head is on file before the size changes. A size below head's
    // length would cut head short.
    fs::resize_file(path, size);
}

uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives the peak in kilobytes: 2048 becomes 2097152 bytes.
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

ManualClock::ManualClock(uint64_t startMs)
{
    platform::SetManualClock(true, startMs);
}

ManualClock::~ManualClock()
{
    // The clock is one for the whole process, so of two nested objects the inner one's end
    // switches it off for the outer too.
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

namespace {
constexpr const char* kFiller = ".filler";

bool SetImmutable(const fs::path& folder, bool immutable)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // The flags are written back as a whole, so they are read first to keep the others as they
    // were.
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

bool CanMakeFileIn(const fs::path& folder)
{
    const fs::path probe = folder / ".probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}
} // namespace

SmallFileSystem::SmallFileSystem(const fs::path& folder, uint64_t kilobytes) : m_folder(folder)
{
    fs::create_directories(folder);
    // The mount hides the folder's files, so they are copied out beforehand and back in
    // afterwards. The originals stay underneath and reappear after unmounting; changes made in the
    // mount are lost.
    const ScopedFolder held("held");
    fs::copy(folder, held.Path(), fs::copy_options::recursive);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
    m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (m_mounted) {
        fs::copy(held.Path(), folder, fs::copy_options::recursive);
    }
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted) {
        umount2(m_folder.c_str(), MNT_DETACH);
    }
}

void SmallFileSystem::Fill()
{
    const fs::path filler = m_folder / kFiller;
    // Appending lets a second Fill, after Resize has made room, extend the filler rather than
    // overwrite it.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const std::string block(4096, 'x');
    // Page by page, then byte by byte, until nothing more fits.
    for (size_t size : {block.size(), size_t{1}}) {
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}

void SmallFileSystem::Resize(uint64_t kilobytes)
{
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str());
}

void SmallFileSystem::Free()
{
    std::error_code ignored;
    fs::remove(m_folder / kFiller, ignored);
}

UnwritableFolder::UnwritableFolder(const fs::path& folder) : m_folder(folder)
{
    fs::create_directories(folder);
    m_perms = fs::status(folder).permissions();
    if (geteuid() == 0) {
        m_immutable = SetImmutable(folder, true);
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Judged by trying, as neither a permission change nor a flag call proves that creation fails.
    m_made = !CanMakeFileIn(folder);
    if (!m_made) {
        Undo();
    }
}

UnwritableFolder::~UnwritableFolder()
{
    if (m_made) {
        Undo();
    }
}

void UnwritableFolder::Undo()
{
    // The flag goes first: an immutable folder refuses a change of permissions.
    if (m_immutable) {
        SetImmutable(m_folder, false);
    }
    std::error_code ignored;
    fs::permissions(m_folder, m_perms, ignored);
}

ScopedFolder::~ScopedFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

} // namespace testenv
