/*
 * Lays a small tmpfs over the maps folder for the object's lifetime, so that its space can be used
 * up and freed. The mount hides the folder beneath, so the maps cross over by a copy held beside
 * it, on the way in and again on the way out, changes included.
 */
#include "Road/RoadDisk.h"

#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace road {
namespace {
namespace fs = std::filesystem;

// Outside "Maps", so that the game never lists it.
fs::path Held(const fs::path& maps)
{
    return maps.parent_path() / "maps-held";
}

fs::path Filler(const fs::path& maps)
{
    return maps / "filler.bin";
}
} // namespace

RoadDisk::RoadDisk(const fs::path& maps, unsigned megabytes) : m_maps(maps)
{
    fs::remove_all(Held(maps));
    fs::copy(maps, Held(maps), fs::copy_options::recursive);
    const std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
    m_mounted = mount("tmpfs", maps.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (m_mounted) {
        fs::copy(Held(maps), maps, fs::copy_options::recursive);
    }
    fs::remove_all(Held(maps));
}

RoadDisk::~RoadDisk()
{
    if (!m_mounted) {
        return;
    }
    // The filler goes first, or it would be copied out with the maps.
    Free();
    fs::copy(m_maps, Held(m_maps), fs::copy_options::recursive);
    // Detaching succeeds even while a file there is still open.
    umount2(m_maps.c_str(), MNT_DETACH);
    fs::remove_all(m_maps);
    fs::rename(Held(m_maps), m_maps);
}

void RoadDisk::Fill()
{
    // Appending lets a repeated call go on after the filler already there.
    const int fd = open(Filler(m_maps).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const std::string block(4096, 'x');
    // Page by page, then byte by byte, until nothing more fits.
    for (const size_t size : {block.size(), size_t{1}}) {
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}

void RoadDisk::Free()
{
    std::error_code ignored;
    fs::remove(Filler(m_maps), ignored);
}

} // namespace road
